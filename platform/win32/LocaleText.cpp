// The locale's text on Windows: UTF-8, whatever code page the system runs with, since the
// program's pipes, paths and settings are UTF-8 there; conversions go through the wide characters
// of the Windows API with code page 932 named explicitly. A line of standard input that is not
// UTF-8 is read in the system's ANSI code page instead.
#include "platform/win32/WindowsApi.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/Cp932.h"
#include "platform/LocaleText.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {

namespace {

constexpr char kReplacement[] = "?";
constexpr UINT kCp932 = 932;

// The second byte of a double-byte character of code page 932.
bool IsCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The length of the UTF-8 sequence that a first byte starts; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char first) {
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

}  // namespace

void SetLocaleFromEnvironment() {
  // The C library would turn each line feed written into a carriage return and a line feed, and
  // drop carriage returns read: the standard streams pass their bytes unchanged instead.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::optional<std::size_t> LocaleCharacterLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[0]));
  if (length == 0) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return 0;
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return std::nullopt;
  }
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(length),
                          nullptr, 0) == 0) {
    return std::nullopt;
  }
  return length;
}

std::optional<std::string> LocaleCharacterToCp932(std::string_view character) {
  if (character.empty()) return std::nullopt;
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, character.data(),
                          static_cast<int>(character.size()), nullptr, 0) == 0) {
    return std::nullopt;
  }
  return win32::WideToCp932(win32::Utf8ToWide(character));
}

std::string Cp932ToLocale(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t take = CharacterLength(text, 0);
    const std::string_view piece = text.substr(0, take);
    // A lead byte left alone at the end has no character.
    if (take == 1 && IsLeadByte(static_cast<unsigned char>(piece[0]))) {
      out += kReplacement;
    } else {
      const std::wstring wide = win32::Cp932ToWide(piece);
      out += wide.empty() ? std::string(kReplacement) : win32::WideToUtf8(wide);
    }
    text.remove_prefix(take);
  }
  return out;
}

void AppendCp932ToLocale(std::string& out, std::string_view text) {
  out += Cp932ToLocale(text);
}

// A console's pipes come in the ANSI code page by default (echo, type and most console programs
// write in it), so a line that is not UTF-8 is read in it instead of being lost.
bool InputFallbackAvailable() {
  const UINT codePage = GetACP();
  return codePage != CP_UTF8 && IsValidCodePage(codePage) != FALSE;
}

std::optional<std::size_t> FallbackCharacterLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const UINT codePage = GetACP();
  if (codePage == kCp932) {
    if (!IsLeadByte(first)) return 1;
    if (bytes.size() < 2 || !IsCp932TrailByte(static_cast<unsigned char>(bytes[1]))) {
      return std::nullopt;
    }
    return 2;
  }
  if (IsDBCSLeadByteEx(codePage, first) == FALSE) return 1;
  if (bytes.size() < 2) return std::nullopt;
  return 2;
}

std::optional<std::string> FallbackCharacterToCp932(std::string_view character) {
  if (character.empty()) return std::nullopt;
  const UINT codePage = GetACP();
  // The model's own bytes: taken as they are, so that no character becomes another of its forms.
  if (codePage == kCp932) return std::string(character);
  const int size = static_cast<int>(character.size());
  wchar_t wide[2];
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, character.data(), size, wide, 2);
  if (length <= 0) return std::nullopt;
  return win32::WideToCp932(std::wstring_view(wide, static_cast<std::size_t>(length)));
}

// The system converts between code page 932 and UTF-8 itself; there is nothing to load.
bool LocaleConvertersAvailable() {
  return true;
}

}  // namespace tavorix::platform
