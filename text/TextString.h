// TextString: a counted byte string in code page 932; the text type of the whole system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavorix {

class TextString {
 public:
  static constexpr std::int64_t kMaxLength = 2147483647;

  TextString() = default;
  // Copies the bytes; raises 7 when the storage cannot be had.
  explicit TextString(std::string_view bytes);

  std::int32_t Length() const { return static_cast<std::int32_t>(bytes_.size()); }
  bool Empty() const { return bytes_.empty(); }
  std::string_view View() const { return bytes_; }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }
  // 0-based byte access, for routines that walk the bytes.
  std::uint8_t At(std::int32_t index) const { return static_cast<std::uint8_t>(bytes_[index]); }

  bool operator==(const TextString&) const = default;

 private:
  std::string bytes_;
};

}  // namespace tavorix
