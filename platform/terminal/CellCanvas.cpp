/*
 * Draws code page 932 text into a grid of cells and blanks the double-byte characters that were
 * cut. Drawing clips each half on its own, so it can leave a lone half at an edge or beside an
 * overdrawn cell; the settling pass has to run afterwards to turn such halves into blanks.
 */
#include "platform/terminal/CellCanvas.h"

#include <algorithm>

#include "platform/TransparentText.h"

namespace tavorix::platform::terminal {

std::int32_t CellCanvas::DrawText(Point at, std::string_view bytes, Rgb glyph, Rgb fill,
                                  bool opaque) {
  const auto put = [&](std::int32_t x, std::uint16_t code, CellPart part) {
    if (!Contains(x, at.y)) return;
    Cell& cell = At(x, at.y);
    cell.code = code;
    cell.part = part;
    cell.glyph = glyph;
    if (opaque) cell.fill = fill;
  };
  // Cells outside the canvas show nothing.
  const auto showsNothing = [&](std::int32_t x) {
    return !Contains(x, at.y) || At(x, at.y).IsBlank();
  };
  std::int32_t x = at.x;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = CharacterLength(bytes, i);
    const std::uint16_t code = CharacterCode(bytes.substr(i, length));
    const auto columns = static_cast<std::int32_t>(length);
    const auto blankBeneath = [&] {
      return showsNothing(x) && (columns == 1 || showsNothing(x + 1));
    };
    // A character skipped here still advances x below, so the later ones keep their columns.
    if (opaque || TransparentCharacterChangesCells(code, blankBeneath)) {
      if (columns == 2) {
        put(x, code, CellPart::Left);
        put(x + 1, code, CellPart::Right);
      } else {
        put(x, code, CellPart::Single);
      }
    }
    x += columns;
    i += length;
  }
  return static_cast<std::int32_t>(bytes.size());
}

void CellCanvas::SettleHalves(std::int32_t top, std::int32_t bottom) {
  for (std::int32_t y = std::max(top, 0); y < std::min(bottom, Height()); ++y) {
    for (std::int32_t x = 0; x < Width(); ++x) {
      Cell& cell = At(x, y);
      if (cell.part == CellPart::Single) continue;
      // A whole pair is stepped over at once, so a Right half reached here has lost its Left. With
      // a single-byte character drawn over the Left half, the Right one fails this test and is
      // blanked in its own fill.
      const bool whole = cell.part == CellPart::Left && x + 1 < Width() &&
                         At(x + 1, y).part == CellPart::Right && At(x + 1, y).code == cell.code;
      if (whole) {
        ++x;
        continue;
      }
      cell = BlankCell(cell.fill);
    }
  }
}

}  // namespace tavorix::platform::terminal
