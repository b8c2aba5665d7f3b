// Conversions from floating values to the 32- and 16-bit integers, and the integer remainder.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/FloatStatus.h"

namespace tavorix {

namespace detail {

// The value rounded with halves away from zero, for a value already known to lie strictly between
// -2147483648.5 and 2147483647.5. Taken from the bits of the extended value, so that no flag is
// raised and the unit's rounding mode is never switched.
inline std::int32_t RoundInRange(FloatValue value) {
  if constexpr (std::numeric_limits<FloatValue>::digits == 64 &&
                std::numeric_limits<FloatValue>::max_exponent == 16384) {
    // The x87 extended format: 64 bits of mantissa with its integer bit, then sign and exponent.
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof signAndExponent);
    const int exponent = (signAndExponent & 0x7FFF) - 16383;  // value = mantissa × 2^(exponent−63)
    // The integer part and the first bit of the fraction, plus one, halved: the magnitude rounded
    // with halves up; below one half (an exponent under -1) it is 0.
    const std::int64_t magnitude =
        exponent >= -1 ? static_cast<std::int64_t>(((mantissa >> (62 - exponent)) + 1) >> 1) : 0;
    return static_cast<std::int32_t>((signAndExponent & 0x8000) != 0 ? -magnitude : magnitude);
  } else {
    // Splitting off the fraction is exact, so the half is judged on the true value.
    FloatValue whole = std::trunc(value);
    const FloatValue fraction = value - whole;
    if (fraction >= 0.5L) whole += 1;
    if (fraction <= -0.5L) whole -= 1;
    return static_cast<std::int32_t>(whole);
  }
}

// Raise 6 (overflow) and 11 (division by zero).
void RaiseOverflow();
void RaiseDivisionByZero();

}  // namespace detail

// Rounds halves away from zero (2.5 to 3, -2.5 to -3), exactly. Like every converting operation it
// reads and clears the floating-point status: a pending fault flag, an invalid value or a result
// outside the 32-bit range raises 6.
inline std::int32_t RoundToInt32(FloatValue value) {
  const int raised = RaisedFloatFlags();
  // Exactly the values that round into the range; NaN fails both quiet comparisons.
  if ((raised & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) != 0 ||
      !std::isgreater(value, -2147483648.5L) || !std::isless(value, 2147483647.5L)) [[unlikely]] {
    detail::RaiseOverflow();
    return 0;
  }
  if (raised != 0) [[unlikely]]
    platform::ClearFloatFlags(raised);
  return detail::RoundInRange(value);
}

// Raises 6 for a value outside -32768 to 32767.
inline std::int16_t NarrowToInt16(std::int32_t value) {
  if (value < -32768 || value > 32767) [[unlikely]] {
    detail::RaiseOverflow();
    return 0;
  }
  return static_cast<std::int16_t>(value);
}

// Raises 11 for a divisor of 0.
inline void CheckDivisor(std::int32_t divisor) {
  if (divisor == 0) [[unlikely]]
    detail::RaiseDivisionByZero();
}

// The remainder of division truncated toward zero: it has the sign of the dividend (-7 mod 5 is
// -2). Raises 11 for a divisor of 0.
inline std::int32_t IntegerRemainder(std::int32_t dividend, std::int32_t divisor) {
  CheckDivisor(divisor);
  // A divisor of -1 always leaves 0; the hardware division would trap for the smallest dividend.
  if (divisor == 0 || divisor == -1) return 0;
  return dividend % divisor;
}

}  // namespace tavorix
