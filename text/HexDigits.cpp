/*
 * Takes four bits at a time from the low end and fills the buffer backwards, so 255 leaves FF in
 * its last two places.
 */
#include "text/HexDigits.h"

namespace tavorix {

TextString detail::HexDigitsOfValue(std::int32_t value) {
  char digits[8];
  int first = 8;
  auto bits = static_cast<std::uint32_t>(value);
  do {
    digits[--first] = kHexDigits[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  return TextString(std::string_view(digits + first, 8 - first));
}

}  // namespace tavorix
