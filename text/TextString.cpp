/*
 * Owns the bytes of a text and keeps two things in step with them: the process-wide byte count and
 * the remembered character mark. Allocate takes room in the count before the string grows, and
 * Truncate, move assignment and the destructor give it back. ByteOfCharacter and Characters update
 * the mark even on a const text, so concurrent walks of one text would share that state.
 */
#include "text/TextString.h"

#include <cstring>
#include <new>
#include <utility>

#include "base/Fault.h"
#include "text/CharacterRule.h"
#include "text/TextStorage.h"

namespace tavorix {

void TextString::Copy(std::string_view bytes) {
  if (!Allocate(static_cast<std::int64_t>(bytes.size()))) return;
  if (!bytes.empty()) std::memcpy(bytes_.data(), bytes.data(), bytes.size());
}

TextString::TextString(const TextString& other) : TextString(other.View()) {
  // After an ignored storage error the copy is empty, and the source's mark would point past its
  // end.
  if (bytes_.size() == other.bytes_.size()) mark_ = other.mark_;
}

// Exchanging leaves the source explicitly empty, so its destructor returns 0 bytes and the moved
// ones stay counted once.
TextString::TextString(TextString&& other) noexcept
    : bytes_(std::exchange(other.bytes_, {})), mark_(std::exchange(other.mark_, {})) {}

TextString& TextString::operator=(const TextString& other) {
  if (this == &other) return *this;
  TextString copy(other);
  // A copy that came out short means the storage error was ignored: keep the previous text.
  if (copy.bytes_.size() == other.bytes_.size()) {
    // The old bytes leave with the temporary, whose destructor gives back their count; until then
    // old and new are both counted.
    std::swap(bytes_, copy.bytes_);
    mark_ = other.mark_;
  }
  return *this;
}

TextString& TextString::operator=(TextString&& other) noexcept {
  if (this == &other) return *this;
  ReturnTextBytes(static_cast<std::int64_t>(bytes_.size()));
  bytes_ = std::exchange(other.bytes_, {});
  mark_ = std::exchange(other.mark_, {});
  return *this;
}

void TextString::Overwrite(std::int32_t index, std::string_view bytes) {
  if (bytes.empty()) return;
  std::memmove(bytes_.data() + index, bytes.data(), bytes.size());
  mark_ = {};
}

bool TextString::Append(std::string_view bytes) {
  try {
    bytes_.append(bytes);
  } catch (const std::bad_alloc&) {
    ReturnTextBytes(static_cast<std::int64_t>(bytes.size()));
    return false;
  }
  // The old length, as Appended expects it: 5 bytes held plus 2 appended passes 5.
  Appended(bytes_.size() - bytes.size());
  return true;
}

std::int32_t TextString::Characters() const {
  if (mark_.characters < 0) {
    // The mark already stands on this character, so this just yields its byte; counting goes on
    // from there and leaves the mark in place.
    const std::int32_t walked = ByteOfCharacter(mark_.character);
    std::int32_t characters = mark_.character;
    for (std::size_t index = static_cast<std::size_t>(walked); index < bytes_.size();
         index += CharacterSize(bytes_, index)) {
      ++characters;
    }
    mark_.characters = characters;
  }
  return mark_.characters;
}

std::int32_t TextString::ByteOfCharacter(std::int32_t character) const {
  // The walk only goes forward, as a trail byte can look like a lead byte; an earlier character
  // restarts from 0 but keeps the known total.
  if (character < mark_.character) mark_ = {0, 0, mark_.characters};
  std::size_t index = static_cast<std::size_t>(mark_.byte);
  std::int32_t at = mark_.character;
  for (; at < character && index < bytes_.size(); ++at) index += CharacterSize(bytes_, index);
  mark_.character = at;
  mark_.byte = static_cast<std::int32_t>(index);
  if (at < character) mark_.characters = at;  // the walk reached the end
  return static_cast<std::int32_t>(index);
}

bool TextString::Allocate(std::int64_t length) {
  if (length <= 0) return true;
  TextStorage& storage = TheTextStorage();
  // Read before ObtainTextBytes, which opens the area itself; otherwise a failed first text would
  // raise 82 instead of 7.
  const bool areaExisted = storage.areaOpen;
  if (!ObtainTextBytes(length)) return false;
  try {
    if (length > storage.systemRoom) throw std::bad_alloc();
    bytes_.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    // The system has no memory for the bytes: the area that holds the live texts cannot be
    // enlarged (82), or it could not even be made (7).
    ReturnTextBytes(length);
    storage.areaOpen = areaExisted;
    RaiseError(areaExisted ? 82 : 7);
    return false;
  }
  return true;
}

void TextString::Truncate(std::int64_t length) {
  const auto held = static_cast<std::int64_t>(bytes_.size());
  if (length >= held) return;
  // Returns just the unused part: 10 bytes reserved and 7 written gives back 3.
  ReturnTextBytes(held - length);
  bytes_.resize(static_cast<std::size_t>(length));
  mark_ = {};
}

}  // namespace tavorix
