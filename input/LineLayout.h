// Where the bytes of an edited line stand on the grid: one byte per cell from the start cell on,
// row after row, and a double-byte character that would start in the last column moves to the
// next row, leaving a blank filler cell behind.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tavorix {

struct GridCell {
  std::int32_t column = 0;
  std::int32_t row = 0;
  bool operator==(const GridCell&) const = default;
};

// The layout keeps where every byte of the line goes, so that a key costs the walk from the first
// changed byte on, not from the line's start; the line tells it what changed.
class LineLayout {
 public:
  static constexpr std::int32_t kMostBytes = 256;

  LineLayout(GridCell start, std::int32_t columns) : start_(start), columns_(columns) {}
  // A layout of the whole line at once.
  LineLayout(GridCell start, std::int32_t columns, std::span<const std::uint8_t> line)
      : LineLayout(start, columns) {
    Changed(line, 0);
  }

  // The line (at most kMostBytes bytes) is now `line`; its bytes before `first` are as they were.
  void Changed(std::span<const std::uint8_t> line, std::int32_t first);
  // The line is now `line`: `count` bytes, whole characters, were inserted at the character
  // boundary `at`, or removed from there. The bytes after them keep their characters; while the
  // line stays within its first row they also keep their cells, moved by `count`.
  void Inserted(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t count);
  void Removed(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t count);
  // The grid moved up by `rows` under the line.
  void MoveUp(std::int32_t rows) { start_.row -= rows; }
  GridCell Start() const { return start_; }

  // Cells from the start cell to where the byte at `position` would go before any filler cell,
  // that is the cell right after byte position − 1.
  std::int32_t OffsetBefore(std::int32_t position) const {
    return before_[static_cast<std::size_t>(position)];
  }
  // Cells from the start cell to the cell that the byte at `position` takes (after a filler cell
  // when a double-byte character starts in the last column); for the line's length, the cell after
  // the last byte.
  std::int32_t OffsetOf(std::int32_t position) const {
    const std::int32_t offset = OffsetBefore(position);
    return CharSizeAt(position) == 2 && IsLastColumn(offset) ? offset + 1 : offset;
  }
  // The number of cells the whole line covers, filler cells included.
  std::int32_t Extent() const { return OffsetBefore(length_); }

  GridCell CellAt(std::int32_t offset) const {
    // A line spans a few rows at most: stepping over them is cheaper than a division.
    GridCell cell{start_.column + offset, start_.row};
    while (cell.column >= columns_) {
      cell.column -= columns_;
      ++cell.row;
    }
    return cell;
  }
  GridCell CellBefore(std::int32_t position) const { return CellAt(OffsetBefore(position)); }
  GridCell CellOf(std::int32_t position) const { return CellAt(OffsetOf(position)); }

  // The size (1 or 2) of the character that starts at `position`.
  std::int32_t CharSizeAt(std::int32_t position) const {
    return size_[static_cast<std::size_t>(position)];
  }
  // The size of the character that ends right before `position`.
  std::int32_t CharSizeBefore(std::int32_t position) const;

 private:
  // Whether a line of `length` bytes stays within the first row, where no filler cell can be.
  bool FitsFirstRow(std::int32_t length) const { return start_.column + length <= columns_; }
  // Whether the character before `at` is a lead byte standing alone, which a byte inserted or
  // moved after it would complete.
  bool LoneLeadBefore(std::span<const std::uint8_t> line, std::int32_t at) const;
  // Lays the whole characters of `line` from `at` (a character boundary) to `end`, the first of
  // them `offset` cells from the start cell, within the first row.
  void Lay(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t end,
           std::int32_t offset);
  bool IsLastColumn(std::int32_t offset) const {
    return (start_.column + offset) % columns_ == columns_ - 1;
  }

  GridCell start_;
  std::int32_t columns_;
  std::int32_t length_ = 0;
  // For each byte that begins a character, the character's size; 0 for a second byte. One more
  // entry stands after the line (size 1), where the next byte would go.
  std::array<std::uint8_t, kMostBytes + 1> size_{1};
  std::array<std::int32_t, kMostBytes + 1> before_{};
};

}  // namespace tavorix
