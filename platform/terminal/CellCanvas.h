// A rectangle of cells with the drawing operations of the window system: text runs of code page
// 932 bytes, filled rectangles, block copies and moves. Windows, surfaces and boxes are canvases.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/terminal/Cell.h"

namespace tavorix::platform::terminal {

class CellCanvas {
 public:
  CellCanvas() = default;
  CellCanvas(Size size, Rgb fill);

  Size GetSize() const { return size_; }
  std::int32_t Width() const { return size_.width; }
  std::int32_t Height() const { return size_.height; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < size_.width && y < size_.height;
  }
  Cell& At(std::int32_t x, std::int32_t y) { return cells_[Index(x, y)]; }
  const Cell& At(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }

  // New size; the cells that stay inside keep their contents, new ones are blank in `fill`.
  void Resize(Size size, Rgb fill);
  // Draws the bytes from `at` on, one cell per byte, clipped to the canvas. Opaque text fills its
  // cells with `fill`; transparent text keeps their fill, and a transparent blank changes nothing
  // that shows, as blank pixels would. Returns the width of the whole text.
  std::int32_t DrawText(Point at, std::string_view bytes, Rgb glyph, Rgb fill, bool opaque);
  void Fill(Rect area, Rgb color);
  // Copies `area.Width()` × `area.Height()` cells of `source` from `sourceOrigin` into `area`;
  // the source may be this canvas, overlapping or not.
  void CopyFrom(Rect area, const CellCanvas& source, Point sourceOrigin);
  // Moves the cells of `area` by dx, dy, clipped to `area`; the cells left behind keep theirs.
  void Move(Rect area, std::int32_t dx, std::int32_t dy);
  // Blanks every half of a double-byte character whose other half is missing (cut by a copy, an
  // overdraw or the edge), so that the terminal never shows half a character.
  void SettleHalves();

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width) +
           static_cast<std::size_t>(x);
  }
  Rect Clip(Rect area) const;

  Size size_;
  std::vector<Cell> cells_;
};

}  // namespace tavorix::platform::terminal
