#include "text/FloatStatus.h"

#include "base/Fault.h"

namespace tavorix {

void ReportFloatFlags(int raised) {
  // Clearing the flags is not cheap: only what is set.
  platform::ClearFloatFlags(raised);
  if (raised & FE_INVALID) RaiseError(5);
  if (raised & FE_DIVBYZERO) RaiseError(11);
  if (raised & FE_OVERFLOW) RaiseError(6);
}

}  // namespace tavorix
