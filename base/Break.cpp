/*
 * Splits a break in two: RaiseBreak only sets a flag, while HandleBreak unwinds the program by an
 * exception.
 */
#include "base/Break.h"

#include "base/Fault.h"
#include "base/Supervisor.h"

namespace tavorix {

BreakHooks& TheBreakHooks() {
  static BreakHooks hooks;
  return hooks;
}

void RaiseBreak() {
  BreakEvent& event = TheSupervisor().breakEvent;
  if (event.enabled) event.pending = true;
}

void HandleBreak() {
  if (!TheSupervisor().breakEvent.enabled) return;
  // The report must come first, because CommonEnd throws.
  if (const auto showBreakPause = TheBreakHooks().showBreakPause) showBreakPause();
  CommonEnd();
}

}  // namespace tavorix
