// The process-wide records of the base layer, back to their state before start-up.
#pragma once

namespace tavorix {

// The error state, the supervisor with its break, the main and active window handles, the option
// table, the start-up state, the break's hooks, and the floating-point environment.
void ResetBaseRecords();

}  // namespace tavorix
