// Text at the edge of the Windows API: the wide characters that its functions take and give,
// converted explicitly from and to code page 932 (the model's text) and UTF-8 (paths, pipes and
// settings), whatever code page the system itself runs with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorix::platform::win32 {

// Every byte sequence converts: a lead byte without its trail byte becomes U+30FB.
std::wstring Cp932ToWide(std::string_view bytes);
// Nothing when a character has no code page 932 form; never a look-alike ("best fit") character.
std::optional<std::string> WideToCp932(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace tavorix::platform::win32
