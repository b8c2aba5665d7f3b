// Code page 932, the one character set of the model: which bytes begin a double-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavorix::platform {

// The lead bytes of code page 932, 0x81–0x9F and 0xE0–0xFC: with the byte after them they form
// one double-byte character. Flipping bit 5 makes the two ranges one, 0xA1–0xDC, so the test is a
// single comparison and no branch, which the walks over every byte of a text depend on.
constexpr bool IsLeadByte(std::uint8_t byte) {
  return static_cast<std::uint8_t>((byte ^ 0x20) - 0xA1) < 0x3C;
}

// The bytes of the character that starts at `at`: two for a lead byte with a byte after it, else
// one (a lead byte at the end stands alone).
constexpr std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
  return IsLeadByte(static_cast<std::uint8_t>(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
}

// A character as one number: a single byte, or lead byte << 8 | trail byte.
constexpr std::uint16_t CharacterCode(std::string_view character) {
  return character.size() == 2
             ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(character[0]) << 8 |
                                          static_cast<std::uint8_t>(character[1]))
             : static_cast<std::uint8_t>(character[0]);
}

// Six characters of code page 932 stand at the same place of the JIS table as in the JIS
// character sets (EUC-JP, Shift_JIS) but go by other Unicode names there: ～ ∥ － ￠ ￡ ￢ of code
// page 932 are 〜 ‖ − ¢ £ ¬ of those sets, whose converters know only the JIS names. The JIS
// name of such a character, else 0.
constexpr char32_t JisUnicodeName(std::uint16_t code) {
  switch (code) {
    case 0x8160: return U'\u301C';
    case 0x8161: return U'\u2016';
    case 0x817C: return U'\u2212';
    case 0x8191: return U'\u00A2';
    case 0x8192: return U'\u00A3';
    case 0x81CA: return U'\u00AC';
    default: return 0;
  }
}

constexpr std::uint16_t kBlankCode = 0x20;
constexpr std::uint16_t kFullWidthBlankCode = 0x8140;

}  // namespace tavorix::platform
