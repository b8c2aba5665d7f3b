#include "platform/WindowFrame.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

// Texts in code page 932.
Menu StandardSystemMenu() {
  Menu menu;
  menu.items.push_back({kSysCommandRestore,
                        "\x8c\xb3\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xc9\x96\xdf\x82\xb7\x28\x26"
                        "\x52\x29",
                        false,
                        false,
                        {}});
  menu.items.push_back({kSysCommandMove, "\x88\xda\x93\xae\x28\x26\x4d\x29", false, false, {}});
  menu.items.push_back({kSysCommandSize,
                        "\x83\x54\x83\x43\x83\x59\x95\xcf\x8d\x58\x28\x26\x53\x29",
                        false,
                        false,
                        {}});
  menu.items.push_back(
      {kSysCommandMinimize, "\x8d\xc5\x8f\xac\x89\xbb\x28\x26\x4e\x29", false, false, {}});
  menu.items.push_back(
      {kSysCommandMaximize, "\x8d\xc5\x91\xe5\x89\xbb\x28\x26\x58\x29", false, false, {}});
  menu.items.push_back({0, "", true, false, {}});
  menu.items.push_back(
      {kSysCommandClose, "\x95\xc2\x82\xb6\x82\xe9\x28\x26\x43\x29", false, false, {}});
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
  scroll.max = std::max(min, max);
  scroll.pos = std::clamp(scroll.pos, scroll.min, scroll.max);
  backend_.ScrollBarChanged(window, bar, scroll);
}

void WindowFrame::SetScrollPos(WindowHandle window, ScrollBar bar, std::int32_t pos) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  ScrollBarState& scroll = state->bars[static_cast<int>(bar)];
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
  none = {};
  return none;
}

}  // namespace tavorix::platform
