#include "input/LineLayout.h"

#include "text/CharacterRule.h"

namespace tavorix {

bool LineLayout::StartsDoubleByte(std::int32_t position) const {
  return position + 1 < static_cast<std::int32_t>(line_.size()) &&
         IsLeadByte(line_[static_cast<std::size_t>(position)]);
}

std::int32_t LineLayout::CharSizeAt(std::int32_t position) const {
  return StartsDoubleByte(position) ? 2 : 1;
}

std::int32_t LineLayout::CharSizeBefore(std::int32_t position) const {
  std::int32_t boundary = 0;
  std::int32_t size = 1;
  while (boundary < position) {
    size = CharSizeAt(boundary);
    boundary += size;
  }
  return size;
}

std::int32_t LineLayout::OffsetBefore(std::int32_t position) const {
  std::int32_t offset = 0;
  for (std::int32_t i = 0; i < position;) {
    const std::int32_t size = CharSizeAt(i);
    if (size == 2 && IsLastColumn(offset)) ++offset;
    offset += size;
    i += size;
  }
  return offset;
}

std::int32_t LineLayout::OffsetOf(std::int32_t position) const {
  const std::int32_t offset = OffsetBefore(position);
  return StartsDoubleByte(position) && IsLastColumn(offset) ? offset + 1 : offset;
}

GridCell LineLayout::CellAt(std::int32_t offset) const {
  const std::int32_t linear = start_.column + offset;
  return {linear % columns_, start_.row + linear / columns_};
}

}  // namespace tavorix
