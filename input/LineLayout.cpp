#include "input/LineLayout.h"

#include "text/CharacterRule.h"

namespace tavorix {

void LineLayout::Changed(std::span<const std::uint8_t> line, std::int32_t first) {
  const auto length = static_cast<std::int32_t>(line.size());
  // The walk starts again at the character that holds the byte before `first`: a lead byte that
  // ended the line before may pair with a byte that came after it.
  std::int32_t i = first < length_ ? first : length_;
  if (i > 0) {
    i -= 1;
    if (size_[static_cast<std::size_t>(i)] == 0) i -= 1;
  }
  if (i > length) i = length;
  std::int32_t offset = before_[static_cast<std::size_t>(i)];
  length_ = length;
  while (i < length) {
    const std::int32_t size =
        i + 1 < length && IsLeadByte(line[static_cast<std::size_t>(i)]) ? 2 : 1;
    size_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size);
    before_[static_cast<std::size_t>(i)] = offset;
    if (size == 2) {
      if (IsLastColumn(offset)) ++offset;
      size_[static_cast<std::size_t>(i + 1)] = 0;
      before_[static_cast<std::size_t>(i + 1)] = offset + 2;  // inside: as after the character
    }
    offset += size;
    i += size;
  }
  size_[static_cast<std::size_t>(length)] = 1;
  before_[static_cast<std::size_t>(length)] = offset;
}

std::int32_t LineLayout::OffsetOf(std::int32_t position) const {
  const std::int32_t offset = OffsetBefore(position);
  return CharSizeAt(position) == 2 && IsLastColumn(offset) ? offset + 1 : offset;
}

std::int32_t LineLayout::CharSizeBefore(std::int32_t position) const {
  if (position <= 0) return 1;
  return size_[static_cast<std::size_t>(position - 1)] == 0 ? 2 : 1;
}

GridCell LineLayout::CellAt(std::int32_t offset) const {
  const std::int32_t linear = start_.column + offset;
  return {linear % columns_, start_.row + linear / columns_};
}

}  // namespace tavorix
