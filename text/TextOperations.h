// The text operations of the program. Positions are 1-based; each operation counts either
// characters (by the Shift-JIS rule of text/CharacterRule.h) or bytes, as its name says. Faults are
// raised with RaiseError; when that is ignored the operation gives an empty text or 0 and changes
// nothing.
#pragma once

#include <cstdint>

#include "text/TextStorage.h"
#include "text/TextString.h"

namespace tavorix {

// Mode 0: characters; 1: single-byte characters; 2: double-byte characters. Other modes raise 5.
std::int32_t CharLength(const TextString& text, std::int16_t mode);
std::int32_t ByteLength(const TextString& text);

// At most `count` characters from character `start`; raises 5 for start below 1 or a negative
// count.
TextString CharMid(const TextString& text, std::int32_t start, std::int32_t count);
// At most `count` bytes from byte `start`; raises 5 for start below 1 or a negative count.
TextString ByteMid(const TextString& text, std::int32_t start, std::int32_t count);
// The first `count` bytes or the whole text; raises 5 for a negative count.
TextString ByteLeft(const TextString& text, std::int32_t count);

// Character position of the first occurrence of `sought` at or after character `start` of
// `searched`, or 0. Matches are tried only where a character begins. Raises 5 for start below 1.
std::int32_t CharSearch(std::int32_t start, const TextString& searched, const TextString& sought);

// Overwrites bytes of `variable` from byte `start` with the first bytes of `replacement`, never
// more than `count` nor past the end: the length never changes. Nothing happens at all when count
// is 0; otherwise raises 5 for start below 1, a negative count or start beyond the end.
void ByteReplace(TextString& variable, std::int32_t start, std::int32_t count,
                 const TextString& replacement);

// Raises 15 when the result would exceed TextString::kMaxLength bytes.
TextString ConcatText(const TextString& first, const TextString& second);

// Bytewise as unsigned values, a shorter text before a longer one it begins:
// 0 equal, 1 first sorts after second, 2 first sorts before second.
std::int32_t CompareText(const TextString& first, const TextString& second);

namespace detail {
void AppendTextCounted(TextString& variable, const TextString& value);
}  // namespace detail

// AssignText(variable, ConcatText(variable, value)) done in place, in the variable's own storage:
// the same errors at the same point (15 for a result too long, 7 or 82 when the storage for the
// joined text cannot be had), and on an error the variable keeps its text. When the area has room
// for the joined text twice over and the variable's storage has room for the value, as for each
// digit appended to a row, nothing can fail and the bytes are appended without a call.
inline void AppendText(TextString& variable, const TextString& value) {
  TextStorage& storage = TheTextStorage();
  const std::int64_t joined = std::int64_t{variable.Length()} + value.Length();
  if (joined <= TextString::kMaxLength && 2 * joined <= storage.limit - storage.bytesInUse &&
      variable.AppendWithinRoom(value.View())) [[likely]] {
    storage.bytesInUse += value.Length();
    if (joined > 0) storage.areaOpen = true;
    return;
  }
  detail::AppendTextCounted(variable, value);
}

// The variable holds a copy of the value; on a storage error it keeps its previous text.
void AssignText(TextString& variable, const TextString& value);
void ClearText(TextString& variable);

}  // namespace tavorix
