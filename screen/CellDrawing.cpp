#include "screen/CellDrawing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace tavorix {

namespace {

// Eight bytes at once while eight remain.
bool Blank(const TextRow& cells, std::int32_t first, std::int32_t end) {
  constexpr std::uint64_t kBlanks = 0x0101010101010101 * kBlank;
  const std::uint8_t* bytes = cells.bytes.data();
  std::int32_t i = first;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + i, sizeof eight);
    if (eight != kBlanks) return false;
  }
  return std::all_of(bytes + i, bytes + end, [](std::uint8_t byte) { return byte == kBlank; });
}

bool TrailOfPair(const TextRow& cells, std::int32_t column) {
  return column > 0 && cells.classes[column] == static_cast<std::uint8_t>(ByteClass::Trail) &&
         cells.classes[column - 1] == static_cast<std::uint8_t>(ByteClass::Lead);
}

// The first cell from `from` on (before `end`) whose colour number or attribute is not that of
// cell `start`; `end` when there is none. Eight cells are compared at once while eight remain: a
// run of text is usually all one colour.
std::int32_t SameLookUntil(const TextRow& cells, std::int32_t start, std::int32_t from,
                           std::int32_t end) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t color = kEachByte * cells.colors[static_cast<std::size_t>(start)];
  const std::uint64_t attribute = kEachByte * cells.attributes[static_cast<std::size_t>(start)];
  std::int32_t i = from;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t colors = 0;
    std::uint64_t attributes = 0;
    std::memcpy(&colors, cells.colors.data() + i, sizeof colors);
    std::memcpy(&attributes, cells.attributes.data() + i, sizeof attributes);
    const std::uint64_t differ = (colors ^ color) | (attributes ^ attribute);
    if (differ == 0) continue;
    // The differing byte that lies first in memory.
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                               : std::countl_zero(differ);
    return i + bit / 8;
  }
  while (i < end && cells.colors[static_cast<std::size_t>(i)] == (color & 0xFF) &&
         cells.attributes[static_cast<std::size_t>(i)] == (attribute & 0xFF)) {
    ++i;
  }
  return i;
}

}  // namespace

CellSpan WholeCharacters(const TextScreen& screen, std::int32_t row, std::int32_t first,
                         std::int32_t end) {
  CellSpan span{std::max(first, 0), std::min(end, screen.state.columns)};
  if (!screen.buffer || row < 0 || row >= screen.buffer->RowCount() || span.first >= span.end) {
    return span;
  }
  const TextRow& cells = screen.buffer->Row(row);
  if (TrailOfPair(cells, span.first)) --span.first;
  if (span.end < screen.state.columns && TrailOfPair(cells, span.end)) ++span.end;
  return span;
}

void DrawCellRuns(const TextScreen& screen, platform::Canvas canvas, platform::Point gridOrigin,
                  std::int32_t row, std::int32_t first, std::int32_t end) {
  DrawWholeCellRuns(screen, canvas, gridOrigin, row, WholeCharacters(screen, row, first, end));
}

void DrawWholeCellRuns(const TextScreen& screen, platform::Canvas canvas,
                       platform::Point gridOrigin, std::int32_t row, CellSpan span) {
  const ScreenState& state = screen.state;
  if (!screen.buffer || row < 0 || row >= screen.buffer->RowCount()) {
    return;
  }
  const TextRow& cells = screen.buffer->Row(row);
  const std::int32_t first = span.first;
  const std::int32_t end = span.end;
  platform::Platform& platform = platform::ThePlatform();
  const std::string_view bytes(reinterpret_cast<const char*>(cells.bytes.data()), kRowCells);
  const std::int32_t y = gridOrigin.y + row * state.cellSize.height;
  for (std::int32_t start = first; start < end;) {
    // The run goes on over cells of the same look, and over the second byte of a pair whatever
    // its look.
    std::int32_t stop = SameLookUntil(cells, start, start + 1, end);
    while (stop < end && TrailOfPair(cells, stop))
      stop = SameLookUntil(cells, start, stop + 1, end);
    const CellLook look = CellColors(cells.colors[start], cells.attributes[start]);
    const platform::Rgb palette =
        state.foregroundPalette[static_cast<std::size_t>(look.index & 15)];
    if (look.reversed || !Blank(cells, start, stop)) {
      const platform::Rgb glyph =
          look.reversed ? state.backgroundPalette[static_cast<std::size_t>(state.background & 15)]
                        : palette;
      platform.Drawing().DrawText(
          canvas, screen.font, {gridOrigin.x + start * state.cellSize.width, y},
          bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(stop - start)),
          glyph, palette, look.reversed);
    }
    start = stop;
  }
}

}  // namespace tavorix
