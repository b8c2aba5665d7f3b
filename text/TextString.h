// TextString: a counted byte string in code page 932; the text type of the whole system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextStorage.h"

namespace tavorix {

// Every text holds its own copy of its bytes, and every byte it holds is counted in the text
// storage (text/TextStorage.h): making or copying a text raises 7 or 82 when that storage cannot be
// had.
class TextString {
 public:
  static constexpr std::int64_t kMaxLength = 2147483647;

  TextString() = default;
  // Copies the bytes; raises 7 or 82 when the storage cannot be had. A short text (a digit, a
  // character, a number) lives within the text itself and is made without a call.
  explicit TextString(std::string_view bytes) {
    if (bytes.size() <= kShortBytes &&
        static_cast<std::int64_t>(bytes.size()) <= TheTextStorage().systemRoom) [[likely]] {
      if (ObtainTextBytes(static_cast<std::int64_t>(bytes.size()))) PutShort(bytes);
      return;
    }
    Copy(bytes);
  }
  TextString(const TextString& other);
  TextString(TextString&& other) noexcept;
  // On a storage error the variable keeps its previous text.
  TextString& operator=(const TextString& other);
  TextString& operator=(TextString&& other) noexcept;
  ~TextString() { ReturnTextBytes(static_cast<std::int64_t>(bytes_.size())); }

  // Makes a text of at most `capacity` bytes: `fill` writes them into the given buffer and returns
  // how many it wrote. Raises 7 or 82 when the storage cannot be had, and gives the empty text when
  // that error is ignored.
  template <typename Fill>
  static TextString Make(std::int64_t capacity, Fill&& fill) {
    TextString text;
    if (!text.Allocate(capacity)) return text;
    text.Truncate(fill(reinterpret_cast<std::uint8_t*>(text.bytes_.data())));
    return text;
  }

  std::int32_t Length() const { return static_cast<std::int32_t>(bytes_.size()); }
  bool Empty() const { return bytes_.empty(); }
  std::string_view View() const { return bytes_; }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }
  // 0-based byte access, for routines that walk the bytes.
  std::uint8_t At(std::int32_t index) const { return static_cast<std::uint8_t>(bytes_[index]); }

  // Overwrites bytes from the 0-based `index` in place; the caller keeps them within the length.
  // The source may lie inside this text.
  void Overwrite(std::int32_t index, std::string_view bytes);
  // Appends in place, in the text's own storage; `bytes` holds `length` more bytes of storage that
  // the caller has obtained already. False when the system has no memory for them (the text is
  // unchanged and the bytes are not counted).
  bool Append(std::string_view bytes);
  // Appends in place as Append does when the text's storage already has room for the bytes, which
  // are then counted already; false, and nothing changed, when it has not.
  bool AppendWithinRoom(std::string_view bytes) {
    const std::size_t held = bytes_.size();
    if (bytes.size() > bytes_.capacity() - held) return false;
    PutShort(bytes);
    Appended(held);
    return true;
  }

  // Walks by characters (the rule of CharacterRule.h, from the first byte) remember where they
  // got to, so that a text walked again and again is not walked from its start every time; any
  // change of the bytes forgets it.
  // The number of characters.
  std::int32_t Characters() const;
  // The 0-based byte index where the 0-based character `character` begins (the length at or past
  // the end).
  std::int32_t ByteOfCharacter(std::int32_t character) const;

  bool operator==(const TextString& other) const { return bytes_ == other.bytes_; }

 private:
  // The bytes a text holds within itself, without storage of its own.
  static constexpr std::size_t kShortBytes = 15;

  void Copy(std::string_view bytes);
  // Appends bytes that the storage already has room for; one byte, as a digit, on its own.
  void PutShort(std::string_view bytes) {
    if (bytes.size() == 1) {
      bytes_.push_back(bytes[0]);
    } else {
      for (const char byte : bytes) bytes_.push_back(byte);
    }
  }
  // The marks after bytes were appended to the `held` bytes there were.
  void Appended(std::size_t held) {
    // A lone lead byte at the old end may pair with the first appended byte: count again.
    mark_.characters = -1;
    if (static_cast<std::size_t>(mark_.byte) >= held) mark_ = {};
  }
  bool Allocate(std::int64_t length);
  void Truncate(std::int64_t length);

  // Character `character` (0-based) begins at byte `byte`; `characters` is the number of
  // characters of the text, or -1 when it is not known yet.
  struct CharacterMark {
    std::int32_t character = 0;
    std::int32_t byte = 0;
    std::int32_t characters = -1;
  };

  std::string bytes_;
  mutable CharacterMark mark_;
};

}  // namespace tavorix
