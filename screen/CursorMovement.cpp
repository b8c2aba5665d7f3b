/*
 * Moves the cursor through a grid that the ScrollRegion splits into bands, and keeps output inside
 * its band: running off the region's bottom scrolls the region, while running off the rows above
 * or below it clears that band and starts again at its top. Cells are changed first, where there
 * is a buffer, and reported afterwards, so a listener finds the new content. Placing the cursor
 * runs between BeginUpdate and EndUpdate, which receives the starting position. The overloads that
 * take a window find its text screen and change nothing when there is none.
 */
#include <algorithm>

#include "screen/CellStore.h"
#include "screen/ScreenModel.h"
#include "screen/ScreenReports.h"

namespace tavorix {

namespace {

enum class Region { Above, Inside, Below };

Region RegionOf(const ScreenState& state, std::int32_t row) {
  const ScrollRegion& region = state.scrollRegion;
  if (row < region.first) return Region::Above;
  // A region of zero rows has no Inside: with first 5 and count 0, row 4 is Above and row 5 is
  // already Below.
  if (region.count != 0 && row < region.first + region.count) return Region::Inside;
  return Region::Below;
}

// Rows of the ScrollRegion move up by one; its last row becomes blank.
void ScrollRegionUp(TextScreen& screen) {
  ScreenState& state = screen.state;
  const ScrollRegion& region = state.scrollRegion;
  if (screen.buffer) {
    // Reported before the rotation, while row 0 still holds the text that is leaving. A region
    // that starts lower drops its first row without this report.
    if (region.first == 0) ReportScrolledOff(screen, screen.buffer->Row(0));
    screen.buffer->RotateUp(region.first, region.count);
    BlankGridCells(state, screen.buffer->Row(region.first + region.count - 1), 0, state.columns);
  }
  state.scrolled = true;
  ReportScrollUp(screen);
}

}  // namespace

void AdvanceCursorPastRow(TextScreen& screen) {
  ScreenState& state = screen.state;
  // The band is taken before the row changes, because it decides what happens once the next row
  // lies outside it.
  const Region old = RegionOf(state, state.cursorRow);
  state.cursorColumn = 0;
  state.cursorRow += 1;
  // With 25 rows and a region of first 3 and count 18, going from row 20 to 21 leaves Inside, so
  // the cursor returns to 20 and the region scrolls. From row 2 it clears rows 0 to 2 and goes to
  // 0; from row 24 it clears rows 21 to 24 and goes to 21.
  if (state.cursorRow < state.rows && RegionOf(state, state.cursorRow) == old) return;
  const ScrollRegion region = state.scrollRegion;
  switch (old) {
    case Region::Inside:
      state.cursorRow -= 1;
      ScrollRegionUp(screen);
      break;
    case Region::Above:
      ClearRows(screen, 0, region.first);
      state.cursorRow = 0;
      break;
    case Region::Below:
      ClearRows(screen, region.first + region.count, state.rows - region.first - region.count);
      state.cursorRow = region.first + region.count;
      break;
  }
}

void NewLine(TextScreen& screen) {
  // A step of the full width passes the right edge from any column, even column 0.
  AdvanceCursor(screen, screen.state.columns);
}

void ClearRows(TextScreen& screen, std::int32_t first, std::int32_t count) {
  const ScreenState& state = screen.state;
  const std::int32_t from = std::max(first, 0);
  // The end comes from the unlimited first row, so first -2 with count 5 clears rows 0 to 2, not 0
  // to 4.
  const std::int32_t end = std::min(first + count, state.rows);
  if (from >= end) return;
  if (screen.buffer) {
    for (std::int32_t row = from; row < end; ++row) {
      BlankGridCells(state, screen.buffer->Row(row), 0, state.columns);
    }
  }
  ReportRows(screen, from, end - from);
}

void AdvanceCursor(platform::WindowHandle window, std::int32_t n) {
  if (TextScreen* screen = FindTextScreen(window)) AdvanceCursor(*screen, n);
}

void NewLine(platform::WindowHandle window) {
  if (TextScreen* screen = FindTextScreen(window)) NewLine(*screen);
}

void ClearRows(platform::WindowHandle window, std::int32_t first, std::int32_t count) {
  if (TextScreen* screen = FindTextScreen(window)) ClearRows(*screen, first, count);
}

namespace {

void SetCursor(ScreenState& state, std::int32_t column, std::int32_t row) {
  // std::clamp needs a lower bound no greater than the upper one, so the grid must have at least
  // one column and one row.
  state.cursorColumn = std::clamp(column, 0, state.columns - 1);
  state.cursorRow = std::clamp(row, 0, state.rows - 1);
  // A placed cursor is a new position even where it equals the held lead byte's: the next write
  // no longer completes that character, and the blank cell stays.
  state.pendingLeadByte = {};
}

}  // namespace

void PlaceCursor(TextScreen& screen, std::int32_t column, std::int32_t row) {
  const CellPosition from = BeginUpdate(screen);
  SetCursor(screen.state, column, row);
  EndUpdate(screen, from);
}

ErrorCode ScreenWriteTextThenPlaceCursor(TextScreen& screen, std::string_view text,
                                         CellPosition cursor) {
  // One update spans the write and the placement; calling PlaceCursor here instead would begin a
  // second one inside it.
  const CellPosition from = BeginUpdate(screen);
  const ErrorCode result = WriteRun(screen, text);
  SetCursor(screen.state, cursor.column, cursor.row);
  EndUpdate(screen, from);
  return result;
}

bool PlaceCursor(platform::WindowHandle window, std::int32_t column, std::int32_t row) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) return false;
  PlaceCursor(*screen, column, row);
  return true;
}

}  // namespace tavorix
