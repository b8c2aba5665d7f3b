// Which backend a process runs on, chosen once at start-up.
#pragma once

#include <memory>
#include <string_view>

#include "platform/Backend.h"

namespace tavorix::platform {

enum class BackendKind { Window, Terminal, Headless };

struct BackendCircumstances {
  std::string_view forced;  // TAVORIX4_BACKEND: "window", "terminal", "headless" or empty
  // Standard input is a pipe, a socket or a file: a pipe run, whatever else there is.
  bool inputIsStream = false;
  bool displayAvailable = false;
  bool windowBuilt = false;
  bool terminalBuilt = false;
};

// Headless when standard input is a pipe or a file; otherwise the desktop window where a display
// is available (also when standard input is /dev/null, as for a program started from a desktop
// menu), else the terminal. A forced backend wins when it is built; the first built one of the
// automatic order stands in for one that is not.
BackendKind ChooseBackend(const BackendCircumstances& circumstances);

// The circumstances of this process: its environment, standard input and build.
BackendCircumstances ProcessCircumstances();

// The backend of that kind, for a program whose windows the desktop knows by `programClass`. A
// window that cannot be opened (the display does not answer) is told on standard error in one
// line and the terminal stands in for it; a headless backend that reads standard input as the
// keyboard (PipeBackend) stands in for a terminal backend that cannot take the process's terminal.
std::unique_ptr<Backend> CreateBackend(BackendKind kind, std::string_view programClass);

}  // namespace tavorix::platform
