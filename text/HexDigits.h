// The hexadecimal digits of a 32-bit integer.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

namespace detail {
inline constexpr char kHexDigits[] = "0123456789ABCDEF";
// HexDigits of any value, digit by digit.
TextString HexDigitsOfValue(std::int32_t value);
}  // namespace detail

// 1 to 8 upper-case digits of the value taken as unsigned, without leading zeros: 255 gives FF,
// -1 gives FFFFFFFF. One digit, as every digit of a row is, is made without a call.
inline TextString HexDigits(std::int32_t value) {
  if (value >= 0 && value < 16) return TextString(std::string_view(detail::kHexDigits + value, 1));
  return detail::HexDigitsOfValue(value);
}

}  // namespace tavorix
