#include "text/HexDigits.h"

namespace tavorix {

TextString HexDigits(std::int32_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // One digit, as every digit of a row is.
  if (value >= 0 && value < 16) return TextString(std::string_view(kDigits + value, 1));
  char digits[8];
  int first = 8;
  auto bits = static_cast<std::uint32_t>(value);
  do {
    digits[--first] = kDigits[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  return TextString(std::string_view(digits + first, 8 - first));
}

}  // namespace tavorix
