/*
 * Stores a window's title and scroll bars in its WindowState and then passes the new value to the
 * backend, so that the record and the drawn frame agree. For a handle with no window, changes are
 * dropped and reads give empty values. The system menu goes another way: callers edit the stored
 * menu through a reference, and no call tells the backend.
 */
#include "platform/WindowFrame.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/PlatformTexts.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

// The items every window's system menu starts with.
Menu StandardSystemMenu() {
  Menu menu;
  menu.items.push_back({kSysCommandRestore, texts::kSystemMenuRestore, false, false, {}});
  menu.items.push_back({kSysCommandMove, texts::kSystemMenuMove, false, false, {}});
  menu.items.push_back({kSysCommandSize, texts::kSystemMenuSize, false, false, {}});
  menu.items.push_back({kSysCommandMinimize, texts::kSystemMenuMinimize, false, false, {}});
  menu.items.push_back({kSysCommandMaximize, texts::kSystemMenuMaximize, false, false, {}});
  // The fields go in the order command, text, separator, grayed, submenu, so the first true marks
  // the separator.
  menu.items.push_back({0, "", true, false, {}});
  menu.items.push_back({kSysCommandClose, texts::kSystemMenuClose, false, false, {}});
  return menu;
}

void WindowFrame::SetTitle(WindowHandle window, std::string_view title) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  state->title = title;
  backend_.TitleChanged(window, title);
}

std::string WindowFrame::GetTitle(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->title : std::string();
}

void WindowFrame::SetScrollRange(WindowHandle window, ScrollBar bar, std::int32_t min,
                                 std::int32_t max) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  ScrollBarState& scroll = state->bars[static_cast<int>(bar)];
  scroll.min = min;
  // A max below min is raised to min, since std::clamp needs a range that is not reversed. With
  // min 5, max 2 and pos 9, both max and pos become 5, and Shown() is false.
  scroll.max = std::max(min, max);
  scroll.pos = std::clamp(scroll.pos, scroll.min, scroll.max);
  backend_.ScrollBarChanged(window, bar, scroll);
}

void WindowFrame::SetScrollPos(WindowHandle window, ScrollBar bar, std::int32_t pos) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  ScrollBarState& scroll = state->bars[static_cast<int>(bar)];
  // The position is held to the range already stored, so the range has to be set first: while it
  // is 0 to 0, a pos of 40 becomes 0.
  scroll.pos = std::clamp(pos, scroll.min, scroll.max);
  backend_.ScrollBarChanged(window, bar, scroll);
}

ScrollBarState WindowFrame::GetScrollBar(WindowHandle window, ScrollBar bar) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->bars[static_cast<int>(bar)] : ScrollBarState{};
}

Menu& WindowFrame::SystemMenu(WindowHandle window) {
  if (WindowState* state = windows_.Find(window)) return state->systemMenu;
  // A window that does not exist has an empty menu; what is put into it is lost.
  static Menu none;
  // Emptied on each such call, because the object is shared: items put in by an earlier caller
  // would otherwise show up here.
  none = {};
  return none;
}

void WindowFrame::OpenSystemMenu(WindowHandle window, std::optional<Point> at) {
  if (windows_.Find(window) != nullptr) backend_.OpenSystemMenu(window, at);
}

}  // namespace tavorix::platform
