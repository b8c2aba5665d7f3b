// UTF-8 text written in our sources (the error texts, the tests' kana) to code page 932 bytes.
// One implementation per operating system (posix/Utf8ToCp932.cpp: iconv).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorix::platform {

// Nothing when the converter is missing or a character has no code page 932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

}  // namespace tavorix::platform
