// Faults and the common end: how a statement stops the program from any depth.
#pragma once

#include <cstdint>

namespace tavorix {

using ErrorCode = std::uint16_t;
struct ModuleRecord;

// Thrown by RaiseError. Unwinding releases the temporary texts of the interrupted statement on the
// way to ProgramEntry, which shows the report and ends the program.
struct RuntimeFault {
  ErrorCode code;
};

// Thrown by CommonEnd. ProgramEntry catches it, shuts the system down once and returns ExitCode.
struct ProgramEnd {};

struct ErrorState {
  ErrorCode code = 0;                    // last error, 0 until the first one
  std::uint16_t line = 0;                // StatementLine when it was raised
  const ModuleRecord* module = nullptr;  // current module when it was raised
  bool inError = false;  // a report or the shut-down is under way: errors are ignored
};

ErrorState& TheErrorState();

// Records the fault and unwinds to ProgramEntry. Returns only when the call is ignored (code 0, or
// the in-error flag already set); the caller then carries on with a harmless result.
void RaiseError(ErrorCode code);

// Abandons the program's frames and ends the program through ProgramEntry.
[[noreturn]] void CommonEnd();

}  // namespace tavorix
