// Floating-point arithmetic of the program and the check that follows it.
#pragma once

#include <cfenv>
#include <limits>

#include "platform/FloatFlags.h"

namespace tavorix {

// Floating arithmetic runs with 64 bits of mantissa, rounding to nearest, all exceptions masked; a
// value is rounded to single precision only when it is stored.
using FloatValue = long double;
static_assert(std::numeric_limits<FloatValue>::digits >= 64);

// The status flags that are set, read without a call: this is the common case of every check.
using platform::RaisedFloatFlags;

// Clears the flags `raised` and reports them: 5 for an invalid operation, else 11 for a division
// by zero, else 6 for an overflow.
void ReportFloatFlags(int raised);

// Reads and clears the floating-point status flags that arithmetic since the last check has set,
// and raises 5 for an invalid operation, else 11 for a division by zero, else 6 for an overflow.
// Underflow and inexact results are never reported. With no flag set it does nothing.
inline void CheckFloatResult() {
  if (const int raised = RaisedFloatFlags(); raised != 0) [[unlikely]] {
    ReportFloatFlags(raised);
  }
}

}  // namespace tavorix
