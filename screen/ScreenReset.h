// The process-wide records of the screen layer, back to their state before start-up. The text
// screens themselves belong to their windows' records and go with the windows.
#pragma once

namespace tavorix {

// The print statement's target.
void ResetScreenRecords();

}  // namespace tavorix
