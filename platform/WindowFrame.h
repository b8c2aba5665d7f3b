// What a window's frame shows around its client area: the title in its caption, its two scroll
// bars, and its system menu of numbered commands. The backend draws the frame from these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Message.h"

namespace tavorix::platform {

class Platform;
class WindowBackend;
class WindowTable;

struct ScrollBarState {
  std::int32_t min = 0, max = 0, pos = 0;
  bool Shown() const { return max > min; }
};

struct MenuItem {
  std::uint32_t command = 0;
  std::string text;  // code page 932; empty for a separator
  bool separator = false;
  bool grayed = false;
  std::vector<MenuItem> submenu;  // not empty: the item opens this submenu
};

struct Menu {
  std::vector<MenuItem> items;
};

// The items every window's system menu starts with.
Menu StandardSystemMenu();

class WindowFrame {
 public:
  WindowFrame(WindowTable& windows, WindowBackend& backend)
      : windows_(windows), backend_(backend) {}

  void SetTitle(WindowHandle window, std::string_view title);
  std::string GetTitle(WindowHandle window) const;
  // A range whose max is not above its min hides the bar; the position stays inside the range.
  void SetScrollRange(WindowHandle window, ScrollBar bar, std::int32_t min, std::int32_t max);
  void SetScrollPos(WindowHandle window, ScrollBar bar, std::int32_t pos);
  ScrollBarState GetScrollBar(WindowHandle window, ScrollBar bar) const;
  // The window's system menu; the backend reads it when the user opens the menu.
  Menu& SystemMenu(WindowHandle window);
  // Opens the system menu of a live window for the user, its top-left corner at `at` (client
  // pixels) or where the keyboard opens it; the choice comes back as a SysCommand message
  // (WindowBackend::OpenSystemMenu).
  void OpenSystemMenu(WindowHandle window, std::optional<Point> at = std::nullopt);

 private:
  WindowTable& windows_;
  WindowBackend& backend_;
};

}  // namespace tavorix::platform
