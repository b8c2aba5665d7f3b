// The line editor: one line typed and edited in place on the window's text screen.
#pragma once

#include <array>
#include <cstdint>

#include "base/Fault.h"
#include "platform/Platform.h"

namespace tavorix {

constexpr std::int32_t kLineLimit = 255;
// The edited line and its terminating zero byte.
using LineBuffer = std::array<std::uint8_t, kLineLimit + 1>;

struct ReadLineResult {
  bool finished = false;  // false: abandoned or failed, see error
  ErrorCode error = 0;    // when not finished: 0 the window is gone or the quit message came
  std::int32_t length = 0;
};

// Reads one line of at most `limit` bytes (and no more than the grid leaves room for) at the
// cursor; the line ends with a zero byte.
ReadLineResult ReadLine(platform::WindowHandle window, LineBuffer& line,
                        std::int32_t limit = kLineLimit);

}  // namespace tavorix
