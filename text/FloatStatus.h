// Floating-point arithmetic of the program and the check that follows it.
#pragma once

#include <limits>

namespace tavorix {

// Floating arithmetic runs with 64 bits of mantissa, rounding to nearest, all exceptions masked; a
// value is rounded to single precision only when it is stored.
using FloatValue = long double;
static_assert(std::numeric_limits<FloatValue>::digits >= 64);

// Reads and clears the floating-point status flags that arithmetic since the last check has set,
// and raises 5 for an invalid operation, else 11 for a division by zero, else 6 for an overflow.
// Underflow and inexact results are never reported.
void CheckFloatResult();

// Clears whatever status flags are set, without reporting them.
void ClearRaisedFloatFlags();

}  // namespace tavorix
