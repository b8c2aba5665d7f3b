#include "text/FloatStatus.h"

#include <cfenv>

#include "base/Fault.h"

namespace tavorix {

void ClearRaisedFloatFlags() {
  // Reading the flags is cheap, clearing them is not: clear only what is set.
  if (const int raised = std::fetestexcept(FE_ALL_EXCEPT)) std::feclearexcept(raised);
}

void CheckFloatResult() {
  const int all = std::fetestexcept(FE_ALL_EXCEPT);
  if (all == 0) return;
  std::feclearexcept(all);
  const int raised = all & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) RaiseError(5);
  if (raised & FE_DIVBYZERO) RaiseError(11);
  if (raised & FE_OVERFLOW) RaiseError(6);
}

}  // namespace tavorix
