#include "base/BaseReset.h"

#include <cfenv>

#include "base/Break.h"
#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/StartupState.h"
#include "base/Supervisor.h"

namespace tavorix {

void ResetBaseRecords() {
  std::fesetenv(FE_DFL_ENV);
  TheErrorState() = {};
  TheSupervisor() = {};
  TheWindowRoles() = {};
  TheOptionTable() = BuildOptions();
  TheStartupState() = {};
  TheBreakHooks() = {};
}

}  // namespace tavorix
