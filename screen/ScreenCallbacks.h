// What the text screen reports while it changes, to whoever shows it: cells changed, rows of the
// ScrollRegion moved, an update of the cursor begun and ended. The model calls these and knows
// nothing of who listens; each window's text screen holds its own table. Where the window's record
// is made, the immediate drawing fills in the cells' entries (it draws each change at once, inside
// the same write) and the caret the cursor's. An entry left empty is not called.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/ScreenState.h"

namespace tavorix {

struct TextScreen;

// The cells of rows firstRow to endRow − 1, columns firstColumn to endColumn − 1.
struct CellArea {
  std::int32_t firstRow = 0;
  std::int32_t endRow = 0;
  std::int32_t firstColumn = 0;
  std::int32_t endColumn = 0;
  bool operator==(const CellArea&) const = default;
};

struct CellPosition {
  std::int32_t column = 0;
  std::int32_t row = 0;
  bool operator==(const CellPosition&) const = default;
};

struct ScreenCallbacks {
  // The cells of `area` now hold other bytes or blanks. Reported once per stored run, per row of
  // blanked cells, and once for a block of cleared rows.
  std::function<void(const TextScreen& screen, CellArea area)> damage;
  // The rows of `region` moved up by one row, in one block, and its last row is blank: the
  // listener decides what of the window to move, redraw or invalidate.
  std::function<void(const TextScreen& screen, ScrollRegion region)> scrollUp;
  // The grid's top row is about to scroll off: `bytes` are its cells in the grid, as stored. Its
  // text is gone from the grid after the scroll that follows.
  std::function<void(const TextScreen& screen, std::string_view bytes)> scrolledOff;
  // A write, a cursor placement or a typed byte begins; until moveCursor ends it, the cells
  // change under the cursor's mark, which is taken down meanwhile.
  std::function<void(const TextScreen& screen)> beginUpdate;
  // The update has ended with the cursor at `to`; it stood at `from` when the update began (the
  // same when it did not move). Always the update's last report, so the cursor's mark goes up
  // again at `to`.
  std::function<void(const TextScreen& screen, CellPosition to, CellPosition from)> moveCursor;
  // The window was painted from the cells, over the cursor's mark.
  std::function<void(const TextScreen& screen)> painted;
};

}  // namespace tavorix
