/*
 * Slices, searches, compares, joins and overwrites code page 932 texts by 1-based position, in
 * characters or in bytes. Arguments are checked first, and a failing branch returns after
 * RaiseError because an ignored error comes back. Character operations turn a position into a byte
 * offset through the text's ByteOfCharacter, then step with SkipCharacters or CharacterSize, so
 * they stay on character boundaries. New texts are made through TextString, which counts their
 * bytes in the process-wide text storage; AppendTextCounted takes the count for its added bytes
 * itself.
 */
#include "text/TextOperations.h"

#include <algorithm>
#include <cstring>

#include "base/Fault.h"
#include "text/CharacterRule.h"
#include "text/TextStorage.h"

namespace tavorix {

namespace {

constexpr ErrorCode kIllegalCall = 5;
constexpr ErrorCode kTextTooLong = 15;

// A text of the given slice of `text`'s bytes (0-based, within the text).
TextString Slice(const TextString& text, std::size_t begin, std::size_t length) {
  return TextString(text.View().substr(begin, length));
}

}  // namespace

std::int32_t CharLength(const TextString& text, std::int16_t mode) {
  if (mode < 0 || mode > 2) {
    RaiseError(kIllegalCall);
    return 0;
  }
  const std::int32_t characters = text.Characters();
  // A double-byte character adds one byte beyond its character count: 5 bytes in 3 characters
  // means 2 double-byte and 1 single-byte. A lone lead byte at the end counts as single-byte.
  const std::int32_t doubleByte = text.Length() - characters;
  switch (mode) {
    case 0: return characters;
    case 1: return characters - doubleByte;
    default: return doubleByte;
  }
}

std::int32_t ByteLength(const TextString& text) {
  return text.Length();
}

TextString CharMid(const TextString& text, std::int32_t start, std::int32_t count) {
  if (start < 1 || count < 0) {
    RaiseError(kIllegalCall);
    return {};
  }
  const std::string_view bytes = text.View();
  const std::int32_t characters = text.Characters();
  if (start > characters || count == 0) return {};
  // The start is already known to lie within the text, so the difference cannot go below 1: of 5
  // characters, start 4 with count 10 leaves 2.
  count = std::min(count, characters - start + 1);
  const auto begin = static_cast<std::size_t>(text.ByteOfCharacter(start - 1));
  const std::size_t end = SkipCharacters(bytes, begin, count);
  return Slice(text, begin, end - begin);
}

TextString ByteMid(const TextString& text, std::int32_t start, std::int32_t count) {
  if (start < 1 || count < 0) {
    RaiseError(kIllegalCall);
    return {};
  }
  if (start > text.Length()) return {};
  // The cut is by bytes alone, so it may split a double-byte character.
  return Slice(text, start - 1, std::min(count, text.Length() - start + 1));
}

TextString ByteLeft(const TextString& text, std::int32_t count) {
  if (count < 0) {
    RaiseError(kIllegalCall);
    return {};
  }
  return Slice(text, 0, std::min(count, text.Length()));
}

std::int32_t CharSearch(std::int32_t start, const TextString& searched, const TextString& sought) {
  if (start < 1) {
    RaiseError(kIllegalCall);
    return 0;
  }
  const std::string_view haystack = searched.View();
  const std::string_view needle = sought.View();
  if (haystack.empty() || start > searched.Characters()) return 0;
  if (needle.size() > haystack.size()) return 0;
  // This comes after the range checks, so an empty sought text matches at the start position only
  // when that position exists in the searched text.
  if (needle.empty()) return start;
  std::int32_t position = start;
  // CharacterSize does not step past the end, so the unsigned subtraction cannot wrap. Stepping by
  // characters keeps a needle from matching the second byte of a double-byte character.
  for (auto index = static_cast<std::size_t>(searched.ByteOfCharacter(start - 1));
       haystack.size() - index >= needle.size(); index += CharacterSize(haystack, index)) {
    if (std::memcmp(haystack.data() + index, needle.data(), needle.size()) == 0) return position;
    ++position;
  }
  return 0;
}

void ByteReplace(TextString& variable, std::int32_t start, std::int32_t count,
                 const TextString& replacement) {
  // Tested before the other arguments, so a count of 0 hides even a bad start.
  if (count == 0) return;
  if (start < 1 || count < 0 || start > variable.Length()) {
    RaiseError(kIllegalCall);
    return;
  }
  // With 5 bytes in the variable, start 4, count 9 and a 6-byte replacement, 2 bytes are written.
  const std::int32_t written =
      std::min({count, replacement.Length(), variable.Length() - start + 1});
  variable.Overwrite(start - 1, replacement.View().substr(0, written));
}

TextString ConcatText(const TextString& first, const TextString& second) {
  // Summed in 64 bits, since two long texts could overflow a 32-bit length before the limit is
  // tested.
  const std::int64_t length = std::int64_t{first.Length()} + second.Length();
  if (length > TextString::kMaxLength) {
    RaiseError(kTextTooLong);
    return {};
  }
  return TextString::Make(length, [&](std::uint8_t* out) {
    if (!first.Empty()) std::memcpy(out, first.Data(), first.View().size());
    if (!second.Empty()) std::memcpy(out + first.Length(), second.Data(), second.View().size());
    return length;
  });
}

std::int32_t CompareText(const TextString& first, const TextString& second) {
  const std::size_t common = std::min(first.View().size(), second.View().size());
  const int order = common == 0 ? 0 : std::memcmp(first.Data(), second.Data(), common);
  if (order != 0) return order > 0 ? 1 : 2;
  if (first.Length() == second.Length()) return 0;
  return first.Length() > second.Length() ? 1 : 2;
}

void detail::AppendTextCounted(TextString& variable, const TextString& value) {
  const std::int64_t joined = std::int64_t{variable.Length()} + value.Length();
  if (joined > TextString::kMaxLength) {
    RaiseError(kTextTooLong);
    return;
  }
  // The storage is tried as the joined text and then its copy in the variable would take it, one
  // after the other, so that a full area fails where it would have failed for them; no byte stays
  // counted while the error unwinds.
  if (!ObtainTextBytes(joined)) return;
  ReturnTextBytes(joined);
  if (!ObtainTextBytes(2 * joined)) return;
  ReturnTextBytes(2 * joined);
  // Only the added bytes stay counted, as the variable's own are counted already: 6 bytes plus 2
  // tries 8, then 16, then keeps 2. Append gives them back itself if it fails.
  if (!ObtainTextBytes(value.Length())) return;
  // On an error the variable keeps its text.
  if (!variable.Append(value.View())) RaiseError(TheTextStorage().areaOpen ? 82 : 7);
}

void AssignText(TextString& variable, const TextString& value) {
  variable = value;
}

void ClearText(TextString& variable) {
  variable = TextString();
}

}  // namespace tavorix
