// Conversion between the locale's character set and code page 932, the only text of the model.
// Backends and the executable's path use it at the edge; everything above them stays code page 932.
// One implementation per operating system (posix/LocaleText.cpp: the C library's locale and
// iconv).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavorix::platform {

// Sets the process's locale from the environment. A locale of plain ASCII (C or POSIX) has no form
// for a single Japanese character, so it is taken as its UTF-8 form instead, the character set of
// today's terminals and pipes; the environment is changed to match, so that a backend which reads
// the locale from it sees the same.
void SetLocaleFromEnvironment();

// The byte length of the locale character at the start of `bytes`: 0 when the bytes end inside
// a character (more input is needed), nullopt when the first byte starts no valid character.
std::optional<std::size_t> LocaleCharacterLength(std::string_view bytes);

// One locale character to its code page 932 bytes; nullopt when it has no code page 932 form.
std::optional<std::string> LocaleCharacterToCp932(std::string_view character);

// The second character set of standard input, for a line that is not valid in the locale's own:
// on Windows the system's ANSI code page, in which a console's pipes come by default; none
// elsewhere (and none on Windows when that code page is UTF-8 itself).
bool InputFallbackAvailable();
// As LocaleCharacterLength and LocaleCharacterToCp932, in the second character set; `bytes` is
// the rest of a whole line, so a character cut off by its end is no character (nullopt).
std::optional<std::size_t> FallbackCharacterLength(std::string_view bytes);
std::optional<std::string> FallbackCharacterToCp932(std::string_view character);

// Whole texts; a character that does not convert becomes "?".
std::string LocaleToCp932(std::string_view text);
std::string Cp932ToLocale(std::string_view text);
// Cp932ToLocale(text) put at the end of `out`: a caller converting row after row into the same
// string reuses its storage.
void AppendCp932ToLocale(std::string& out, std::string_view text);

// Whether the conversions between the locale's character set and code page 932 can be had at all
// (the system has both converters and the memory to open them).
bool LocaleConvertersAvailable();

}  // namespace tavorix::platform
