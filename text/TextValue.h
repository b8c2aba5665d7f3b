// The value of a text: the number that the text begins with, and its kind.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

enum class NumberKind : std::uint8_t { kInt16, kInt32, kSingle, kDouble };

// The value is exactly representable in its kind.
struct NumberValue {
  double value = 0;
  NumberKind kind = NumberKind::kInt16;

  bool operator==(const NumberValue&) const = default;
};

// Reads a decimal number (sign, digits, point, an E or D exponent or a % & ! # kind suffix) or a
// radix form (&H hexadecimal, &O octal) after leading spaces; a text that does not begin with a
// number gives 0. Raises 6 for a decimal exponent outside -511 to 511 or a value beyond its kind.
NumberValue TextValue(const TextString& text);

// TextValue(ByteMid(text, start, count)) without making the part a text of its own: the same
// value and the same errors (5 for a start below 1 or a negative count, 7 or 82 when the storage
// for the part cannot be had, 6 from the value).
NumberValue ByteMidValue(const TextString& text, std::int32_t start, std::int32_t count);

}  // namespace tavorix
