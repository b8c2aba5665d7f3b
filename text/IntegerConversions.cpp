#include "text/IntegerConversions.h"

#include <cfenv>
#include <cmath>

#include "base/Fault.h"

namespace tavorix {

namespace {

constexpr ErrorCode kOverflow = 6;
constexpr ErrorCode kDivisionByZero = 11;

}  // namespace

std::int32_t RoundToInt32(FloatValue value) {
  // Exactly the values that round into the range; NaN fails both quiet comparisons.
  if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0 ||
      !std::isgreater(value, -2147483648.5L) || !std::isless(value, 2147483647.5L)) {
    RaiseError(kOverflow);
    return 0;
  }
  // Splitting off the fraction is exact, so the half is judged on the true value.
  FloatValue whole = std::trunc(value);
  const FloatValue fraction = value - whole;
  if (fraction >= 0.5L) whole += 1;
  if (fraction <= -0.5L) whole -= 1;
  ClearRaisedFloatFlags();
  return static_cast<std::int32_t>(whole);
}

std::int16_t NarrowToInt16(std::int32_t value) {
  if (value < -32768 || value > 32767) {
    RaiseError(kOverflow);
    return 0;
  }
  return static_cast<std::int16_t>(value);
}

void CheckDivisor(std::int32_t divisor) {
  if (divisor == 0) RaiseError(kDivisionByZero);
}

std::int32_t IntegerRemainder(std::int32_t dividend, std::int32_t divisor) {
  CheckDivisor(divisor);
  // A divisor of -1 always leaves 0; the hardware division would trap for the smallest dividend.
  if (divisor == 0 || divisor == -1) return 0;
  return dividend % divisor;
}

}  // namespace tavorix
