#include "text/TextString.h"

#include <cstring>
#include <new>
#include <utility>

#include "base/Fault.h"
#include "text/TextStorage.h"

namespace tavorix {

TextString::TextString(std::string_view bytes) {
  if (!Allocate(static_cast<std::int64_t>(bytes.size()))) return;
  if (!bytes.empty()) std::memcpy(bytes_.data(), bytes.data(), bytes.size());
}

TextString::TextString(const TextString& other) : TextString(other.View()) {}

TextString::TextString(TextString&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}

TextString& TextString::operator=(const TextString& other) {
  if (this == &other) return *this;
  TextString copy(other);
  // A copy that came out short means the storage error was ignored: keep the previous text.
  if (copy.bytes_.size() == other.bytes_.size()) std::swap(bytes_, copy.bytes_);
  return *this;
}

TextString& TextString::operator=(TextString&& other) noexcept {
  if (this == &other) return *this;
  ReturnTextBytes(static_cast<std::int64_t>(bytes_.size()));
  bytes_ = std::exchange(other.bytes_, {});
  return *this;
}

TextString::~TextString() {
  ReturnTextBytes(static_cast<std::int64_t>(bytes_.size()));
}

void TextString::Overwrite(std::int32_t index, std::string_view bytes) {
  if (!bytes.empty()) std::memmove(bytes_.data() + index, bytes.data(), bytes.size());
}

bool TextString::Allocate(std::int64_t length) {
  if (length <= 0) return true;
  TextStorage& storage = TheTextStorage();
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
  ReturnTextBytes(held - length);
  bytes_.resize(static_cast<std::size_t>(length));
}

}  // namespace tavorix
