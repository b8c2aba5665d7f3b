// Putting bytes and blanks into the cells of a TextBuffer, with the colour number and attribute
// in force.
#pragma once

#include <cstdint>

#include "screen/TextScreen.h"

namespace tavorix {

// Stores one cell of the cursor's row with the current colour number and `attribute`'s low byte.
void StoreCell(TextScreen& screen, std::int32_t column, std::uint8_t byte, ByteClass byteClass,
               std::int32_t attribute);
// Cells first to end − 1 of the row become blanks in the current colour number and attribute.
void BlankGridCells(const ScreenState& state, TextRow& row, std::int32_t first, std::int32_t end);

}  // namespace tavorix
