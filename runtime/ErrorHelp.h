// The help file beside the program, opened at the topic of the last error.
#pragma once

#include "platform/Platform.h"

namespace tavorix {

// `open`: asks the help viewer for the topic of the last error (nothing before the first error).
// Otherwise tells the help viewer that the help file is no longer needed. Both on behalf of
// `owner`, the window most recently activated. Nothing happens when the setting that locates the
// help file is missing or unusable.
void ShowErrorHelp(bool open, platform::WindowHandle owner);

}  // namespace tavorix
