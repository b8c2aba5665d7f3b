// The value of a text: the number that the text begins with, and its kind.
#pragma once

#include <cstdint>

#include "text/TextStorage.h"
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

namespace detail {
NumberValue PartValue(const TextString& text, std::int32_t start, std::int32_t count);
}  // namespace detail

// TextValue(ByteMid(text, start, count)) without making the part a text of its own: the same
// value and the same errors (5 for a start below 1 or a negative count, 7 or 82 when the storage
// for the part cannot be had, 6 from the value). A single digit byte, as the digits of a row are
// read, is its own value and is read without a call.
inline NumberValue ByteMidValue(const TextString& text, std::int32_t start, std::int32_t count) {
  if (count == 1 && start >= 1 && start <= text.Length()) {
    const std::uint8_t byte = text.At(start - 1);
    if (byte >= '0' && byte <= '9') [[likely]] {
      // The one byte of the part is counted while it is read, as the text of the part would be.
      if (!ObtainTextBytes(1)) return {};
      ReturnTextBytes(1);
      return {static_cast<double>(byte - '0'), NumberKind::kInt16};
    }
  }
  return detail::PartValue(text, start, count);
}

}  // namespace tavorix
