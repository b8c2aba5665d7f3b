// The Shift-JIS character rule: how a code page 932 text splits into characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Cp932.h"

namespace tavorix {

// A lead byte and the byte after it, whatever its value, form one double-byte character.
using platform::IsLeadByte;

// Byte length of the character that begins at the 0-based `index`: 2 at a lead byte that is not the
// last byte of the text, else 1. Only meaningful at a character boundary found from the start.
constexpr std::size_t CharacterSize(std::string_view bytes, std::size_t index) {
  return IsLeadByte(static_cast<std::uint8_t>(bytes[index])) && index + 1 < bytes.size() ? 2 : 1;
}

// 0-based byte index reached by stepping over `count` characters from the boundary `index`; stops
// at the end of the text.
constexpr std::size_t SkipCharacters(std::string_view bytes, std::size_t index,
                                     std::int64_t count) {
  for (; count > 0 && index < bytes.size(); --count) index += CharacterSize(bytes, index);
  return index;
}

// Number of characters of the text, counted from its first byte.
constexpr std::int32_t CountCharacters(std::string_view bytes) {
  std::int32_t characters = 0;
  for (std::size_t index = 0; index < bytes.size(); index += CharacterSize(bytes, index)) {
    ++characters;
  }
  return characters;
}

}  // namespace tavorix
