#include "platform/win32/WideText.h"

#include "platform/win32/WindowsApi.h"

#include <utility>

namespace tavorix::platform::win32 {

namespace {

constexpr UINT kCp932 = 932;

// Characters that other converters take as the code page 932 characters shown with them (the
// JIS forms of the wave dash, the double bar, the minus and three currency and logic signs);
// Windows's own table knows only the full-width forms.
constexpr std::pair<wchar_t, wchar_t> kJisForms[] = {
    {L'\u301C', L'\uFF5E'}, {L'\u2016', L'\u2225'}, {L'\u2212', L'\uFF0D'},
    {L'\u00A2', L'\uFFE0'}, {L'\u00A3', L'\uFFE1'}, {L'\u00AC', L'\uFFE2'},
};

wchar_t FullWidthForm(wchar_t character) {
  for (const auto& [jis, fullWidth] : kJisForms) {
    if (character == jis) return fullWidth;
  }
  return character;
}

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring Cp932ToWide(std::string_view bytes) {
  return ToWide(kCp932, bytes);
}

std::optional<std::string> WideToCp932(std::wstring_view text) {
  if (text.empty()) return std::string();
  std::wstring wide(text);
  for (wchar_t& character : wide) character = FullWidthForm(character);
  const int size = static_cast<int>(wide.size());
  // Without WC_NO_BEST_FIT_CHARS, "é" would become "e"; the default character marks a character
  // that has no form at all.
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

std::wstring Utf8ToWide(std::string_view text) {
  return ToWide(CP_UTF8, text);
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace tavorix::platform::win32
