// The process-wide state that start-up fills: the module name, which titles the main window and,
// with ".EXE" appended, every message box.
#pragma once

#include <string>

namespace tavorix {

struct StartupState {
  std::string moduleName = "Tavorix4";
};

inline StartupState& TheStartupState() {
  static StartupState state;
  return state;
}

}  // namespace tavorix
