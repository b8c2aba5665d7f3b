// The default processing of a message, for what a window procedure leaves to the window system.
#include "platform/MessageQueue.h"
#include "platform/Platform.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

namespace {

constexpr std::uint16_t kKeyF4 = 0x73;

}  // namespace

std::intptr_t MessageQueue::DefaultProcedure(WindowHandle window, MessageKind kind,
                                             std::uintptr_t wParam, std::intptr_t /*lParam*/) {
  switch (kind) {
    case MessageKind::Close: platform_.Windows().Destroy(window); return 0;
    case MessageKind::QueryEndSession: return 1;
    case MessageKind::Activate:
      if (wParam != 0) platform_.Windows().SetFocus(window);
      return 0;
    case MessageKind::Paint: {
      WindowPainting& painting = platform_.Painting();
      painting.EndPaint(window, painting.BeginPaint(window));
      return 0;
    }
    case MessageKind::EraseBackground:
      if (const WindowState* state = windows_.Find(window)) {
        platform_.Drawing().FillRect(WindowPainting::GetWindowCanvas(window),
                                     platform_.Painting().GetUpdateRect(window), state->background);
        return 1;
      }
      return 0;
    case MessageKind::SysKeyDown:
      // Alt+F4 closes the window, Alt+Space opens its system menu.
      if (wParam == kKeyF4) Post({window, MessageKind::SysCommand, kSysCommandClose, 0});
      if (wParam == kKeySpace) Post({window, MessageKind::SysCommand, kSysCommandKeyMenu, ' '});
      return 0;
    case MessageKind::SysKeyUp:
      // F10 enters the menu of a window without a menu bar: its system menu.
      if (wParam == kKeyF10) Post({window, MessageKind::SysCommand, kSysCommandKeyMenu, 0});
      return 0;
    case MessageKind::SysCommand:
      switch (wParam & 0xFFF0) {
        case kSysCommandClose: Post({window, MessageKind::Close, 0, 0}); break;
        case kSysCommandMinimize: platform_.Windows().Show(window, ShowState::Minimized); break;
        case kSysCommandMaximize: platform_.Windows().Show(window, ShowState::Maximized); break;
        case kSysCommandRestore: platform_.Windows().Show(window, ShowState::Normal); break;
        case kSysCommandKeyMenu: platform_.Frame().OpenSystemMenu(window); break;
        default: break;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace tavorix::platform
