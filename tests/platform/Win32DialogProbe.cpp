// A small Windows program over the Windows backend alone, for the whole-program tests of
// tests/win32: a window of its own class whose procedure shows help topic 5 of the help file named
// by the first argument when it gets Help, and a message box with a Help button owned by it.
// Writes "help" on standard output each time its procedure got Help, and "box closed" once the
// box is closed; then ends when its window is closed.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/Utf8ToCp932.h"
#include "platform/win32/Win32Backend.h"

namespace {

using namespace tavorix::platform;

std::string helpFile;

std::intptr_t ProbeProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  Platform& platform = ThePlatform();
  switch (kind) {
    case MessageKind::Help:
      std::puts("help");
      std::fflush(stdout);
      platform.Dialogs().ShowHelp(window, helpFile, 5);
      return 0;
    case MessageKind::Destroy: platform.Messages().PostQuit(0); return 0;
    default: return platform.Messages().DefaultProcedure(window, kind, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  helpFile = argv[1];
  InstallPlatform(std::make_unique<Platform>(win32::CreateWin32Backend()));
  Platform& platform = ThePlatform();
  platform.Windows().RegisterClass({"Q7R2PROBE", kClassDoubleClicks, ProbeProcedure, Rgb{}});
  CreateParams params;
  params.title = "Probe";
  params.style = kStyleOverlappedWindow;
  const WindowHandle window = platform.Windows().Create("Q7R2PROBE", params);
  platform.Windows().Move(window, {0, 0, 400, 300}, true);
  platform.Windows().Show(window, ShowState::Normal);
  // A report as the program's message boxes word it.
  MessageBoxRequest box{window, "PROBE.EXE", Utf8ToCp932("テスト [10行]:エラー[5]").value(),
                        MessageIcon::Exclamation, MessageButtons::OkHelp};
  platform.Dialogs().MessageBox(box);
  std::puts("box closed");
  std::fflush(stdout);
  Message message;
  while (platform.Messages().Get(message)) platform.Messages().Dispatch(message);
  RemovePlatform();
  return 0;
}
