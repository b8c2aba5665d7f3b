// The process entry of the system: start-up, the program, and the common end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace tavorix {

using Program = void (*)();

// Prepares the process-wide state, creates and shows the main form, runs the program on this
// thread and, whichever road ends it, shuts the system down once. Returns the exit code; a
// runtime error ends with 1 after its report.
std::uint32_t ProgramEntry(std::string commandLineTail, platform::ShowState show, Program program);

// The executable's module name: its path read whole and converted to code page 932.
std::string ExecutableModuleName();

}  // namespace tavorix
