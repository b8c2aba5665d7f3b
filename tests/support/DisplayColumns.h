// The columns that UTF-8 text takes in a UTF-8 terminal, by the C library's widths, whatever the
// locale of the process.
#pragma once

#include <locale.h>

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace tavorix::test {

inline int DisplayColumns(std::string_view utf8) {
  static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t previous = uselocale(utf8Locale);
  int columns = 0;
  std::mbstate_t state{};
  for (std::size_t at = 0; at < utf8.size();) {
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, utf8.data() + at, utf8.size() - at, &state);
    if (length == 0 || length > utf8.size() - at) {
      // A byte that starts no character: one column, as a terminal shows a stand-in.
      state = {};
      ++at;
      ++columns;
      continue;
    }
    columns += std::max(wcwidth(wide), 0);
    at += length;
  }
  uselocale(previous);
  return columns;
}

}  // namespace tavorix::test
