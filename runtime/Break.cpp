/*
 * Raising a break only marks it pending; handling one pauses before the common end.
 */
#include "runtime/Break.h"

#include "runtime/ErrorReport.h"
#include "runtime/Fault.h"
#include "runtime/Supervisor.h"

namespace tavorix {

void RaiseBreak() {
  BreakEvent& event = TheSupervisor().breakEvent;
  if (event.enabled) event.pending = true;
}

void HandleBreak() {
  // Checked again, so a break left pending when breaks are disabled does nothing.
  if (!TheSupervisor().breakEvent.enabled) return;
  PauseForKey(true);
  CommonEnd();
}

}  // namespace tavorix
