// The hook that runs before every statement: every eleventh call serves the window's messages,
// ends the program when the window has gone, and honours a pending break.
#pragma once

#include "base/Supervisor.h"

namespace tavorix {

// The pumping visit of the hook: reloads the countdown, drains the queue, takes the break.
// Does not return when the quit message was taken or a break ends the program.
void PumpAtStatement();

// Ten calls out of eleven are one count, one test and one decrement; the very first call pumps.
inline void StatementHook() {
  StatementSupervisor& supervisor = TheSupervisor();
  ++supervisor.statementsRun;
  if (supervisor.statementCounter != 0) [[likely]] {
    --supervisor.statementCounter;
    return;
  }
  PumpAtStatement();
}

// Dispatches every waiting message to its window. False when it took the quit message.
bool PumpMessages();

}  // namespace tavorix
