// The whole-text conversion from the locale's character set, the same on every operating system:
// character by character through the conversions of posix/ or win32/LocaleText.cpp.
#include "platform/LocaleText.h"

namespace tavorix::platform {

std::string LocaleToCp932(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::optional<std::size_t> length = LocaleCharacterLength(text);
    // A character cut off by the end of the text is taken whole, and has no form.
    const std::size_t take = length.value_or(1) == 0 ? text.size() : length.value_or(1);
    const std::optional<std::string> converted =
        length && *length != 0 ? LocaleCharacterToCp932(text.substr(0, take)) : std::nullopt;
    out += converted ? *converted : "?";
    text.remove_prefix(take);
  }
  return out;
}

}  // namespace tavorix::platform
