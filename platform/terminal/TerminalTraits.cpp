#include "platform/terminal/TerminalTraits.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tavorix::platform::terminal {
namespace {

// The character set that the name of a locale that is not installed asks for ("ja_JP.UTF-8",
// "ja_JP.eucJP"): the terminal uses it all the same.
std::string CodesetOfLocaleName(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    if (c != '-' && c != '_')
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (plain.find("utf8") != std::string::npos) return "UTF-8";
  if (plain.find("eucjp") != std::string::npos) return "EUC-JP";
  if (plain.find("sjis") != std::string::npos || plain.find("shiftjis") != std::string::npos) {
    return "SHIFT_JIS";
  }
  return "ANSI_X3.4-1968";
}

}  // namespace

TerminalTraits DetectTerminalTraits() {
  TerminalTraits traits;
  // The locale the environment asks for, without changing the process's own.
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    traits.codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
  } else {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      name = std::getenv(variable);
      if (name != nullptr && *name != '\0') break;
    }
    traits.codeset = CodesetOfLocaleName(name != nullptr ? name : "");
  }
  const char* term = std::getenv("TERM");
  traits.depth = ChooseColorDepth(std::getenv("COLORTERM"), term);
  traits.linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  return traits;
}

}  // namespace tavorix::platform::terminal
