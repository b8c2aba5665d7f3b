// UTF-8 to code page 932 with iconv.
#include <iconv.h>

#include "platform/Utf8ToCp932.h"

namespace tavorix::platform {

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  const iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(utf8);
  // No character takes more bytes in code page 932 than in UTF-8, so the buffer never fills up;
  // the extra byte covers empty text.
  std::string out(in.size() * 2 + 1, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  // Three UTF-8 bytes that become one double-byte character use 2 of 7 bytes, so outLeft is 5.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace tavorix::platform
