/*
 * Stores the record's address, not a copy, so the record must outlive its use.
 */
#include "base/Supervisor.h"

namespace tavorix {

void SetMainModule(const ModuleRecord& record) {
  TheSupervisor().mainModule = &record;
}
void SetCurrentModule(const ModuleRecord& record) {
  TheSupervisor().currentModule = &record;
}

}  // namespace tavorix
