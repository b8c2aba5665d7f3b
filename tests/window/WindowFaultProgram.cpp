// A program with a desktop window that ends in a runtime error, for the tests of the report's
// pause and its help. It writes a line and raises error 5. With the argument "box" its window
// shows no character cells (another scale mode), so the report comes as a message box with a Help
// button instead of on the screen.
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "platform/LocaleText.h"
#include "platform/Platform.h"
#include "platform/choice/BackendChoice.h"
#include "runtime/MainForm.h"
#include "runtime/ProgramEntry.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"

namespace {

bool reportInABox = false;

void Fault() {
  using namespace tavorix;
  ScreenWrite(MainWindow(), "\r\nfault");
  if (reportInABox) FindScreenState(MainWindow())->scaleMode = 1;
  RaiseError(5);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorix;
  reportInABox = argc > 1 && std::strcmp(argv[1], "box") == 0;
  platform::SetLocaleFromEnvironment();
  platform::InstallPlatform(std::make_unique<platform::Platform>(
      platform::CreateBackend(platform::BackendKind::Window, kMainClassName)));
  const std::uint32_t status =
      ProgramEntry("", platform::ThePlatform().Windows().StartupShowState(), Fault);
  platform::RemovePlatform();
  return static_cast<int>(status);
}
