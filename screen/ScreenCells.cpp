#include <algorithm>

#include "screen/CaretHooks.h"
#include "screen/CellStore.h"
#include "screen/ImmediateDrawing.h"
#include "screen/ScreenModel.h"
#include "text/CharacterRule.h"

namespace tavorix {

bool PutScreenByte(platform::WindowHandle window, std::uint8_t byte) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr || !screen->buffer) return false;
  ScreenState& state = screen->state;
  RefreshScreenCaret(window, false);
  const TextRow& row = screen->buffer->rows[static_cast<std::size_t>(state.cursorRow)];
  const std::int32_t column = state.cursorColumn;
  ByteClass byteClass = IsLeadByte(byte) ? ByteClass::Lead : ByteClass::Single;
  if (column > 0 && row.classes[static_cast<std::size_t>(column - 1)] ==
                        static_cast<std::uint8_t>(ByteClass::Lead)) {
    byteClass = ByteClass::Trail;
  }
  StoreCell(*screen, column, byte, byteClass, state.attribute);
  ShowCells(*screen, state.cursorRow, column, 1);
  AdvanceCursor(*screen, 1);
  RefreshScreenCaret(window, true);
  return true;
}

bool BlankCells(platform::WindowHandle window, std::int32_t count) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr || !screen->buffer) return false;
  const ScreenState& state = screen->state;
  std::int32_t column = state.cursorColumn;
  for (std::int32_t row = state.cursorRow; count > 0 && row < state.rows; ++row, column = 0) {
    const std::int32_t cells = std::min(count, state.columns - column);
    BlankGridCells(state, screen->buffer->rows[static_cast<std::size_t>(row)], column,
                   column + cells);
    ShowCells(*screen, row, column, cells);
    count -= cells;
  }
  return true;
}

std::string RowText(platform::WindowHandle window, std::int32_t row) {
  const TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr || !screen->buffer || row < 0 || row >= screen->state.rows) return {};
  const TextRow& cells = screen->buffer->rows[static_cast<std::size_t>(row)];
  return std::string(reinterpret_cast<const char*>(cells.bytes.data()),
                     static_cast<std::size_t>(screen->state.columns));
}

ScreenCell CellAt(platform::WindowHandle window, std::int32_t column, std::int32_t row) {
  const TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr || !screen->buffer || row < 0 || row >= screen->state.rows || column < 0 ||
      column >= kRowCells) {
    return {};
  }
  const TextRow& cells = screen->buffer->rows[static_cast<std::size_t>(row)];
  const auto c = static_cast<std::size_t>(column);
  return {cells.bytes[c], cells.colors[c], cells.attributes[c],
          static_cast<ByteClass>(cells.classes[c])};
}

}  // namespace tavorix
