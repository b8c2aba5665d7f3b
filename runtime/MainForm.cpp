/*
 * Registers the window class, creates the main form and shows it, in that order. Creation relies
 * on the window procedure having made the window's records, and its failure kind is later turned
 * into an alert number by CreationFailureAlert.
 */
#include "runtime/MainForm.h"

#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/StartupState.h"
#include "base/WindowRecord.h"
#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"

namespace tavorix {

using platform::ScrollBar;
using platform::ShowState;
using platform::WindowHandle;

namespace {

constexpr std::uint16_t kFailureNotCreated = 3;
constexpr std::uint16_t kFailureNoMemory = 7;

}  // namespace

int CreationFailureAlert(std::uint16_t kind) {
  // Kind 7 gives alert 2; every other kind, such as 3, gives alert 1.
  return kind == kFailureNoMemory ? 2 : 1;
}

bool RegisterMainClass() {
  return platform::ThePlatform().Windows().RegisterClass(
      {kMainClassName, platform::kClassDoubleClicks, MainWindowProc, platform::Rgb{0, 0, 0}});
}

WindowHandle CreateMainForm(CreationFailure& failure) {
  platform::Platform& platform = platform::ThePlatform();
  platform::CreateParams params;
  params.title = TheStartupState().moduleName;
  params.style = kMainFormStyle;
  const WindowHandle window = platform.Windows().Create(kMainClassName, params);
  if (window == 0) {
    failure = {1, 0, kFailureNotCreated, 0};
    return 0;
  }
  // The lookups here and below are not checked for null, because HandleCreate refuses the creation
  // when it cannot make the records.
  platform.Windows().Move(window, FindScreenState(window)->fullWindowRect, true);
  FindWindowRecord(window)->forms.push_back({0, kMainFormStyle, kMainFormName});
  AddCopyMenu(window);
  // HandleDestroy posts the quit message only for the window set here.
  SetMainWindow(window);
  return window;
}

void ShowMainForm(WindowHandle window, ShowState show) {
  platform::Platform& platform = platform::ThePlatform();
  const bool hidden = TheOptionTable().Word(OptionTable::kStartHidden) == 1;
  // The option wins over the requested state, so a hidden start also skips the scroll bar step for
  // a maximised window.
  const ShowState state = hidden ? ShowState::Hide : show;
  if (state == ShowState::Maximized) {
    // A maximised window shows the whole grid, so neither scroll bar is shown.
    const std::uint32_t style = platform.Windows().GetStyle(window);
    if (style & platform::kStyleVScroll) {
      platform.Frame().SetScrollRange(window, ScrollBar::Vertical, 0, 0);
    }
    if (style & platform::kStyleHScroll) {
      platform.Frame().SetScrollRange(window, ScrollBar::Horizontal, 0, 0);
    }
  }
  platform.Windows().Show(window, state);
  // Paints now, before the program starts to run.
  platform.Painting().Update(window);
}

}  // namespace tavorix
