// A rectangle of cells of any kind, with the block operations every canvas of the window system
// needs: filling, copying from another grid or from itself, and moving cells within an area. Each
// operation is clipped to the grids it touches, so callers may pass areas that reach outside.
// Each row's cells lie together, the rows in an order of their own: moving whole rows up or down
// reorders the rows and copies only the rows the move uncovers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

namespace tavorix::platform {

template <typename Cell>
class Grid {
 public:
  Grid() = default;
  // A grid of `size` cells (none for a negative size), each a copy of `blank`.
  explicit Grid(Size size, const Cell& blank = Cell{})
      : size_{std::max(size.width, 0), std::max(size.height, 0)},
        cells_(static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height),
               blank),
        rows_(static_cast<std::size_t>(size_.height)) {
    for (std::size_t y = 0; y < rows_.size(); ++y) {
      rows_[y] = y * static_cast<std::size_t>(size_.width);
    }
  }

  Size GetSize() const { return size_; }
  std::int32_t Width() const { return size_.width; }
  std::int32_t Height() const { return size_.height; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < size_.width && y < size_.height;
  }
  Cell& At(std::int32_t x, std::int32_t y) { return cells_[Index(x, y)]; }
  const Cell& At(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }

  // The part of `area` that lies inside the grid; empty (all zero) when none does.
  Rect Clip(Rect area) const { return Intersect(area, {0, 0, size_.width, size_.height}); }

  // A new size; the cells both sizes share keep what they hold, new ones are copies of `blank`.
  void Resize(Size size, const Cell& blank = Cell{}) {
    Grid resized(size, blank);
    resized.CopyFrom({0, 0, size_.width, size_.height}, *this, {0, 0});
    *this = std::move(resized);
  }

  void Fill(Rect area, const Cell& cell) {
    const Rect clipped = Clip(area);
    if (clipped.IsEmpty()) return;
    // The first row's cells double up from one cell in a few block copies; the other rows are
    // copies of it.
    const std::int32_t width = clipped.Width();
    Cell* first = &At(clipped.left, clipped.top);
    first[0] = cell;
    for (std::int32_t done = 1; done < width; done *= 2) {
      std::copy_n(first, std::min(done, width - done), first + done);
    }
    for (std::int32_t y = clipped.top + 1; y < clipped.bottom; ++y) {
      std::copy_n(first, width, &At(clipped.left, y));
    }
  }

  // Copies `area.Width()` × `area.Height()` cells of `source`, from `sourceOrigin` on, into
  // `area`. Only cells whose source lies inside `source` change. The source may be this grid, its
  // block overlapping the area or not.
  void CopyFrom(Rect area, const Grid& source, Point sourceOrigin) {
    const std::int32_t dx = area.left - sourceOrigin.x;
    const std::int32_t dy = area.top - sourceOrigin.y;
    const Rect target = Intersect(Clip(area), {dx, dy, source.Width() + dx, source.Height() + dy});
    if (target.IsEmpty()) return;
    // Rows go in the order that reads each source row before it is overwritten; within a row the
    // direction of the copy does the same.
    for (std::int32_t i = 0; i < target.Height(); ++i) {
      const std::int32_t y = dy <= 0 ? target.top + i : target.bottom - 1 - i;
      const Cell* from = &source.At(target.left - dx, y - dy);
      Cell* to = &At(target.left, y);
      if (dx > 0) {
        std::copy_backward(from, from + target.Width(), to + target.Width());
      } else {
        std::copy(from, from + target.Width(), to);
      }
    }
  }

  // Moves the cells of `area` by dx, dy; what would land outside the area is dropped, and the
  // cells the move uncovers keep what they held.
  void Move(Rect area, std::int32_t dx, std::int32_t dy) {
    const Rect clipped = Clip(area);
    const Rect target = Intersect(
        clipped, {clipped.left + dx, clipped.top + dy, clipped.right + dx, clipped.bottom + dy});
    if (target.IsEmpty()) return;
    const std::int32_t rows = dy < 0 ? -dy : dy;
    if (dx == 0 && clipped.left == 0 && clipped.right == size_.width &&
        clipped.Height() >= 2 * rows) {
      // Whole rows: the order of the area's rows turns by `rows`, and the uncovered rows get back
      // the cells they held, which now stand `rows` rows further in.
      const auto first = rows_.begin() + clipped.top;
      const auto end = rows_.begin() + clipped.bottom;
      if (dy < 0) {
        std::rotate(first, first + rows, end);
        for (std::int32_t y = clipped.bottom - rows; y < clipped.bottom; ++y) CopyRow(y - rows, y);
      } else {
        std::rotate(first, end - rows, end);
        for (std::int32_t y = clipped.top; y < clipped.top + rows; ++y) CopyRow(y + rows, y);
      }
      return;
    }
    CopyFrom(target, *this, {target.left - dx, target.top - dy});
  }

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return rows_[static_cast<std::size_t>(y)] + static_cast<std::size_t>(x);
  }
  // Row `to` becomes a copy of row `from`.
  void CopyRow(std::int32_t from, std::int32_t to) {
    std::copy_n(&At(0, from), size_.width, &At(0, to));
  }

  Size size_;
  std::vector<Cell> cells_;
  std::vector<std::size_t> rows_;  // where each row's cells begin in cells_
};

}  // namespace tavorix::platform
