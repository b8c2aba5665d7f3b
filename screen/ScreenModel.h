// The operations of the text screen model: writing bytes, moving the cursor, wrapping at the right
// edge without splitting a double-byte character, and scrolling. Each operation that changes cells
// or moves the cursor reports the change to the screen's callbacks (screen/ScreenCallbacks.h) as
// it makes it, so the window shows it before the operation returns. Each takes the window, whose
// text screen it finds, or the text screen itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Fault.h"
#include "platform/Platform.h"
#include "screen/TextScreen.h"

namespace tavorix {

inline constexpr ErrorCode kScreenFailure = 27;

// Writes the bytes at the cursor; carriage return and line feed are the only control bytes.
// 0 on success, or 27: no screen state, or no TextBuffer for a byte other than 13 and 10. What
// was written before a failure stays.
ErrorCode ScreenWrite(platform::WindowHandle window, std::string_view bytes);
// Column 0 of the next row, scrolling as AdvanceCursor does.
void NewLine(platform::WindowHandle window);
// Moves the cursor n ≥ 1 columns right; past the right edge to column 0 of the next row, and past
// the end of the cursor's part of the ScrollRegion scrolls or clears by that part.
void AdvanceCursor(platform::WindowHandle window, std::int32_t n);
// Rows first to first + count − 1 become blank in the current colour number and attribute.
void ClearRows(platform::WindowHandle window, std::int32_t first, std::int32_t count);
// Sets the cursor, limited to the grid. False when the state cannot be read.
bool PlaceCursor(platform::WindowHandle window, std::int32_t column, std::int32_t row);
// Stores one typed byte at the cursor (a trail byte when the cell to its left holds a lead byte)
// and advances the cursor by one. False without state or TextBuffer.
bool PutScreenByte(platform::WindowHandle window, std::uint8_t byte);
// Blanks n cells from the cursor on, continuing on the following rows, up to the end of the grid;
// the cursor does not move and nothing scrolls. False without state or TextBuffer.
bool BlankCells(platform::WindowHandle window, std::int32_t count);
// The bytes of the row's grid cells as stored; empty without a TextBuffer or outside the grid.
std::string RowText(platform::WindowHandle window, std::int32_t row);
// One cell as stored; a zero cell without a TextBuffer or outside the row's 132 cells.
ScreenCell CellAt(platform::WindowHandle window, std::int32_t column, std::int32_t row);

// The cursor column that writing `bytes` from `column` reaches on a grid `width` columns wide,
// wrapping as ScreenWrite does (a held-back lead byte aside).
std::int32_t ColumnAfterWriting(std::string_view bytes, std::int32_t column, std::int32_t width);

ErrorCode ScreenWrite(TextScreen& screen, std::string_view bytes);
// ScreenWrite of a carriage return and a line feed, without the search for them.
void ScreenWriteLineBreak(TextScreen& screen);
// ScreenWrite for bytes that hold neither 13 nor 10 (typed text), without the search for them.
ErrorCode ScreenWriteText(TextScreen& screen, std::string_view text);
// ScreenWriteText, then the cursor placed at `cursor` as PlaceCursor does, in one update: the
// cursor's mark goes up once, at `cursor`. The cursor is placed also when the write fails.
ErrorCode ScreenWriteTextThenPlaceCursor(TextScreen& screen, std::string_view text,
                                         CellPosition cursor);
void PlaceCursor(TextScreen& screen, std::int32_t column, std::int32_t row);
bool PutScreenByte(TextScreen& screen, std::uint8_t byte);
bool BlankCells(TextScreen& screen, std::int32_t count);

// The steps of ScreenWrite, on the window's text screen.
// Writes a run of bytes that holds neither 13 nor 10, completing a held-back lead byte first.
ErrorCode WriteRun(TextScreen& screen, std::string_view run);
// Stores bytes at the cursor, classed by the character rule from the first; a lead byte without
// its trail becomes a blank, and the result tells that it did. The cursor does not move.
bool StoreBytes(TextScreen& screen, std::string_view bytes);
// AdvanceCursor once the cursor leaves its row: column 0 of the next row, scrolling or clearing.
void AdvanceCursorPastRow(TextScreen& screen);
// Inline: every write advances the cursor, mostly within its row, where the ScrollRegion does not
// matter.
inline void AdvanceCursor(TextScreen& screen, std::int32_t n) {
  ScreenState& state = screen.state;
  if (state.cursorColumn + n < state.columns) {
    state.cursorColumn += n;
    return;
  }
  AdvanceCursorPastRow(screen);
}
void NewLine(TextScreen& screen);
void ClearRows(TextScreen& screen, std::int32_t first, std::int32_t count);

}  // namespace tavorix
