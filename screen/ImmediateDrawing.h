// Showing a change of the text screen in its window at once, while a statement runs: the cells'
// area is restored from the DrawingSurface and the cells are drawn over it as painting would.
// Nothing is drawn while the window is minimised.
#pragma once

#include <cstdint>

#include "screen/TextScreen.h"

namespace tavorix {

// Shows `count` cells of `row` from `column` on.
void ShowCells(const TextScreen& screen, std::int32_t row, std::int32_t column, std::int32_t count);
// Shows whole rows first to first + count − 1.
void ShowRows(const TextScreen& screen, std::int32_t first, std::int32_t count);
// Shows the rows of the ScrollRegion moved up by one row and its new last row, and has the window
// paint what was waiting to be painted, before the write goes on.
void ShowScrollUp(const TextScreen& screen);

}  // namespace tavorix
