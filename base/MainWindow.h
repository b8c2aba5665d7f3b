// The windows that the runtime names: MainWindow, the handle of the main form (0: none), and
// ActiveWindow, the window most recently activated, which owns message boxes and help requests.
#pragma once

#include "base/Fault.h"
#include "platform/Platform.h"

namespace tavorix {

struct WindowRoles {
  platform::WindowHandle mainWindow = 0;
  platform::WindowHandle activeWindow = 0;
};

namespace detail {
inline WindowRoles windowRoles;
}  // namespace detail

inline WindowRoles& TheWindowRoles() {
  return detail::windowRoles;
}
inline platform::WindowHandle MainWindow() {
  return detail::windowRoles.mainWindow;
}
inline platform::WindowHandle ActiveWindow() {
  return detail::windowRoles.activeWindow;
}
inline void SetMainWindow(platform::WindowHandle window) {
  detail::windowRoles.mainWindow = window;
}
inline void SetActiveWindow(platform::WindowHandle window) {
  detail::windowRoles.activeWindow = window;
}

// Raised by the statements of device 0 when there is no main window.
inline constexpr ErrorCode kNoMainWindow = 1000;

// MainWindow while it is a live window, else 0.
inline platform::WindowHandle LiveMainWindow() {
  const platform::WindowHandle window = MainWindow();
  return window != 0 && platform::ThePlatform().Windows().IsWindow(window) ? window : 0;
}

}  // namespace tavorix
