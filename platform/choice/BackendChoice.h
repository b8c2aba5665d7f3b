// Which backend a process runs on, chosen once at start-up.
#pragma once

#include <memory>
#include <string_view>

#include "platform/Backend.h"

namespace tavorix::platform {

enum class BackendKind { Window, Terminal, Headless };

struct BackendCircumstances {
  std::string_view forced;  // TAVORIX4_BACKEND: "window", "terminal", "headless" or empty
  bool inputIsTerminal = false;
  bool displayAvailable = false;
  bool windowBuilt = false;
  bool terminalBuilt = false;
};

// Headless when standard input is not a terminal (a pipe run); otherwise the desktop window where
// a display is available, else the terminal. A forced backend wins when it is built; the first
// built one of the automatic order stands in for one that is not.
BackendKind ChooseBackend(const BackendCircumstances& circumstances);

// The circumstances of this process: its environment, standard input and build.
BackendCircumstances ProcessCircumstances();

// The backend of that kind; a headless one reads standard input as the keyboard (PipeBackend), and
// stands in for a terminal backend that cannot take the process's terminal.
std::unique_ptr<Backend> CreateBackend(BackendKind kind);

}  // namespace tavorix::platform
