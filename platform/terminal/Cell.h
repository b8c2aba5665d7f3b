// The cell: the pixel of the terminal backend. Window canvases, surfaces, boxes and the picture of
// what the terminal shows are all arrays of cells.
#pragma once

#include <cstdint>

#include "platform/Cp932.h"
#include "platform/Platform.h"

namespace tavorix::platform::terminal {

// A single-byte character takes one cell; a double-byte one takes two, the left half holding it.
enum class CellPart : std::uint8_t { Single, Left, Right };

struct Cell {
  std::uint16_t code = 0x20;  // a single byte, or lead byte << 8 | trail byte
  CellPart part = CellPart::Single;
  Rgb glyph;
  Rgb fill;

  bool IsBlank() const { return part == CellPart::Single && code == kBlankCode; }
  bool operator==(const Cell&) const = default;
};

}  // namespace tavorix::platform::terminal
