// Runtime error reports, and the pause that has the user acknowledge a report with a key.
#pragma once

#include <cstdint>

#include "base/Fault.h"
#include "base/ModuleRecord.h"

namespace tavorix {

// Shows the report line of the error, with the explanation of the error-text library when there
// is one, on the main window's screen followed by the pause, or in a message box when there is no
// usable window. Returns when the user has acknowledged it.
void ReportRuntimeError(const ModuleRecord* module, ErrorCode code, std::uint16_t line);

// Shows the pause prompt (after the break report for a break pause) and waits for a key or a
// double-click; F1 during an error pause asks for the help of the error. Ends the program when
// the window goes away or the quit message arrives.
void PauseForKey(bool breakPause);

// Ends the wait of the pause as a key would; the main window calls it on a double-click.
void EndPauseWait();

struct PauseState {
  bool waiting = false;  // set while the pause waits; a double-click clears it
};

PauseState& ThePauseState();

}  // namespace tavorix
