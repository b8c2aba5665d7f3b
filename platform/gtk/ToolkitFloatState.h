// The program's floating-point state kept apart from the toolkit's. The toolkit runs on the
// program's thread, and what it works out sets flags of the arithmetic unit (on a virtual display
// its reading of every pointer motion divides by zero); the program's checks would take them for
// faults of its own arithmetic.
#pragma once

#include "platform/FloatFlags.h"

namespace tavorix::platform::desktop {

// For the life of the scope: the toolkit's code runs inside it, and the flags, rounding and masks
// are the program's again when it ends. Saving and restoring takes some 200 ns: only around the
// toolkit's main loop, never on the program's every statement.
class ToolkitFloatState {
 public:
  ToolkitFloatState() : saved_(SaveFloatEnvironment()) {}
  ~ToolkitFloatState() { RestoreFloatEnvironment(saved_); }
  ToolkitFloatState(const ToolkitFloatState&) = delete;
  ToolkitFloatState& operator=(const ToolkitFloatState&) = delete;

 private:
  FloatEnvironment saved_;
};

}  // namespace tavorix::platform::desktop
