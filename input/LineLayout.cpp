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
  // The column of `offset`, followed along the walk rather than divided out for each character.
  std::int32_t column = CellAt(offset).column;
  const auto advance = [&](std::int32_t cells) {
    offset += cells;
    column += cells;
    while (column >= columns_) column -= columns_;
  };
  length_ = length;
  while (i < length) {
    // A stretch of single-byte characters takes one cell each: only the column's row end is
    // followed, once for the stretch.
    const std::int32_t singles = i;
    while (i < length && !IsLeadByte(line[static_cast<std::size_t>(i)])) {
      size_[static_cast<std::size_t>(i)] = 1;
      before_[static_cast<std::size_t>(i)] = offset + (i - singles);
      ++i;
    }
    advance(i - singles);
    if (i == length) break;
    // A lead byte: a pair unless it is the line's last byte. The entry after it is written as if
    // it were a second byte; the next character's own entry replaces it when it is not.
    const auto at = static_cast<std::size_t>(i);
    const bool pair = IsLeadByte(line[at]) & (i + 1 < length);
    const std::int32_t size = 1 + pair;
    size_[at] = static_cast<std::uint8_t>(size);
    before_[at] = offset;
    advance(pair & (column == columns_ - 1));  // the filler cell before it
    size_[at + 1] = 0;
    before_[at + 1] = offset + 2;  // inside a character: as after it
    advance(size);
    i += size;
  }
  size_[static_cast<std::size_t>(length)] = 1;
  before_[static_cast<std::size_t>(length)] = offset;
}

bool LineLayout::LoneLeadBefore(std::span<const std::uint8_t> line, std::int32_t at) const {
  return at > 0 && size_[static_cast<std::size_t>(at - 1)] == 1 &&
         IsLeadByte(line[static_cast<std::size_t>(at - 1)]);
}

void LineLayout::Inserted(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t count) {
  const auto length = static_cast<std::int32_t>(line.size());
  // The inserted bytes must be characters of their own: a lead byte among them that took the
  // first byte after them as its pair would change the characters after them. Characters typed at
  // the line's end, the usual key, have no byte after them.
  bool whole = FitsFirstRow(length) && at <= length_ && length == length_ + count &&
               !LoneLeadBefore(line, at);
  for (std::int32_t i = at; whole && at < length_ && i < at + count;) {
    i += IsLeadByte(line[static_cast<std::size_t>(i)]) && i + 1 < length ? 2 : 1;
    whole = i <= at + count;
  }
  if (!whole) {
    Changed(line, at);
    return;
  }
  // The entries from `at` on, the one after the line included, move up by `count`.
  const std::int32_t offset = before_[static_cast<std::size_t>(at)];
  for (std::int32_t i = length; i >= at + count; --i) {
    const auto to = static_cast<std::size_t>(i);
    size_[to] = size_[to - static_cast<std::size_t>(count)];
    before_[to] = before_[to - static_cast<std::size_t>(count)] + count;
  }
  Lay(line, at, at + count, offset);
  length_ = length;
}

void LineLayout::Lay(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t end,
                     std::int32_t offset) {
  // A lead byte is a pair unless it is the last byte of the line.
  const auto length = static_cast<std::int32_t>(line.size());
  for (std::int32_t i = at; i < end;) {
    const auto to = static_cast<std::size_t>(i);
    const bool pair = IsLeadByte(line[to]) && i + 1 < length;
    size_[to] = pair ? 2 : 1;
    before_[to] = offset + (i - at);
    if (pair) {
      size_[to + 1] = 0;
      before_[to + 1] = offset + (i - at) + 2;
    }
    i += pair ? 2 : 1;
  }
}

void LineLayout::Removed(std::span<const std::uint8_t> line, std::int32_t at, std::int32_t count) {
  const auto length = static_cast<std::int32_t>(line.size());
  if (!FitsFirstRow(length_) || at > length || length != length_ - count ||
      LoneLeadBefore(line, at)) {
    Changed(line, at);
    return;
  }
  // The entries after the removed bytes, the one after the line included, move down by `count`.
  for (std::int32_t i = at; i <= length; ++i) {
    const auto to = static_cast<std::size_t>(i);
    size_[to] = size_[to + static_cast<std::size_t>(count)];
    before_[to] = before_[to + static_cast<std::size_t>(count)] - count;
  }
  length_ = length;
}

std::int32_t LineLayout::CharSizeBefore(std::int32_t position) const {
  if (position <= 0) return 1;
  return size_[static_cast<std::size_t>(position - 1)] == 0 ? 2 : 1;
}

}  // namespace tavorix
