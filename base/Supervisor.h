// The statement supervisor: which module and source line are running, the pump countdown, the
// break.
#pragma once

#include <cstdint>

namespace tavorix {

struct ModuleRecord;

struct BreakEvent {
  bool enabled = false;
  bool pending = false;
};

struct StatementSupervisor {
  std::uint16_t statementLine = 0;
  const ModuleRecord* mainModule = nullptr;
  const ModuleRecord* currentModule = nullptr;
  std::uint32_t statementCounter = 0;
  std::uint32_t pumpInterval = 10;
  std::uint32_t statementsRun = 0;  // every hook call, wrapping; tells a wait loop from work
  BreakEvent breakEvent;
};

namespace detail {
// Constant-initialised, so the statement hook reaches it without a guard.
inline StatementSupervisor supervisor;
}  // namespace detail

inline StatementSupervisor& TheSupervisor() {
  return detail::supervisor;
}

inline void SetStatementLine(std::uint16_t line) {
  TheSupervisor().statementLine = line;
}
void SetMainModule(const ModuleRecord& record);
void SetCurrentModule(const ModuleRecord& record);

}  // namespace tavorix
