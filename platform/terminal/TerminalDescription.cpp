// What the terminal's description (terminfo, found by TERM) says it can do. The terminfo library
// is loaded here, when a terminal is about to be used, and not with the program: the program's
// other runs (a window, a pipe) never need it, and every library the program itself is linked
// with is searched first by each symbol lookup of the libraries a window loads.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/TerminalBackend.h"

namespace tavorix::platform {

namespace {

// The terminfo library's calls used here (their C declarations, with the terminal's record kept
// opaque).
struct TerminalRecord;
using SetupTermCall = int (*)(const char* name, int fd, int* found);
using StringCapabilityCall = char* (*)(const char* name);
using DeleteTermCall = int (*)(TerminalRecord* terminal);
constexpr int kOk = 0;

// The terminfo library under its names: on its own, or inside the wide-character curses library
// of systems that do not split it off. Loaded once; nothing of it is ever unloaded.
void* OpenTerminfoLibrary() {
  for (const char* name : {"libtinfo.so.6", "libtinfo.so", "libncursesw.so.6"}) {
    if (void* library = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) return library;
  }
  return nullptr;
}

}  // namespace

bool TerminalCanShowWindow() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return false;  // nothing says what the terminal is
  // A name that the machine's database does not know (or a machine without a database, or
  // without the library that reads it) tells nothing: the terminals of today address their
  // cursor, and many are newer than the database.
  void* library = OpenTerminfoLibrary();
  if (library == nullptr) return true;
  const auto setupTerm = reinterpret_cast<SetupTermCall>(dlsym(library, "setupterm"));
  const auto stringCapability = reinterpret_cast<StringCapabilityCall>(dlsym(library, "tigetstr"));
  const auto deleteTerm = reinterpret_cast<DeleteTermCall>(dlsym(library, "del_curterm"));
  auto* const currentTerm = static_cast<TerminalRecord**>(dlsym(library, "cur_term"));
  bool addressable = true;
  if (setupTerm != nullptr && stringCapability != nullptr && deleteTerm != nullptr &&
      currentTerm != nullptr) {
    int found = 0;
    if (setupTerm(name, STDIN_FILENO, &found) != kOk) {
      addressable = found != 1;  // 1: a terminal without cursor addressing (hard copy)
    } else {
      const char* cursorAddress = stringCapability("cup");
      addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
      deleteTerm(*currentTerm);
    }
  }
  // The library stays loaded, as it would be linked: what it set up for itself stays with it.
  return addressable;
}

}  // namespace tavorix::platform
