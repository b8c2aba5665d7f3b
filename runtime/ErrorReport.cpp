/*
 * Shows a runtime error or a break to the user and holds the program until it is acknowledged.
 * Both reports look for a usable character-cell main window first and fall back to a message box,
 * which does its own waiting. On the screen path the text is written, then a nested message loop
 * runs until a key is queued or the shared pause flag is cleared. The window's enabled state and
 * caret are put back afterwards.
 */
#include "runtime/ErrorReport.h"

#include <string>

#include "base/MainWindow.h"
#include "base/StartupState.h"
#include "base/Supervisor.h"
#include "input/Caret.h"
#include "input/KeyBuffer.h"
#include "platform/Platform.h"
#include "runtime/ErrorHelp.h"
#include "runtime/ErrorText.h"
#include "runtime/ReportText.h"
#include "runtime/RuntimeTexts.h"
#include "screen/ScreenModel.h"

namespace tavorix {

namespace {

using platform::WindowHandle;

constexpr std::size_t kScreenTextBuffer = 260;  // begins with a line break
constexpr std::size_t kBoxTextBuffer = 256;

std::string_view NameOf(const ModuleRecord* module) {
  return module != nullptr ? module->Name() : std::string_view();
}

// The main window when it is a live window that works in character cells; 0 otherwise. The main
// form has no controls, so its form list never holds more than itself.
WindowHandle ScreenWindow() {
  const WindowHandle window = MainWindow();
  if (window == 0 || !platform::ThePlatform().Windows().IsWindow(window)) return 0;
  const ScreenState* state = FindScreenState(window);
  return state != nullptr && state->scaleMode == 0 ? window : 0;
}

// The owner of the system's message boxes: the window most recently activated, while it lives.
WindowHandle BoxOwner() {
  const WindowHandle active = ActiveWindow();
  return platform::ThePlatform().Windows().IsWindow(active) ? active : 0;
}

// The explanation of the code, when the error-text library has one.
std::string ErrorExplanation(ErrorCode code, std::size_t size) {
  // The buffer is cut at its first zero byte, so the returned text has no padding.
  std::string buffer(size, '\0');
  if (!FetchErrorText(code, buffer.data(), static_cast<std::uint16_t>(size))) return {};
  return std::string(buffer.c_str());
}

void ShowReportBox(const std::string& text, platform::MessageButtons buttons) {
  platform::MessageBoxRequest request;
  request.owner = BoxOwner();
  request.title = MessageBoxTitle();
  request.text = text;
  request.icon = platform::MessageIcon::Exclamation;
  request.buttons = buttons;
  platform::ThePlatform().Dialogs().MessageBox(request);
}

// The wait of the pause: messages are served until a key is queued or a double-click ends it.
void WaitForAcknowledgement(WindowHandle window, bool breakPause) {
  platform::Platform& platform = platform::ThePlatform();
  PauseState& pause = ThePauseState();
  // Set before the first test of the loop, because a cleared flag would end the wait at once.
  pause.waiting = true;
  while (!KeyBufferHasKeys(window) && pause.waiting) {
    platform::Message message;
    // No further message means the quit message has arrived, so the program ends instead of
    // waiting for a key that cannot come.
    if (!platform.Messages().Get(message)) CommonEnd();
    if (!breakPause && platform.Messages().IsKeyDown(platform::kKeyF1)) {
      ShowErrorHelp(true, ActiveWindow());
      // The message is dropped, not dispatched, so the F1 press does not reach the window's key
      // handler while the help is asked for.
      continue;
    }
    platform.Messages().Dispatch(message);
    // Dispatching can destroy the main window, which releases its records and sets MainWindow() to
    // 0. Ending here keeps PauseForKey from using a screen state that is gone.
    if (MainWindow() == 0) CommonEnd();
  }
  pause.waiting = false;
}

}  // namespace

PauseState& ThePauseState() {
  static PauseState pause;
  return pause;
}

void ReportRuntimeError(const ModuleRecord* module, ErrorCode code, std::uint16_t line) {
  const std::string report = FormatReport(
      texts::kErrorReportLine, {NameOf(module), std::to_string(line), std::to_string(code)});
  if (const WindowHandle window = ScreenWindow()) {
    ScreenWrite(window, report);
    // The line break written before the explanation takes 2 of the 260 bytes, which leaves 258 for
    // the text and its terminator.
    const std::string explanation = ErrorExplanation(code, kScreenTextBuffer - 2);
    if (!explanation.empty()) ScreenWrite(window, "\r\n" + explanation);
    PauseForKey(false);
    return;
  }
  const std::string explanation = ErrorExplanation(code, kBoxTextBuffer);
  ShowReportBox(
      explanation.empty() ? report : FormatReport(texts::kErrorReportBox, {report, explanation}),
      platform::MessageButtons::OkHelp);
}

void PauseForKey(bool breakPause) {
  const StatementSupervisor& supervisor = TheSupervisor();
  // An error pause shows the prompt alone, since ReportRuntimeError has already written its
  // report.
  const std::string text =
      breakPause ? FormatReport(texts::kBreakReport,
                                {texts::kBreakNotice, NameOf(supervisor.currentModule),
                                 std::to_string(supervisor.statementLine), texts::kPausePrompt})
                 : std::string(texts::kPausePrompt);
  const WindowHandle window = ScreenWindow();
  if (window == 0) {
    ShowReportBox(text, platform::MessageButtons::Ok);
    return;
  }
  platform::Platform& platform = platform::ThePlatform();
  // A disabled window receives no keyboard or mouse input, so the pause could not be acknowledged;
  // it is enabled for the wait and disabled again after it.
  const bool wasDisabled = !platform.Windows().IsEnabled(window);
  if (wasDisabled) {
    platform.Windows().Enable(window, true);
    platform.Windows().SetFocus(window);
  }
  ScreenWrite(window, text);
  // Keys typed before the prompt would end the wait at once.
  ClearKeyBuffer(window);
  platform.Painting().Invalidate(window, nullptr, false);
  platform.Painting().Update(window);
  // Read before the caret is switched on for the wait, so that the earlier setting can be
  // restored.
  const bool caretWanted = FindScreenState(window)->caretVisible != 0;
  if (FindScreenState(window)->focus != 0) SetCaretWanted(window, true);
  WaitForAcknowledgement(window, breakPause);
  if (wasDisabled) platform.Windows().Enable(window, false);
  // The focus is looked up again because it may have moved while messages were served.
  if (FindScreenState(window)->focus != 0) SetCaretWanted(window, caretWanted);
  // Discards the acknowledging key, so the program does not read it as input.
  ClearKeyBuffer(window);
  ScreenWrite(window, "\r\n");
  ShowErrorHelp(false, ActiveWindow());
}

void EndPauseWait() {
  // Runs inside the loop's Dispatch call; the loop sees the cleared flag at its next test.
  ThePauseState().waiting = false;
}

}  // namespace tavorix
