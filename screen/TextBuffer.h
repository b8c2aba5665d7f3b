// The cells of a window's text screen: one row per grid row, each row 132 cells stored as four
// planes (bytes, colour numbers, attributes, byte classes). The first columns belong to the grid.
#pragma once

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

struct TextBuffer {
  std::vector<TextRow> rows;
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
