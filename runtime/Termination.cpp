/*
 * Ends the program: EndProgram keeps the exit code and goes to the common end, while ShutDown
 * closes the main window before it releases what the screen text used.
 */
#include "runtime/Termination.h"

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "input/InputMethodLink.h"
#include "platform/Platform.h"
#include "runtime/StatementHook.h"
#include "text/TextStorage.h"

namespace tavorix {

namespace {

void CloseMainForm() {
  if (!platform::HasPlatform()) return;
  platform::Platform& platform = platform::ThePlatform();
  const platform::WindowHandle window = MainWindow();
  if (window == 0 || !platform.Windows().IsWindow(window)) return;
  // What the queue still holds is served first; the quit message ends the closing there.
  if (!PumpMessages()) return;
  // A message just served may have destroyed the window.
  if (!platform.Windows().IsWindow(window)) return;
  platform.Messages().Send(window, platform::MessageKind::Close, 1);
  PumpMessages();
}

}  // namespace

TerminationState& TheTermination() {
  static TerminationState state;
  return state;
}

void EndProgram(std::uint16_t code) {
  TheTermination().exitCode = code;
  CommonEnd();
}

void ShutDown() {
  TerminationState& termination = TheTermination();
  if (termination.shutDown) return;
  // Set before the closing, so that a ShutDown reached from a message handler returns at once.
  termination.shutDown = true;
  CloseMainForm();
  // Set after the closing, so that it does not silence errors raised while the form closes.
  TheErrorState().inError = true;
  ReleaseTextStorage();
  CloseInputMethodLink();
}

}  // namespace tavorix
