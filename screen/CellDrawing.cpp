#include "screen/CellDrawing.h"

#include <algorithm>
#include <string_view>

namespace tavorix {

namespace {

bool Blank(const TextRow& cells, std::int32_t first, std::int32_t end) {
  return std::all_of(cells.bytes.begin() + first, cells.bytes.begin() + end,
                     [](std::uint8_t byte) { return byte == kBlank; });
}

bool TrailOfPair(const TextRow& cells, std::int32_t column) {
  return column > 0 && cells.classes[column] == static_cast<std::uint8_t>(ByteClass::Trail) &&
         cells.classes[column - 1] == static_cast<std::uint8_t>(ByteClass::Lead);
}

}  // namespace

CellSpan WholeCharacters(const TextScreen& screen, std::int32_t row, std::int32_t first,
                         std::int32_t end) {
  CellSpan span{std::max(first, 0), std::min(end, screen.state.columns)};
  if (!screen.buffer || row < 0 || row >= static_cast<std::int32_t>(screen.buffer->rows.size()) ||
      span.first >= span.end) {
    return span;
  }
  const TextRow& cells = screen.buffer->rows[static_cast<std::size_t>(row)];
  if (TrailOfPair(cells, span.first)) --span.first;
  if (span.end < screen.state.columns && TrailOfPair(cells, span.end)) ++span.end;
  return span;
}

platform::Point WindowGridOrigin(const ScreenState& state) {
  return {-state.viewOrigin.column * state.cellSize.width,
          -state.viewOrigin.row * state.cellSize.height};
}

void DrawCellRuns(const TextScreen& screen, platform::Canvas canvas, platform::Point gridOrigin,
                  std::int32_t row, std::int32_t first, std::int32_t end) {
  const ScreenState& state = screen.state;
  if (!screen.buffer || row < 0 || row >= static_cast<std::int32_t>(screen.buffer->rows.size())) {
    return;
  }
  const TextRow& cells = screen.buffer->rows[static_cast<std::size_t>(row)];
  const CellSpan span = WholeCharacters(screen, row, first, end);
  first = span.first;
  end = span.end;
  platform::Platform& platform = platform::ThePlatform();
  const std::string_view bytes(reinterpret_cast<const char*>(cells.bytes.data()), kRowCells);
  const std::int32_t y = gridOrigin.y + row * state.cellSize.height;
  for (std::int32_t start = first; start < end;) {
    std::int32_t stop = start + 1;
    while (stop < end && ((cells.colors[stop] == cells.colors[start] &&
                           cells.attributes[stop] == cells.attributes[start]) ||
                          TrailOfPair(cells, stop))) {
      ++stop;
    }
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
