#include "screen/CellDrawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavorix {

namespace {

// Eight bytes at once while eight remain, after the first byte alone: a run of text mostly begins
// with one that is not blank.
bool Blank(const TextRow& cells, std::int32_t first, std::int32_t end) {
  constexpr std::uint64_t kBlanks = 0x0101010101010101 * kBlank;
  const std::uint8_t* bytes = cells.bytes.data();
  if (first < end && bytes[first] != kBlank) return false;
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

// Whether cells `first` to `end` − 1 (`first` < `end`) all have the colour number and attribute
// of cell `first`. Eight cells in one comparison, read from the row, whose later planes lie behind
// its colours and attributes, so that a load of eight stays within the row; of the last eight,
// the cells past `end` are left out.
bool OneLook(const TextRow& cells, std::int32_t first, std::int32_t end) {
  static_assert(offsetof(TextRow, attributes) + kRowCells + 8 <= sizeof(TextRow));
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t color = kEachByte * cells.colors[static_cast<std::size_t>(first)];
  const std::uint64_t attribute = kEachByte * cells.attributes[static_cast<std::size_t>(first)];
  const auto* row = reinterpret_cast<const std::uint8_t*>(&cells);
  const auto differ = [&](std::int32_t at) {
    std::uint64_t colors = 0;
    std::uint64_t attributes = 0;
    std::memcpy(&colors, row + offsetof(TextRow, colors) + at, sizeof colors);
    std::memcpy(&attributes, row + offsetof(TextRow, attributes) + at, sizeof attributes);
    return (colors ^ color) | (attributes ^ attribute);
  };
  std::int32_t i = first;
  for (; end - i > 8; i += 8) {
    if (differ(i) != 0) return false;
  }
  // The bytes of the last `end` − i cells, the first in memory.
  const unsigned rest = 64 - 8 * static_cast<unsigned>(end - i);
  const std::uint64_t last = differ(i);
  return (std::endian::native == std::endian::little ? last << rest : last >> rest) == 0;
}

// Widens a span of `cells` (not empty) so that it cuts no double-byte character at either end.
inline void WidenToWholeCharacters(const TextRow& cells, std::int32_t columns, CellSpan& span) {
  if (TrailOfPair(cells, span.first)) --span.first;
  if (span.end < columns && TrailOfPair(cells, span.end)) ++span.end;
}

// WholeCharacters, for the callers in this file.
inline CellSpan WholeSpan(const TextScreen& screen, std::int32_t row, std::int32_t first,
                          std::int32_t end) {
  CellSpan span{std::max(first, 0), std::min(end, screen.state.columns)};
  if (!screen.buffer || row < 0 || row >= screen.buffer->RowCount() || span.first >= span.end) {
    return span;
  }
  WidenToWholeCharacters(screen.buffer->Row(row), screen.state.columns, span);
  return span;
}

}  // namespace

CellSpan WholeCharacters(const TextScreen& screen, std::int32_t row, std::int32_t first,
                         std::int32_t end) {
  return WholeSpan(screen, row, first, end);
}

void DrawCellRuns(const TextScreen& screen, platform::Canvas canvas, platform::Point gridOrigin,
                  std::int32_t row, std::int32_t first, std::int32_t end) {
  DrawWholeCellRuns(screen, canvas, gridOrigin, row, WholeSpan(screen, row, first, end));
}

platform::Underlay CellsUnderlay(const TextScreen& screen, platform::Point gridOrigin,
                                 std::int32_t column, std::int32_t row, std::int32_t columns,
                                 std::int32_t rows) {
  const CellSize& cell = screen.state.cellSize;
  return {
      {gridOrigin.x + column * cell.width, gridOrigin.y + row * cell.height,
       gridOrigin.x + (column + columns) * cell.width, gridOrigin.y + (row + rows) * cell.height},
      screen.surface,
      {column * cell.width, row * cell.height},
      screen.backgroundBrush};
}

namespace {

// A run's colours in `look`: the glyph in its palette colour over nothing, or reversed, in the
// background colour over its palette colour.
void SetRunColors(const ScreenState& state, CellLook look, platform::TextRun& run) {
  run.fill = state.foregroundPalette[static_cast<std::size_t>(look.index & 15)];
  run.glyph = look.reversed
                  ? state.backgroundPalette[static_cast<std::size_t>(state.background & 15)]
                  : run.fill;
  run.opaque = look.reversed;
}

// The run of cells from `start` on (before `end`) that has the look of its first cell, and the
// second byte of a pair whatever its look; false when it is not drawn: blank cells drawn
// transparent.
bool NextRun(const TextScreen& screen, const TextRow& cells, platform::Point gridOrigin,
             std::int32_t start, std::int32_t end, platform::TextRun& run) {
  const ScreenState& state = screen.state;
  std::int32_t stop = SameLookUntil(cells, start, start + 1, end);
  while (stop < end && TrailOfPair(cells, stop)) stop = SameLookUntil(cells, start, stop + 1, end);
  const CellLook look = CellColors(cells.colors[start], cells.attributes[start]);
  run.x = gridOrigin.x + start * state.cellSize.width;
  run.first = static_cast<std::uint16_t>(start);
  run.count = static_cast<std::uint16_t>(stop - start);
  if (!look.reversed && Blank(cells, start, stop)) return false;
  SetRunColors(state, look, run);
  return true;
}

// Draws the runs of the cells `span` (not empty) of a grid row, `cells`, as `drawn` says (its
// canvas, font, underlay, y and bytes set).
void DrawRuns(const TextScreen& screen, platform::TextRowDrawing& drawn, const TextRow& cells,
              platform::Point gridOrigin, CellSpan span) {
  platform::PixelDrawing& drawing = platform::ThePlatform().Drawing();
  platform::TextRun run;
  const bool shown = NextRun(screen, cells, gridOrigin, span.first, span.end, run);
  // The runs go to the drawing in batches: a few slots are cheaper to make than one for every
  // cell. The underlay goes with the first batch.
  std::array<platform::TextRun, 8> runs;
  std::size_t count = 0;
  if (shown) runs[count++] = run;
  for (std::int32_t start = span.first + run.count; start < span.end; start += run.count) {
    if (!NextRun(screen, cells, gridOrigin, start, span.end, run)) continue;
    if (count == runs.size()) {
      drawn.runs = {runs.data(), count};
      drawing.DrawTextRow(drawn);
      drawn.underlay = nullptr;
      count = 0;
    }
    runs[count++] = run;
  }
  drawn.runs = {runs.data(), count};
  if (count != 0 || drawn.underlay != nullptr) drawing.DrawTextRow(drawn);
}

std::string_view RowBytes(const TextRow& cells) {
  return {reinterpret_cast<const char*>(cells.bytes.data()), kRowCells};
}

}  // namespace

void DrawWholeCellRuns(const TextScreen& screen, platform::Canvas canvas,
                       platform::Point gridOrigin, std::int32_t row, CellSpan span,
                       const platform::Underlay* underlay) {
  platform::TextRowDrawing drawn{canvas, screen.font, underlay, 0, {}, {}};
  if (!screen.buffer || row < 0 || row >= screen.buffer->RowCount() || span.first >= span.end) {
    if (underlay != nullptr) platform::ThePlatform().Drawing().DrawTextRow(drawn);
    return;
  }
  const TextRow& cells = screen.buffer->Row(row);
  drawn.y = gridOrigin.y + row * screen.state.cellSize.height;
  drawn.bytes = RowBytes(cells);
  if (!OneLook(cells, span.first, span.end)) {
    DrawRuns(screen, drawn, cells, gridOrigin, span);
    return;
  }
  // One look over the span, as most rows are (a blank row painted among them): one run, or for
  // blanks drawn transparent none, without the runs' search for changes of look.
  const auto at = static_cast<std::size_t>(span.first);
  const CellLook look = CellColors(cells.colors[at], cells.attributes[at]);
  platform::TextRun run;
  if (look.reversed || !Blank(cells, span.first, span.end)) {
    run.x = gridOrigin.x + span.first * screen.state.cellSize.width;
    run.first = static_cast<std::uint16_t>(span.first);
    run.count = static_cast<std::uint16_t>(span.end - span.first);
    SetRunColors(screen.state, look, run);
    drawn.runs = {&run, 1};
  } else if (underlay == nullptr) {
    return;
  }
  platform::ThePlatform().Drawing().DrawTextRow(drawn);
}

void DrawRestoredCellRuns(const TextScreen& screen, platform::Canvas canvas,
                          platform::Point gridOrigin, std::int32_t row, std::int32_t first,
                          std::int32_t end) {
  const ScreenState& state = screen.state;
  // As WholeCharacters widens them, the row looked up once for the widening and the runs.
  CellSpan span{std::max(first, 0), std::min(end, state.columns)};
  const TextRow* cells = screen.buffer && row >= 0 && row < screen.buffer->RowCount()
                             ? &screen.buffer->Row(row)
                             : nullptr;
  platform::PixelDrawing& drawing = platform::ThePlatform().Drawing();
  if (cells == nullptr || span.first >= span.end) [[unlikely]] {
    const platform::Underlay underlay =
        CellsUnderlay(screen, gridOrigin, span.first, row, span.end - span.first, 1);
    drawing.DrawTextRow({canvas, screen.font, &underlay, 0, {}, {}});
    return;
  }
  WidenToWholeCharacters(*cells, state.columns, span);
  const platform::Underlay underlay =
      CellsUnderlay(screen, gridOrigin, span.first, row, span.end - span.first, 1);
  const std::int32_t y = gridOrigin.y + row * state.cellSize.height;
  // A write leaves its cells in one look: checked eight cells at a time, which is quicker than
  // the runs' search for a change of look that DrawRuns makes when the look changes.
  if (!OneLook(*cells, span.first, span.end)) [[unlikely]] {
    platform::TextRowDrawing text{canvas, screen.font, &underlay, y, RowBytes(*cells), {}};
    DrawRuns(screen, text, *cells, gridOrigin, span);
    return;
  }
  const auto at = static_cast<std::size_t>(span.first);
  const CellLook look = CellColors(cells->colors[at], cells->attributes[at]);
  if (!look.reversed && cells->bytes[at] == kBlank && Blank(*cells, span.first, span.end)) {
    drawing.DrawTextRow({canvas, screen.font, &underlay, y, RowBytes(*cells), {}});
    return;
  }
  platform::TextRun run;
  run.x = gridOrigin.x + span.first * state.cellSize.width;
  run.first = static_cast<std::uint16_t>(span.first);
  run.count = static_cast<std::uint16_t>(span.end - span.first);
  SetRunColors(state, look, run);
  drawing.DrawTextRow({canvas, screen.font, &underlay, y, RowBytes(*cells), {&run, 1}});
}

}  // namespace tavorix
