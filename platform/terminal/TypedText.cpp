/*
 * Bytes pass through two converters: the first decodes them to UTF-32, the second turns each code
 * point outside ASCII into one or two bytes, packed into a single event.
 */
#include "platform/terminal/TypedText.h"

#include <cerrno>
#include <cstdint>

namespace tavorix::platform::terminal {

TypedText::TypedText(const std::string& codeset)
    : toUnicode_(kUnicodeUnits, codeset.c_str()), toCodePage_("CP932", kUnicodeUnits) {}

void TypedText::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
  pending_.append(bytes);
  std::string_view in = pending_;
  for (;;) {
    std::string unicode;
    const int result = toUnicode_.Convert(in, unicode);
    for (std::size_t i = 0; i + 4 <= unicode.size(); i += 4) {
      Emit(ReadUtf32(unicode, i), out);
    }
    if (result != EILSEQ) break;
    // Not text of the terminal's character set: that byte is lost and decoding picks up after it.
    in.remove_prefix(1);
    toUnicode_.Reset();
    out.push_back(InputEvent::Unconvertible());
  }
  // `in` is now the undecoded tail, kept for the next call: with 5 bytes pending and 2 left, the
  // first 3 go.
  pending_.erase(0, pending_.size() - in.size());
}

void TypedText::Interrupt(std::vector<InputEvent>& out) {
  // With no partial character waiting, nothing is lost, so no event is reported.
  if (pending_.empty()) return;
  pending_.clear();
  toUnicode_.Reset();
  out.push_back(InputEvent::Unconvertible());
}

void TypedText::Emit(char32_t u, std::vector<InputEvent>& out) {
  // ASCII keeps its own value and never reaches the second converter.
  if (u < 0x80) {
    out.push_back(InputEvent::Character(static_cast<std::uint16_t>(u)));
    return;
  }
  const auto bytes = Utf32Bytes(u);
  std::string_view in(bytes.data(), bytes.size());
  std::string cp932;
  toCodePage_.Reset();
  if (toCodePage_.Convert(in, cp932) != 0 || cp932.empty() || cp932.size() > 2) {
    out.push_back(InputEvent::Unconvertible());
    return;
  }
  const auto first = static_cast<std::uint8_t>(cp932[0]);
  // The first byte takes the high half: 0x82, 0xA0 gives 0x82A0.
  out.push_back(InputEvent::Character(
      cp932.size() == 1
          ? first
          : static_cast<std::uint16_t>(first << 8 | static_cast<std::uint8_t>(cp932[1]))));
}

}  // namespace tavorix::platform::terminal
