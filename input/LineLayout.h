// Where the bytes of an edited line stand on the grid: one byte per cell from the start cell on,
// row after row, and a double-byte character that would start in the last column moves to the
// next row, leaving a blank filler cell behind.
#pragma once

#include <cstdint>
#include <span>

namespace tavorix {

struct GridCell {
  std::int32_t column = 0;
  std::int32_t row = 0;
  bool operator==(const GridCell&) const = default;
};

class LineLayout {
 public:
  LineLayout(GridCell start, std::int32_t columns, std::span<const std::uint8_t> line)
      : start_(start), columns_(columns), line_(line) {}

  // Cells from the start cell to where the byte at `position` would go before any filler cell,
  // that is the cell right after byte position − 1.
  std::int32_t OffsetBefore(std::int32_t position) const;
  // Cells from the start cell to the cell that the byte at `position` takes (after a filler cell
  // when a double-byte character starts in the last column); for the line's length, the cell after
  // the last byte.
  std::int32_t OffsetOf(std::int32_t position) const;
  // The number of cells the whole line covers, filler cells included.
  std::int32_t Extent() const { return OffsetBefore(static_cast<std::int32_t>(line_.size())); }

  GridCell CellAt(std::int32_t offset) const;
  GridCell CellBefore(std::int32_t position) const { return CellAt(OffsetBefore(position)); }
  GridCell CellOf(std::int32_t position) const { return CellAt(OffsetOf(position)); }

  // The size (1 or 2) of the character that starts at `position`.
  std::int32_t CharSizeAt(std::int32_t position) const;
  // The size of the character that ends right before `position`.
  std::int32_t CharSizeBefore(std::int32_t position) const;

 private:
  bool StartsDoubleByte(std::int32_t position) const;
  bool IsLastColumn(std::int32_t offset) const {
    return (start_.column + offset) % columns_ == columns_ - 1;
  }

  GridCell start_;
  std::int32_t columns_;
  std::span<const std::uint8_t> line_;
};

}  // namespace tavorix
