/*
 * Scans a path once for its last separator, then trims the file name by whole characters.
 */
#include "runtime/ModuleName.h"

namespace tavorix {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == ':' || c == '/';
}

bool IsLead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::string ModuleNameFromPath(std::string_view cp932Path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp932Path.size();) {
    // The second byte of a double-byte character can equal "\", so both bytes are skipped
    // together.
    if (IsLead(cp932Path[i]) && i + 1 < cp932Path.size()) {
      i += 2;
      continue;
    }
    if (IsSeparator(cp932Path[i])) start = i + 1;
    ++i;
  }
  std::string_view name = cp932Path.substr(start);
  name = name.substr(0, name.find('.'));
  std::size_t end = 0;
  while (end < name.size()) {
    const std::size_t step = IsLead(name[end]) && end + 1 < name.size() ? 2 : 1;
    // With 126 bytes taken, a double-byte character would make 128, so the name ends at 126.
    if (end + step > kModuleNameLimit) break;
    end += step;
  }
  return std::string(name.substr(0, end));
}

}  // namespace tavorix
