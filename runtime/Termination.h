// The end of the program: the end statement, the exit code, and the shut-down that every road to
// the end goes through once.
#pragma once

#include <cstdint>

namespace tavorix {

struct TerminationState {
  std::uint16_t exitCode = 0;  // ExitCode: written only by EndProgram
  bool shutDown = false;       // ShutDown has run
};

TerminationState& TheTermination();

// The end statement: keeps the exit code and goes to the common end.
[[noreturn]] void EndProgram(std::uint16_t code);

// Closes the main window (serving what its queue still holds), stops every later error from being
// reported, and releases the text storage and the input-method link. Runs only once; later calls
// do nothing.
void ShutDown();

}  // namespace tavorix
