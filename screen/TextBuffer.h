// The cells of a window's text screen: one row per grid row, each row 132 cells stored as four
// planes (bytes, colour numbers, attributes, byte classes). The first columns belong to the grid.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tavorix {

inline constexpr std::int32_t kRowCells = 132;
inline constexpr std::uint8_t kBlank = 0x20;

enum class ByteClass : std::uint8_t { Single = 0, Lead = 1, Trail = 2 };

struct TextRow {
  std::array<std::uint8_t, kRowCells> bytes{};
  std::array<std::uint8_t, kRowCells> colors{};
  std::array<std::uint8_t, kRowCells> attributes{};
  std::array<std::uint8_t, kRowCells> classes{};
};

// The rows of the grid. Grid row i is stored at slot order[i]: scrolling a block of rows changes
// which slot each grid row names and moves no cells.
class TextBuffer {
 public:
  // `rows` rows of zero cells; throws std::bad_alloc when there is no memory for them.
  explicit TextBuffer(std::int32_t rows)
      : slots_(static_cast<std::size_t>(rows)), order_(static_cast<std::size_t>(rows)) {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint16_t>(i);
  }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(order_.size()); }
  TextRow& Row(std::int32_t row) { return slots_[order_[static_cast<std::size_t>(row)]]; }
  const TextRow& Row(std::int32_t row) const {
    return slots_[order_[static_cast<std::size_t>(row)]];
  }
  // Rows `first` + 1 to `first` + `count` − 1 become rows `first` to `first` + `count` − 2; the
  // row that was `first` becomes the last of them, its cells as they were.
  void RotateUp(std::int32_t first, std::int32_t count) {
    const auto begin = order_.begin() + first;
    std::rotate(begin, begin + 1, begin + count);
  }

 private:
  std::vector<TextRow> slots_;
  std::vector<std::uint16_t> order_;
};

// One cell as its four planes hold it.
struct ScreenCell {
  std::uint8_t byte = 0;
  std::uint8_t color = 0;
  std::uint8_t attribute = 0;
  ByteClass byteClass = ByteClass::Single;
  bool operator==(const ScreenCell&) const = default;
};

}  // namespace tavorix
