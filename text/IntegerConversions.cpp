/*
 * Keeps the raising of errors 6 and 11 out of line, so the header's inline conversions carry just
 * a call on their failing paths.
 */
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

void detail::RaiseOverflow() {
  RaiseError(kOverflow);
}

void detail::RaiseDivisionByZero() {
  RaiseError(kDivisionByZero);
}

}  // namespace tavorix
