// The terminal backend: the program's window is the terminal it runs in, one cell one pixel.
#pragma once

#include <memory>

#include "platform/Backend.h"

namespace tavorix::platform {

// Takes the process's terminal (alternate screen, raw input) until the backend is destroyed;
// nullptr when the process has no terminal.
std::unique_ptr<Backend> CreateTerminalBackend();

// Whether the terminal named by TERM can show the window: its description has cursor addressing
// (a dumb terminal, or one without TERM, has none).
bool TerminalCanShowWindow();

}  // namespace tavorix::platform
