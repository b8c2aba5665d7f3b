/*
 * Serves the window's messages between statements, then takes a pending break if breaks are
 * enabled.
 */
#include "runtime/StatementHook.h"

#include "base/Break.h"
#include "base/Fault.h"
#include "platform/Platform.h"

namespace tavorix {

void PumpAtStatement() {
  StatementSupervisor& supervisor = TheSupervisor();
  // Reloaded before anything is dispatched, so that a statement run meanwhile counts down instead
  // of pumping again.
  supervisor.statementCounter = supervisor.pumpInterval;
  if (!PumpMessages()) CommonEnd();
  BreakEvent& event = supervisor.breakEvent;
  if (event.enabled && event.pending) {
    // Cleared first, since HandleBreak may end the program.
    event.pending = false;
    HandleBreak();
  }
}

bool PumpMessages() {
  platform::Platform& platform = platform::ThePlatform();
  platform::Message message;
  while (platform.Messages().Peek(message, true)) {
    if (message.kind == platform::MessageKind::Quit) return false;
    platform.Messages().Dispatch(message);
  }
  return true;
}

}  // namespace tavorix
