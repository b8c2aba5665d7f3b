// One reset for the whole process: every layer's process-wide records as a new process has them,
// with the layers connected as start-up connects them. Every test fixture, benchmark and fuzz
// target starts (and ends) with it, so that no test sees what another left behind.
#pragma once

namespace tavorix {

// The runtime's own records: the termination state and the pause.
void ResetRuntimeRecords();

// Removes the installed platform first (its windows are destroyed, each releasing its record
// while every record is still as it was), then resets the records of each layer from the top
// down, and connects the layers' hooks again.
void ResetProcess();

}  // namespace tavorix
