// The process-wide records of the input layer, back to their state before start-up. The key
// buffers belong to their windows' records and go with the windows.
#pragma once

namespace tavorix {

// The input-method link and the input statement's request.
void ResetInputRecords();

}  // namespace tavorix
