#include "screen/CellStore.h"

#include <cstring>

namespace tavorix {

void BlankGridCells(const ScreenState& state, TextRow& row, std::int32_t first, std::int32_t end) {
  const auto from = static_cast<std::size_t>(first);
  const auto count = static_cast<std::size_t>(end - first);
  const auto color = static_cast<std::uint8_t>(state.foreground);
  const auto attribute = static_cast<std::uint8_t>(state.attribute & kAttributeBits);
  const auto single = static_cast<std::uint8_t>(ByteClass::Single);
  if (count > 16) {
    // Whole rows, in one fill of each plane.
    std::memset(row.bytes.data() + from, kBlank, count);
    std::memset(row.colors.data() + from, color, count);
    std::memset(row.attributes.data() + from, attribute, count);
    std::memset(row.classes.data() + from, single, count);
    return;
  }
  // A few cells, the blanks behind a shortened line, without the calls of a fill.
  FillCells(row.bytes.data() + from, kBlank, count);
  FillCells(row.colors.data() + from, color, count);
  FillCells(row.attributes.data() + from, attribute, count);
  FillCells(row.classes.data() + from, single, count);
}

}  // namespace tavorix
