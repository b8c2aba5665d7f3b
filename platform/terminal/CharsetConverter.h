// A character-set converter of the C library (iconv), owned and closed like any resource.
#pragma once

#include <iconv.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavorix::platform::terminal {

class CharsetConverter {
 public:
  CharsetConverter(const char* to, const char* from);
  ~CharsetConverter();
  CharsetConverter(CharsetConverter&& other) noexcept;
  CharsetConverter& operator=(CharsetConverter&& other) noexcept;
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  bool IsOpen() const { return handle_ != kClosed; }
  // Converts from the front of `in`, appending to `out` and advancing `in` past what was taken.
  // Returns 0 when all was converted, else the reason it stopped: EINVAL for an incomplete
  // sequence at the end, EILSEQ for a sequence that is invalid or has no form in the target.
  int Convert(std::string_view& in, std::string& out);
  // Back to the initial shift state, forgetting a half-converted sequence.
  void Reset();

 private:
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_ = kClosed;
};

// Converts a whole code page 932 text with a converter from code page 932; each character that
// has no form in the target becomes `substitute`.
std::string ConvertCodePage932Text(CharsetConverter& converter, std::string_view in,
                                   std::string_view substitute);

// Code points travel between converters as the C library's wide characters: UTF-32 in the
// machine's byte order, a form its converter has built in, so that no converter module of its own
// is loaded for it.
inline constexpr char kUnicodeUnits[] = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters are UTF-32");

constexpr char32_t ReadUtf32(std::string_view bytes, std::size_t at) {
  return std::bit_cast<char32_t>(
      std::array<char, 4>{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]});
}
constexpr std::array<char, 4> Utf32Bytes(char32_t u) {
  return std::bit_cast<std::array<char, 4>>(u);
}

}  // namespace tavorix::platform::terminal
