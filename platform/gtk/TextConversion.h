// Code page 932, the text of the model, to and from UTF-8, the text of the toolkit, with the C
// library's converters opened once: the one to code page 932 (some 32 kB), for typed text, when
// it is first needed.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavorix::platform::desktop {

class TextConversion {
 public:
  TextConversion();
  ~TextConversion();
  TextConversion(const TextConversion&) = delete;
  TextConversion& operator=(const TextConversion&) = delete;

  // One character of code page 932 (one byte, or a lead byte and its trail byte) as UTF-8;
  // nothing when it has no Unicode form.
  std::optional<std::string> CharacterToUtf8(std::string_view character);
  // A whole text; a character with no Unicode form becomes U+FFFD.
  std::string ToUtf8(std::string_view cp932);
  // One whole UTF-8 character in code page 932; nothing when it has no such form.
  std::optional<std::string> CharacterToCp932(std::string_view utf8);

 private:
  static std::optional<std::string> Convert(iconv_t converter, std::string_view in);

  iconv_t toUtf8_;
  iconv_t toCp932_;
  bool toCp932Opened_ = false;
};

}  // namespace tavorix::platform::desktop
