/*
 * Converts text one character at a time through iconv, so that a character without a counterpart
 * spoils only itself, not the rest of the text. Both directions share one helper, which resets the
 * converter first and gives nothing on failure, including when the converter could not be opened.
 */
#include "platform/gtk/TextConversion.h"

#include "platform/Cp932.h"

namespace tavorix::platform::desktop {

namespace {

constexpr std::string_view kReplacement = "\uFFFD";  // the replacement character, in UTF-8
const auto kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

TextConversion::TextConversion() : toUtf8_(iconv_open("UTF-8", "CP932")), toCp932_(kNoConverter) {}

TextConversion::~TextConversion() {
  if (toUtf8_ != kNoConverter) iconv_close(toUtf8_);
  if (toCp932_ != kNoConverter) iconv_close(toCp932_);
}

std::optional<std::string> TextConversion::Convert(iconv_t converter, std::string_view in) {
  if (converter == kNoConverter || in.empty()) return std::nullopt;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string input(in);
  // Room for one character: a longer result makes iconv fail, and the caller gets nothing.
  char out[16];
  char* inPointer = input.data();
  char* outPointer = out;
  std::size_t inLeft = input.size();
  std::size_t outLeft = sizeof out;
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
          static_cast<std::size_t>(-1) ||
      inLeft != 0 || outPointer == out) {
    return std::nullopt;
  }
  return std::string(out, static_cast<std::size_t>(outPointer - out));
}

std::optional<std::string> TextConversion::CharacterToUtf8(std::string_view character) {
  return Convert(toUtf8_, character);
}

std::string TextConversion::ToUtf8(std::string_view cp932) {
  std::string text;
  // Moves on by the character's length, so the loop relies on CharacterLength never being 0 here.
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t length = CharacterLength(cp932, i);
    const std::optional<std::string> character = CharacterToUtf8(cp932.substr(i, length));
    text += character ? std::string_view(*character) : kReplacement;
    i += length;
  }
  return text;
}

std::optional<std::string> TextConversion::CharacterToCp932(std::string_view utf8) {
  if (!toCp932Opened_) {
    // Set before the attempt, so a failed opening is not tried again at each character.
    toCp932Opened_ = true;
    toCp932_ = iconv_open("CP932", "UTF-8");
  }
  return Convert(toCp932_, utf8);
}

}  // namespace tavorix::platform::desktop
