// Conversions from floating values to the 32- and 16-bit integers, and the integer remainder.
#pragma once

#include <cstdint>

#include "text/FloatStatus.h"

namespace tavorix {

// Rounds halves away from zero (2.5 to 3, -2.5 to -3), exactly. Like every converting operation it
// reads and clears the floating-point status: a pending fault flag, an invalid value or a result
// outside the 32-bit range raises 6.
std::int32_t RoundToInt32(FloatValue value);

// Raises 6 for a value outside -32768 to 32767.
std::int16_t NarrowToInt16(std::int32_t value);

// Raises 11 for a divisor of 0.
void CheckDivisor(std::int32_t divisor);

// The remainder of division truncated toward zero: it has the sign of the dividend (-7 mod 5 is
// -2). Raises 11 for a divisor of 0.
std::int32_t IntegerRemainder(std::int32_t dividend, std::int32_t divisor);

}  // namespace tavorix
