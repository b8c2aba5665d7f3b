#include "runtime/Break.h"

#include "runtime/Fault.h"
#include "runtime/Supervisor.h"

namespace tavorix {

namespace {

// Shows the interruption on the screen and waits for a key before the program ends.
void ShowBreakReport() {}

}  // namespace

void RaiseBreak() {
  BreakEvent& event = TheSupervisor().breakEvent;
  if (event.enabled) event.pending = true;
}

void HandleBreak() {
  if (!TheSupervisor().breakEvent.enabled) return;
  ShowBreakReport();
  CommonEnd();
}

}  // namespace tavorix
