// Which presses of a mouse button make a double click: a second press of the same button at the
// same cell of the same window within half a second, for a window whose class asks for double
// clicks. The press after a double click starts over with a plain press.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Message.h"

namespace tavorix::platform::terminal {

class DoubleClick {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kTime{500};

  // Whether this press is the second of a double click.
  bool Press(WindowHandle window, std::uint16_t button, Point cell, Clock::time_point now,
             bool classTakesDoubleClicks) {
    const bool second = last_ && last_->window == window && last_->button == button &&
                        last_->cell == cell && now - last_->time <= kTime && classTakesDoubleClicks;
    if (second) {
      last_.reset();
    } else {
      last_ = LastPress{window, button, cell, now};
    }
    return second;
  }

 private:
  struct LastPress {
    WindowHandle window;
    std::uint16_t button;
    Point cell;
    Clock::time_point time;
  };
  std::optional<LastPress> last_;
};

}  // namespace tavorix::platform::terminal
