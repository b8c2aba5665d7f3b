/*
 * Assigns fresh values to the shared records in place, so references to them stay valid.
 */
#include "base/BaseReset.h"

#include "platform/FloatFlags.h"

#include "base/Break.h"
#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/StartupState.h"
#include "base/Supervisor.h"

namespace tavorix {

void ResetBaseRecords() {
  platform::ResetFloatEnvironment();
  TheErrorState() = {};
  TheSupervisor() = {};
  TheWindowRoles() = {};
  // A plain {} would leave kClearLineKey at 0 here.
  TheOptionTable() = BuildOptions();
  TheStartupState() = {};
  TheBreakHooks() = {};
}

}  // namespace tavorix
