// A grid of cells with the drawing operations of the window system on top of the grid's own
// fills, copies and moves: text runs of code page 932 bytes and filled rectangles. Windows,
// surfaces and boxes are canvases.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/Grid.h"
#include "platform/Platform.h"
#include "platform/terminal/Cell.h"

namespace tavorix::platform::terminal {

// A blank cell in `fill`.
constexpr Cell BlankCell(Rgb fill) {
  return Cell{kBlankCode, CellPart::Single, fill, fill};
}

class CellCanvas : public Grid<Cell> {
 public:
  CellCanvas() = default;
  CellCanvas(Size size, Rgb fill) : Grid(size, BlankCell(fill)) {}

  // New size; the cells that stay inside keep their contents, new ones are blank in `fill`.
  void Resize(Size size, Rgb fill) { Grid::Resize(size, BlankCell(fill)); }
  // Draws the bytes from `at` on, one cell per byte, clipped to the canvas. Opaque text fills its
  // cells with `fill`; transparent text keeps their fill and follows the one rule for blanks
  // (platform/TransparentText.h). Returns the width of the whole text.
  std::int32_t DrawText(Point at, std::string_view bytes, Rgb glyph, Rgb fill, bool opaque);
  void Fill(Rect area, Rgb color) { Grid::Fill(area, BlankCell(color)); }
  // Blanks every half of a double-byte character whose other half is missing (cut by a copy, an
  // overdraw or the edge), so that the terminal never shows half a character; in the rows from
  // `top` to before `bottom`, or in all.
  void SettleHalves(std::int32_t top = 0, std::int32_t bottom = INT32_MAX);
};

}  // namespace tavorix::platform::terminal
