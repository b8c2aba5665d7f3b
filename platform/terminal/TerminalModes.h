// The modes the program runs the terminal in, and the way back to the user's: what the session
// writes on entering and what it writes on every road out.
#pragma once

#include <string>

#include "platform/terminal/TerminalTraits.h"

namespace tavorix::platform::terminal {

// The alternate screen (which keeps the user's screen for afterwards) and the title stack where
// the terminal has them, autowrap off, bracketed paste, default colours, the cursor hidden, and
// mouse presses, releases and the wheel reported in SGR form for the whole run.
std::string EnterModesSequence(const TerminalTraits& traits);
// The user's screen, title, cursor shape and modes again.
std::string LeaveModesSequence(const TerminalTraits& traits);

}  // namespace tavorix::platform::terminal
