// The process-wide state that start-up fills: the module name, which titles the main window and,
// with ".EXE" appended, every message box.
#pragma once

#include <string>

namespace tavorix {

struct StartupState {
  std::string moduleName = "Tavorix4";
  std::string commandLineTail;  // kept for the program, which never reads it
};

inline StartupState& TheStartupState() {
  static StartupState state;
  return state;
}

// The title of every message box of the system, whatever the executable's real extension.
inline std::string MessageBoxTitle() {
  return TheStartupState().moduleName + ".EXE";
}

}  // namespace tavorix
