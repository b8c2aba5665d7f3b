// The terminal backend: the program's window is the terminal it runs in, one cell one pixel.
#pragma once

#include <memory>

#include "platform/Backend.h"

namespace tavorix::platform {

// Takes the process's terminal (alternate screen, raw input) until the backend is destroyed;
// nullptr when the process has no terminal.
std::unique_ptr<Backend> CreateTerminalBackend();

}  // namespace tavorix::platform
