// A colour of the window system, as red, green and blue from 0 to 255.
#pragma once

#include <cstdint>

namespace tavorix::platform {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

}  // namespace tavorix::platform
