/*
 * Turns the last recorded error into a help topic and passes it to the platform's help viewer, or
 * closes the help file.
 */
#include "runtime/ErrorHelp.h"

#include <string>

#include "base/Fault.h"
#include "runtime/ComponentDirectory.h"
#include "runtime/HelpContext.h"

namespace tavorix {

void ShowErrorHelp(bool open, platform::WindowHandle owner) {
  if (!platform::HasPlatform()) return;
  const std::optional<std::string> helpFile = ComponentPath(kHelpFile);
  if (!helpFile) return;
  if (!open) {
    platform::ThePlatform().Dialogs().CloseHelp(owner, *helpFile);
    return;
  }
  const ErrorCode code = TheErrorState().code;
  // Only opening needs a code; closing has already returned above.
  if (code == 0) return;
  platform::ThePlatform().Dialogs().ShowHelp(owner, *helpFile, HelpContext(code));
}

}  // namespace tavorix
