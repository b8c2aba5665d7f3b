// Drawing cells of the text screen: each row as runs of equal colour number and attribute, the
// row's runs in one drawing call, so painting, immediate drawing and the picture copy show the
// same.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "screen/TextScreen.h"

namespace tavorix {

struct CellSpan {
  std::int32_t first = 0;
  std::int32_t end = 0;
};

// Cells `first` to `end` − 1 of `row`, limited to the grid and widened so that no double-byte
// character is cut at either end.
CellSpan WholeCharacters(const TextScreen& screen, std::int32_t row, std::int32_t first,
                         std::int32_t end);

// Draws the cells `first` to `end` − 1 of `row` into `canvas`, the cell in column c at
// gridOrigin + (c × cell width, row × cell height). A double-byte character cut by either end is
// drawn whole. Normal runs are drawn transparent (blank ones not at all), reversed runs opaque.
void DrawCellRuns(const TextScreen& screen, platform::Canvas canvas, platform::Point gridOrigin,
                  std::int32_t row, std::int32_t first, std::int32_t end);

// As DrawCellRuns, for cells `span` of `row` that WholeCharacters gave: no character is cut. The
// underlay, when given, is put down first in the same drawing call.
void DrawWholeCellRuns(const TextScreen& screen, platform::Canvas canvas,
                       platform::Point gridOrigin, std::int32_t row, CellSpan span,
                       const platform::Underlay* underlay = nullptr);

// What a block of cells shows before its text is drawn again: the DrawingSurface, or without one
// the background brush, so that no glyph drawn there before shows through.
platform::Underlay CellsUnderlay(const TextScreen& screen, platform::Point gridOrigin,
                                 std::int32_t column, std::int32_t row, std::int32_t columns,
                                 std::int32_t rows);

// Restores cells `first` to `end` − 1 of `row` (widened as WholeCharacters widens them) and draws
// them over it, in one drawing call (a few for more than eight runs of looks).
void DrawRestoredCellRuns(const TextScreen& screen, platform::Canvas canvas,
                          platform::Point gridOrigin, std::int32_t row, std::int32_t first,
                          std::int32_t end);

// The pixel of the window's client area where cell 0,0 of the grid is, by the view origin.
inline platform::Point WindowGridOrigin(const ScreenState& state) {
  return {-state.viewOrigin.column * state.cellSize.width,
          -state.viewOrigin.row * state.cellSize.height};
}

}  // namespace tavorix
