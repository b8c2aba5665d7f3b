// The routing table of the main form: each message goes to the part that owns the behaviour;
// every message not listed gets the default processing.
#include "base/MainWindow.h"
#include "base/SystemAlert.h"
#include "base/WindowRecord.h"
#include "input/Caret.h"
#include "input/KeyBuffer.h"
#include "platform/Platform.h"
#include "runtime/ConnectLayers.h"
#include "runtime/ErrorHelp.h"
#include "runtime/ErrorReport.h"
#include "runtime/MainForm.h"
#include "runtime/ScreenTranscript.h"
#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"

namespace tavorix {

using platform::MessageKind;
using platform::WindowHandle;

namespace {

std::intptr_t Default(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                      std::intptr_t lParam) {
  return platform::ThePlatform().Messages().DefaultProcedure(window, kind, wParam, lParam);
}

// The window's record with its text screen, which reports its changes to the drawing and the
// caret, and its key buffer; -1 refuses the creation.
std::intptr_t HandleCreate(WindowHandle window) {
  if (CreateWindowRecord(window) && CreateScreenState(window) && CreateKeyBuffer(window)) {
    ConnectTextScreen(*FindTextScreen(window));
    return 0;
  }
  ReleaseWindowRecord(window);
  return -1;
}

std::intptr_t HandleDestroy(WindowHandle window) {
  ShowErrorHelp(false, ActiveWindow());
  if (const TextScreen* screen = FindTextScreen(window)) TranscribeLastGrid(*screen);
  ReleaseWindowRecord(window);
  if (window == MainWindow()) {
    SetMainWindow(0);
    platform::ThePlatform().Messages().PostQuit(0);
  }
  return 0;
}

// The user may not make the window larger than the size that shows the whole grid.
std::intptr_t HandleGetMinMaxInfo(WindowHandle window, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
  const ScreenState* state = FindScreenState(window);
  if (state == nullptr) return Default(window, MessageKind::GetMinMaxInfo, wParam, lParam);
  auto* info = reinterpret_cast<platform::MinMaxInfo*>(lParam);
  info->maxTrackSize = {state->fullWindowRect.Width(), state->fullWindowRect.Height()};
  return 0;
}

std::intptr_t HandleActivate(WindowHandle window, std::uintptr_t wParam, std::intptr_t lParam) {
  if (wParam != 0) {
    SetActiveWindow(window);
    platform::ThePlatform().Windows().SetFocus(window);
  }
  return Default(window, MessageKind::Activate, wParam, lParam);
}

std::intptr_t HandleScrollMessage(WindowHandle window, platform::ScrollBar bar,
                                  std::uintptr_t wParam) {
  return HandleScroll(window, bar, static_cast<platform::ScrollRequest>(platform::LowWord(wParam)),
                      static_cast<std::int16_t>(platform::HighWord(wParam)));
}

platform::Point ClickPoint(std::intptr_t lParam) {
  const auto position = static_cast<std::uintptr_t>(lParam);
  return {static_cast<std::int16_t>(platform::LowWord(position)),
          static_cast<std::int16_t>(platform::HighWord(position))};
}

// Whether a point of the client area shows a cell of the grid.
bool OnTheGrid(WindowHandle window, platform::Point at) {
  const ScreenState* state = FindScreenState(window);
  if (state == nullptr) return false;
  const std::int32_t left = -state->viewOrigin.column * state->cellSize.width;
  const std::int32_t top = -state->viewOrigin.row * state->cellSize.height;
  const platform::Rect grid{left, top, left + state->gridWidth, top + state->gridHeight};
  return state->clientRect.Contains(at) && grid.Contains(at);
}

// A right click on the grid opens the system menu there, with the copy items. Not while the
// pause waits: there a double-click of either button ends it, and a menu would take its clicks.
std::intptr_t HandleRightButtonUp(WindowHandle window, std::intptr_t lParam) {
  const platform::Point at = ClickPoint(lParam);
  if (!ThePauseState().waiting && OnTheGrid(window, at)) {
    platform::ThePlatform().Frame().OpenSystemMenu(window, at);
  }
  return 0;
}

// Every message but the three of typing.
[[gnu::noinline]] std::intptr_t OtherMessage(WindowHandle window, MessageKind kind,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
  switch (kind) {
    case MessageKind::Create: return HandleCreate(window);
    case MessageKind::Destroy: return HandleDestroy(window);
    case MessageKind::QueryEndSession: return 1;
    case MessageKind::Size:
      return HandleSize(window, static_cast<platform::SizeKind>(wParam),
                        platform::LowWord(static_cast<std::uintptr_t>(lParam)),
                        platform::HighWord(static_cast<std::uintptr_t>(lParam)));
    case MessageKind::GetMinMaxInfo: return HandleGetMinMaxInfo(window, wParam, lParam);
    case MessageKind::Activate: return HandleActivate(window, wParam, lParam);
    case MessageKind::SetFocus: HandleFocusGained(window); return 0;
    case MessageKind::KillFocus: HandleFocusLost(window); return 0;
    case MessageKind::Paint:
      if (!platform::ThePlatform().Windows().IsMinimized(window)) PaintScreen(window);
      return 0;
    case MessageKind::EraseBackground: return HandleEraseBackground(window, wParam, lParam);
    case MessageKind::SetFont:
      return HandleSetFont(window, static_cast<platform::FontHandle>(wParam), lParam != 0);
    case MessageKind::GetFont: return HandleGetFont(window);
    case MessageKind::HScroll:
      return HandleScrollMessage(window, platform::ScrollBar::Horizontal, wParam);
    case MessageKind::VScroll:
      return HandleScrollMessage(window, platform::ScrollBar::Vertical, wParam);
    case MessageKind::Copy: return HandleCopy(window);
    case MessageKind::SysCommand: return HandleSysCommand(window, wParam, lParam);
    case MessageKind::SysKeyDown:
      if (wParam != platform::kKeyF10) return Default(window, kind, wParam, lParam);
      HandleKeyDown(window, platform::kKeyF10);
      return 0;
    case MessageKind::Help: ShowErrorHelp(true, ActiveWindow()); return 0;
    case MessageKind::Compacting: ShowSystemAlert(AlertTable::A, 2); return 0;
    case MessageKind::LButtonDown: platform::ThePlatform().Windows().SetFocus(window); return 0;
    case MessageKind::LButtonDoubleClick:
    case MessageKind::RButtonDoubleClick: EndPauseWait(); return 0;
    case MessageKind::RButtonUp: return HandleRightButtonUp(window, lParam);
    case MessageKind::MouseMove:  // the platform keeps the arrow cursor over every window
    case MessageKind::RButtonDown:
    case MessageKind::LButtonUp:
    case MessageKind::Cut:
    case MessageKind::Paste:
    case MessageKind::Clear:
    case MessageKind::Undo:
    case MessageKind::Command:
    case MessageKind::InitMenuPopup:
    case MessageKind::SettingChange:
    case MessageKind::DeviceModeChange: return 0;
    default: return Default(window, kind, wParam, lParam);
  }
}

// The keyboard's messages are looked at first, without the frame of the whole table: each typed
// key is one or two of them, and their handlers are inline here.
[[gnu::noinline]] std::intptr_t RouteMessage(WindowHandle window, MessageKind kind,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
  switch (kind) {
    case MessageKind::Character: HandleCharacter(window, wParam); return 0;
    case MessageKind::KeyDown: HandleKeyDown(window, static_cast<std::uint16_t>(wParam)); return 0;
    case MessageKind::KeyUp: HandleKeyUp(window, static_cast<std::uint16_t>(wParam)); return 0;
    default: return OtherMessage(window, kind, wParam, lParam);
  }
}

}  // namespace

// Only a hand-over to the routing: the published name is quoted in the assembly (it holds a
// dollar sign), and the assembler takes no part of a function split off under such a name.
std::intptr_t MainWindowProc(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  return RouteMessage(window, kind, wParam, lParam);
}

}  // namespace tavorix
