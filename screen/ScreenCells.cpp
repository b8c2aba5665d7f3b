/*
 * Stores, blanks and reads cells in the screen's buffer. The writing calls work from the cursor on
 * and report each stretch they change; the typed byte also moves the cursor, so it runs as an
 * update with a begin and an end. The reading calls check the screen, the buffer and the position
 * first, and return an empty value when one of them does not hold.
 */
#include <algorithm>

#include "screen/CellStore.h"
#include "screen/ScreenModel.h"
#include "screen/ScreenReports.h"
#include "text/CharacterRule.h"

namespace tavorix {

bool PutScreenByte(TextScreen& screen, std::uint8_t byte) {
  if (!screen.buffer) return false;
  ScreenState& state = screen.state;
  const CellPosition from = BeginUpdate(screen);
  const TextRow& row = screen.buffer->Row(state.cursorRow);
  const std::int32_t column = state.cursorColumn;
  ByteClass byteClass = IsLeadByte(byte) ? ByteClass::Lead : ByteClass::Single;
  // Behind a lead byte the new byte is a trail whatever its value, even one that could be a lead
  // itself. In column 0 there is no cell to the left, so the byte's own class stands.
  if (column > 0 && row.classes[static_cast<std::size_t>(column - 1)] ==
                        static_cast<std::uint8_t>(ByteClass::Lead)) {
    byteClass = ByteClass::Trail;
  }
  StoreCell(screen, column, byte, byteClass, state.attribute);
  // Reported before AdvanceCursor, which may change cursorRow or scroll the stored cell to another
  // row.
  ReportCells(screen, state.cursorRow, column, 1);
  AdvanceCursor(screen, 1);
  EndUpdate(screen, from);
  return true;
}

bool PutScreenByte(platform::WindowHandle window, std::uint8_t byte) {
  TextScreen* screen = FindTextScreen(window);
  return screen != nullptr && PutScreenByte(*screen, byte);
}

bool BlankCells(TextScreen& screen, std::int32_t count) {
  if (!screen.buffer) return false;
  const ScreenState& state = screen.state;
  std::int32_t column = state.cursorColumn;
  // A count of 0 or less blanks nothing and still returns true. On 80 columns, 25 cells from
  // column 70 become 10 on this row and 15 on the next from column 0.
  for (std::int32_t row = state.cursorRow; count > 0 && row < state.rows; ++row, column = 0) {
    const std::int32_t cells = std::min(count, state.columns - column);
    BlankGridCells(state, screen.buffer->Row(row), column, column + cells);
    ReportCells(screen, row, column, cells);
    count -= cells;
  }
  return true;
}

bool BlankCells(platform::WindowHandle window, std::int32_t count) {
  TextScreen* screen = FindTextScreen(window);
  return screen != nullptr && BlankCells(*screen, count);
}

std::string RowText(platform::WindowHandle window, std::int32_t row) {
  const TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr || !screen->buffer || row < 0 || row >= screen->state.rows) return {};
  const TextRow& cells = screen->buffer->Row(row);
  // The length comes from the grid's width, so stored cells to the right of the grid are left out.
  return std::string(reinterpret_cast<const char*>(cells.bytes.data()),
                     static_cast<std::size_t>(screen->state.columns));
}

ScreenCell CellAt(platform::WindowHandle window, std::int32_t column, std::int32_t row) {
  const TextScreen* screen = FindTextScreen(window);
  // The column is checked against the stored row, not the grid, so cells beyond state.columns can
  // be read as well.
  if (screen == nullptr || !screen->buffer || row < 0 || row >= screen->state.rows || column < 0 ||
      column >= kRowCells) {
    return {};
  }
  const TextRow& cells = screen->buffer->Row(row);
  const auto c = static_cast<std::size_t>(column);
  return {cells.bytes[c], cells.colors[c], cells.attributes[c],
          static_cast<ByteClass>(cells.classes[c])};
}

}  // namespace tavorix
