// A headless window with a text screen and a key buffer, routed as the main window's procedure
// routes keyboard, focus and paint messages; shared by the input tests, the editor benchmark and
// the editor fuzz target.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "input/Caret.h"
#include "input/KeyBuffer.h"
#include "platform/Platform.h"
#include "platform/headless/EventSource.h"
#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"

namespace tavorix {

// A fixed list of events, one for each wait, for runs that check nothing in between.
class EventList : public platform::EventSource {
 public:
  explicit EventList(std::vector<platform::NativeEvent> events) : events_(std::move(events)) {}
  std::optional<platform::NativeEvent> Wait(int /*timeoutMs*/) override {
    if (next_ == events_.size()) return std::nullopt;
    return events_[next_++];
  }
  std::optional<platform::NativeEvent> Poll() override { return std::nullopt; }
  bool Exhausted() const override { return next_ == events_.size(); }

 private:
  std::vector<platform::NativeEvent> events_;
  std::size_t next_ = 0;
};

// Paint messages that reached input windows.
inline int inputWindowPaints = 0;

inline std::intptr_t InputWindowProcedure(platform::WindowHandle window, platform::MessageKind kind,
                                          std::uintptr_t wParam, std::intptr_t lParam) {
  using platform::MessageKind;
  const auto key = static_cast<std::uint16_t>(wParam);
  switch (kind) {
    case MessageKind::Create: return CreateScreenState(window) && CreateKeyBuffer(window) ? 0 : -1;
    case MessageKind::Destroy:
      ReleaseKeyBuffer(window);
      ReleaseTextScreen(window);
      return 0;
    case MessageKind::KeyDown: HandleKeyDown(window, key); return 0;
    case MessageKind::SysKeyDown:
      if (key != platform::kKeyF10) break;
      HandleKeyDown(window, key);
      return 0;
    case MessageKind::KeyUp: HandleKeyUp(window, key); return 0;
    case MessageKind::Character: HandleCharacter(window, wParam); return 0;
    case MessageKind::SetFocus: HandleFocusGained(window); return 0;
    case MessageKind::KillFocus: HandleFocusLost(window); return 0;
    case MessageKind::Paint:
      ++inputWindowPaints;
      if (!platform::ThePlatform().IsMinimized(window)) PaintScreen(window);
      return 0;
    default: break;
  }
  return platform::ThePlatform().DefaultProcedure(window, kind, wParam, lParam);
}

// Opens the window on the installed platform, shown, with its TextBuffer and DrawingSurface, and
// gives it the focus; 0 when it cannot be made.
inline platform::WindowHandle OpenInputWindow() {
  platform::Platform& platform = platform::ThePlatform();
  platform.RegisterClass({"INPUTWINDOW", 0, &InputWindowProcedure, {}});
  const platform::WindowHandle window =
      platform.CreateWindow("INPUTWINDOW", {"input", platform::kStyleOverlappedWindow, nullptr});
  if (window == 0) return 0;
  platform.ShowWindow(window, platform::ShowState::Normal);
  if (!CreateTextBuffer(window) || !CreateDrawingSurface(window)) return 0;
  platform.SetFocus(window);
  return window;
}

}  // namespace tavorix
