#include "base/Supervisor.h"

namespace tavorix {

void SetStatementLine(std::uint16_t line) {
  TheSupervisor().statementLine = line;
}
void SetMainModule(const ModuleRecord& record) {
  TheSupervisor().mainModule = &record;
}
void SetCurrentModule(const ModuleRecord& record) {
  TheSupervisor().currentModule = &record;
}

}  // namespace tavorix
