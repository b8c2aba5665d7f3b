#include "text/IntegerConversions.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Fault.h"

namespace tavorix {

namespace {

constexpr ErrorCode kOverflow = 6;
constexpr ErrorCode kDivisionByZero = 11;

}  // namespace

void detail::RaiseRoundingOverflow() {
  RaiseError(kOverflow);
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
