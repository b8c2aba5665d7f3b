// A scroll bar's position (the toolkit keeps it as a floating value) as the program's whole number.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavorix::platform::desktop {

// The whole number nearest to `position`, halves away from zero, held within the 32-bit range (a
// bar's range is within it); no number at all is 0. Worked out with integers: the whole part is
// exact, and so is the fraction left over, so that no mathematics library is called.
inline std::int32_t NearestPosition(double position) {
  if (std::isnan(position)) return 0;
  const double inRange = std::clamp(position, -2147483648.0, 2147483647.0);
  auto whole = static_cast<std::int64_t>(inRange);  // toward zero
  const double fraction = inRange - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  if (fraction <= -0.5) --whole;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, INT32_MIN, INT32_MAX));
}

}  // namespace tavorix::platform::desktop
