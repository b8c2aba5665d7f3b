// The program's floating-point status flags kept apart from those of the system's code. Code of
// others runs inside the system's message calls on the program's thread (message hooks, input
// methods, the procedures of the system's own windows), and the calling convention lets a call
// leave the status flags changed: set, which the program's checks would take for faults of its own
// arithmetic, or cleared (Wine clears the x87 unit's flags when a hook has run), which would hide a
// fault of the program's that is still to be reported.
#pragma once

#include <cfenv>

#include "platform/FloatFlags.h"

namespace tavorix::platform::win32 {

// For the life of the scope: the status flags are the program's again when it ends, those set
// before it kept and those set inside it cleared. The flags are read from the units themselves
// (some nanoseconds; the C runtime's fetestexcept takes far longer under Wine), and written only
// when the system's code changed them.
class SystemFloatFlags {
 public:
  SystemFloatFlags() : before_(Raised()) {}
  ~SystemFloatFlags() {
    const int now = Raised();
    if (now == before_) [[likely]]
      return;
    if (const int foreign = now & ~before_; foreign != 0) ClearFloatFlags(foreign);
    if (const int lost = before_ & ~now; lost != 0) std::feraiseexcept(lost);
  }
  SystemFloatFlags(const SystemFloatFlags&) = delete;
  SystemFloatFlags& operator=(const SystemFloatFlags&) = delete;

 private:
  static int Raised() { return RaisedFloatFlags(); }

  int before_;
};

}  // namespace tavorix::platform::win32
