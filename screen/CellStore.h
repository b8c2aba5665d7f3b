// Putting bytes and blanks into the cells of a TextBuffer, with the colour number and attribute
// in force.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screen/TextScreen.h"

namespace tavorix {

// Stores `count` cells from `to` on, the bytes that `source` gives from cell i on: Eight(i),
// Four(i) or One(i). The cells of a run are a few bytes: eight at a time, the last eight (or four)
// overlapping the ones before, cost less than a call to fill or copy them, and fewer than four go
// one by one (a loop would be a call).
template <typename Source>
inline void StoreCells(std::uint8_t* to, std::size_t count, const Source& source) {
  if (count >= 8) {
    for (std::size_t i = 0; i + 8 < count; i += 8) {
      const std::uint64_t eight = source.Eight(i);
      std::memcpy(to + i, &eight, 8);
    }
    const std::uint64_t last = source.Eight(count - 8);
    std::memcpy(to + count - 8, &last, 8);
  } else if (count >= 4) {
    const std::uint32_t first = source.Four(0);
    const std::uint32_t last = source.Four(count - 4);
    std::memcpy(to, &first, 4);
    std::memcpy(to + count - 4, &last, 4);
  } else {
    if (count > 0) to[0] = source.One(0);
    if (count > 1) to[1] = source.One(1);
    if (count > 2) to[2] = source.One(2);
  }
}

// `count` cells from `to` on become `value`.
inline void FillCells(std::uint8_t* to, std::uint8_t value, std::size_t count) {
  struct Same {
    std::uint64_t eight;
    std::uint64_t Eight(std::size_t) const { return eight; }
    std::uint32_t Four(std::size_t) const { return static_cast<std::uint32_t>(eight); }
    std::uint8_t One(std::size_t) const { return static_cast<std::uint8_t>(eight); }
  };
  StoreCells(to, count, Same{0x0101010101010101ULL * value});
}

// Stores one cell of the cursor's row with the current colour number and `attribute`'s low byte.
// Inline: a typed byte is stored with it.
inline void StoreCell(TextScreen& screen, std::int32_t column, std::uint8_t byte,
                      ByteClass byteClass, std::int32_t attribute) {
  const ScreenState& state = screen.state;
  TextRow& row = screen.buffer->Row(state.cursorRow);
  const auto c = static_cast<std::size_t>(column);
  row.bytes[c] = byte;
  row.colors[c] = static_cast<std::uint8_t>(state.foreground);
  row.attributes[c] = static_cast<std::uint8_t>(attribute & kAttributeBits);
  row.classes[c] = static_cast<std::uint8_t>(byteClass);
}
// Cells first to end − 1 of the row become blanks in the current colour number and attribute.
void BlankGridCells(const ScreenState& state, TextRow& row, std::int32_t first, std::int32_t end);

}  // namespace tavorix
