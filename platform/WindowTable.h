// The window system's one record of each open window: what its class and its creation gave it and
// what the window system keeps for it (place, size, show state, invalid area, frame). The parts
// of the platform share it; nothing above the platform sees it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/WindowFrame.h"

namespace tavorix::platform {

struct WindowState {
  WindowHandle handle = 0;
  std::string className;
  WindowProcedure procedure = nullptr;
  Rgb background;
  std::uint32_t classStyle = 0;
  std::uint32_t style = 0;
  std::string title;
  void* userData = nullptr;
  Rect windowRect;
  Size client;
  ShowState show = ShowState::Hide;
  bool minimized = false;
  bool enabled = true;
  bool destroying = false;
  Rect invalid;  // set through WindowTable::SetInvalid, which counts the windows with one
  bool erase = false;
  ScrollBarState bars[2];
  Menu systemMenu;
  std::optional<MinMaxInfo> trackLimits;  // what the procedure last answered to GetMinMaxInfo

  Rect ClientRect() const { return {0, 0, client.width, client.height}; }
  bool Visible() const { return show != ShowState::Hide && !minimized; }
};

class WindowTable {
 public:
  // nullptr for a window that does not exist (or no longer does). The window found last is
  // looked at first: nearly every call asks for the same window as the one before.
  WindowState* Find(WindowHandle window) {
    if (last_ != nullptr && last_->handle == window) return last_;
    for (auto& state : windows_) {
      if (state->handle == window) return last_ = state.get();
    }
    return nullptr;
  }
  const WindowState* Find(WindowHandle window) const {
    return const_cast<WindowTable*>(this)->Find(window);
  }
  // A record for a new window, with a handle of its own.
  WindowState& Add() {
    windows_.push_back(std::make_unique<WindowState>());
    windows_.back()->handle = nextHandle_++;
    return *windows_.back();
  }
  void Remove(WindowHandle window) {
    if (last_ != nullptr && last_->handle == window) last_ = nullptr;
    std::erase_if(windows_, [&](const auto& state) {
      if (state->handle != window) return false;
      if (!state->invalid.IsEmpty()) --invalidWindows_;
      return true;
    });
  }
  // The window's invalid area becomes `area`.
  void SetInvalid(WindowState& state, Rect area) {
    invalidWindows_ +=
        static_cast<int>(!area.IsEmpty()) - static_cast<int>(!state.invalid.IsEmpty());
    state.invalid = area;
  }
  // Every open window, the oldest first.
  std::vector<WindowHandle> Handles() const {
    std::vector<WindowHandle> handles;
    for (const auto& state : windows_) handles.push_back(state->handle);
    return handles;
  }
  // The oldest window that is shown and has an invalid area; nullptr when none.
  const WindowState* FirstToPaint() const {
    // Every look at the queue asks: nearly always no window has an invalid area.
    if (invalidWindows_ == 0) return nullptr;
    for (const auto& state : windows_) {
      if (!state->invalid.IsEmpty() && state->Visible()) return state.get();
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<WindowState>> windows_;
  WindowState* last_ = nullptr;  // one of windows_, or none
  WindowHandle nextHandle_ = 1;
  int invalidWindows_ = 0;  // the windows whose invalid area is not empty
};

}  // namespace tavorix::platform
