// What the terminal's description (terminfo, found by TERM) says it can do. Kept apart from the
// rest of the backend: the description's header defines its capabilities' names as macros, so
// the platform's own header comes before it.
#include "platform/terminal/TerminalBackend.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace tavorix::platform {

bool TerminalCanShowWindow() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return false;  // nothing says what the terminal is
  int found = 0;
  // A name that the machine's database does not know (or a machine without one) tells nothing:
  // the terminals of today address their cursor, and many are newer than the database.
  if (setupterm(name, STDIN_FILENO, &found) != OK) return found != 1;
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addressable;
}

}  // namespace tavorix::platform
