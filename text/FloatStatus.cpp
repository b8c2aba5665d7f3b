#include "text/FloatStatus.h"

#include <cfenv>

#include "base/Fault.h"

namespace tavorix {

void CheckFloatResult() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  std::feclearexcept(FE_ALL_EXCEPT);
  if (raised & FE_INVALID) RaiseError(5);
  if (raised & FE_DIVBYZERO) RaiseError(11);
  if (raised & FE_OVERFLOW) RaiseError(6);
}

}  // namespace tavorix
