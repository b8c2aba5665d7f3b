#include "runtime/ProgramEntry.h"

#include <utility>

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/StartupState.h"
#include "base/Supervisor.h"
#include "base/SystemAlert.h"
#include "input/InputMethodLink.h"
#include "platform/ExecutablePath.h"
#include "platform/FloatFlags.h"
#include "platform/LocaleText.h"
#include "runtime/ConnectLayers.h"
#include "runtime/ErrorReport.h"
#include "runtime/MainForm.h"
#include "runtime/ModuleName.h"
#include "runtime/Termination.h"
#include "screen/TextScreen.h"

namespace tavorix {

namespace {

constexpr std::uint32_t kFailedStatus = 1;

// The process-wide records as a starting process has them.
void ResetProcessState(std::string commandLineTail) {
  platform::ResetFloatEnvironment();
  ConnectLayers();
  TheStartupState().commandLineTail = std::move(commandLineTail);
  TheStartupState().moduleName = ExecutableModuleName();
  TheSupervisor() = {};
  TheSupervisor().pumpInterval = TheOptionTable().pumpInterval;
  TheSupervisor().breakEvent.enabled = true;
  TheErrorState() = {};
  TheTermination() = {};
  TheWindowRoles() = {};
}

// The drawing surface, the text buffer and the input-method link; none of them stops start-up.
void PrepareProgramStart(platform::WindowHandle window) {
  const ScreenState* state = FindScreenState(window);
  if (state != nullptr && state->scaleMode == 0 &&
      TheOptionTable().Word(OptionTable::kNoDrawingSurface) == 0 && !CreateDrawingSurface(window)) {
    ShowSystemAlert(AlertTable::A, 5);
  }
  if (!CreateTextBuffer(window)) {
    ShowSystemAlert(AlertTable::A, 2);
    return;
  }
  OpenInputMethodLink();
}

// Runs the program to its end; true when a runtime error ended it.
bool RunToTheEnd(platform::WindowHandle window, Program program) {
  try {
    PrepareProgramStart(window);
    program();
    CommonEnd();
  } catch (const ProgramEnd&) {
    return false;
  } catch (const RuntimeFault&) {
    // The program's frames and the statement's temporary texts are gone; the report follows.
  }
  const ErrorState& error = TheErrorState();
  try {
    ReportRuntimeError(error.module, error.code, error.line);
  } catch (const ProgramEnd&) {
  }
  return true;
}

}  // namespace

std::string ExecutableModuleName() {
  return ModuleNameFromPath(platform::LocaleToCp932(platform::ExecutablePath()));
}

std::uint32_t ProgramEntry(std::string commandLineTail, platform::ShowState show, Program program) {
  ResetProcessState(std::move(commandLineTail));
  if (!RegisterMainClass()) {
    ShowSystemAlert(AlertTable::A, 3);
    return 0;
  }
  CreationFailure failure;
  const platform::WindowHandle window = CreateMainForm(failure);
  if (window == 0) {
    ShowSystemAlert(AlertTable::A, CreationFailureAlert(failure.kind));
    return 0;
  }
  ShowMainForm(window, show);
  const bool failed = RunToTheEnd(window, program);
  ShutDown();
  return failed ? kFailedStatus : TheTermination().exitCode;
}

}  // namespace tavorix
