#include "screen/CellStore.h"

#include <algorithm>

namespace tavorix {

void StoreCell(TextScreen& screen, std::int32_t column, std::uint8_t byte, ByteClass byteClass,
               std::int32_t attribute) {
  const ScreenState& state = screen.state;
  TextRow& row = screen.buffer->Row(state.cursorRow);
  const auto c = static_cast<std::size_t>(column);
  row.bytes[c] = byte;
  row.colors[c] = static_cast<std::uint8_t>(state.foreground);
  row.attributes[c] = static_cast<std::uint8_t>(attribute & kAttributeBits);
  row.classes[c] = static_cast<std::uint8_t>(byteClass);
}

void BlankGridCells(const ScreenState& state, TextRow& row, std::int32_t first, std::int32_t end) {
  const auto from = static_cast<std::size_t>(first);
  const auto count = static_cast<std::size_t>(end - first);
  std::fill_n(row.bytes.begin() + from, count, kBlank);
  std::fill_n(row.colors.begin() + from, count, static_cast<std::uint8_t>(state.foreground));
  std::fill_n(row.attributes.begin() + from, count,
              static_cast<std::uint8_t>(state.attribute & kAttributeBits));
  std::fill_n(row.classes.begin() + from, count, static_cast<std::uint8_t>(ByteClass::Single));
}

}  // namespace tavorix
