#include "base/Fault.h"

#include "platform/FloatFlags.h"

#include "base/Supervisor.h"

namespace tavorix {

ErrorState& TheErrorState() {
  static ErrorState state;
  return state;
}

void RaiseError(ErrorCode code) {
  // The arithmetic unit goes back to its start-up state: all exceptions masked, flags clear.
  platform::ResetFloatEnvironment();
  ErrorState& state = TheErrorState();
  if (state.inError || code == 0) return;
  state.code = code;
  state.line = TheSupervisor().statementLine;
  state.module = TheSupervisor().currentModule;
  state.inError = true;
  throw RuntimeFault{code};
}

void CommonEnd() {
  throw ProgramEnd{};
}

}  // namespace tavorix
