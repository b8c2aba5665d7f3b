// The model's side of the screen callbacks: each change of the cells and each update of the
// cursor reported to the table of the window's text screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/TextScreen.h"

namespace tavorix {

// `count` cells of `row` from `column` on changed.
inline void ReportCells(const TextScreen& screen, std::int32_t row, std::int32_t column,
                        std::int32_t count) {
  if (screen.callbacks.damage)
    screen.callbacks.damage(screen, {row, row + 1, column, column + count});
}

// Whole rows first to first + count − 1 changed.
inline void ReportRows(const TextScreen& screen, std::int32_t first, std::int32_t count) {
  if (screen.callbacks.damage) {
    screen.callbacks.damage(screen, {first, first + count, 0, screen.state.columns});
  }
}

// The top row of the grid, about to scroll off.
inline void ReportScrolledOff(const TextScreen& screen, const TextRow& row) {
  if (screen.callbacks.scrolledOff) {
    screen.callbacks.scrolledOff(screen,
                                 std::string_view(reinterpret_cast<const char*>(row.bytes.data()),
                                                  static_cast<std::size_t>(screen.state.columns)));
  }
}

inline void ReportScrollUp(const TextScreen& screen) {
  if (screen.callbacks.scrollUp) screen.callbacks.scrollUp(screen, screen.state.scrollRegion);
}

inline CellPosition CursorOf(const ScreenState& state) {
  return {state.cursorColumn, state.cursorRow};
}

// Begins an update of the cells under the cursor; gives the cursor it began at.
inline CellPosition BeginUpdate(const TextScreen& screen) {
  if (screen.callbacks.beginUpdate) screen.callbacks.beginUpdate(screen);
  return CursorOf(screen.state);
}

// Ends the update begun with the cursor at `from`.
inline void EndUpdate(const TextScreen& screen, CellPosition from) {
  if (screen.callbacks.moveCursor)
    screen.callbacks.moveCursor(screen, CursorOf(screen.state), from);
}

}  // namespace tavorix
