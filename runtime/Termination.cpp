#include "runtime/Termination.h"

#include "input/InputMethodLink.h"
#include "platform/Platform.h"
#include "runtime/Fault.h"
#include "runtime/MainWindow.h"
#include "text/TextStorage.h"

namespace tavorix {

namespace {

// Serves every waiting message as the pump does; false when it took the quit message.
bool DrainQueue(platform::Platform& platform) {
  platform::Message message;
  while (platform.PeekMessage(message, true)) {
    if (message.kind == platform::MessageKind::Quit) return false;
    platform.DispatchMessage(message);
  }
  return true;
}

void CloseMainForm() {
  if (!platform::HasPlatform()) return;
  platform::Platform& platform = platform::ThePlatform();
  const platform::WindowHandle window = MainWindow();
  if (window == 0 || !platform.IsWindow(window)) return;
  if (!DrainQueue(platform)) return;
  if (!platform.IsWindow(window)) return;
  platform.SendMessage(window, platform::MessageKind::Close, 1);
  DrainQueue(platform);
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
  termination.shutDown = true;
  CloseMainForm();
  TheErrorState().inError = true;
  ReleaseTextStorage();
  CloseInputMethodLink();
}

}  // namespace tavorix
