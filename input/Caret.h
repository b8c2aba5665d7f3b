// The caret: a bar at the cursor of the text screen while the caret is wanted and the window has
// the focus.
#pragma once

#include "platform/Platform.h"

namespace tavorix {

// When the caret is wanted: shows it at the cursor (show) or hides it. Otherwise nothing.
void RefreshCaret(platform::WindowHandle window, bool show);
// Turns the wish for a caret on or off; with the focus the caret shows or hides at once.
void SetCaretWanted(platform::WindowHandle window, bool on);

}  // namespace tavorix
