// The process reset: every layer's records as a new process has them, the platform gone with its
// windows, and the layers' hooks connected again.
#include "runtime/ProcessReset.h"

#include <gtest/gtest.h>

#include "base/Break.h"
#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/StartupState.h"
#include "base/Supervisor.h"
#include "input/InputMethodLink.h"
#include "input/LineInput.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ErrorReport.h"
#include "runtime/Termination.h"
#include "screen/PrintStatement.h"
#include "tests/support/MainFormWindow.h"
#include "text/TextStorage.h"

namespace tavorix {
namespace {

// Each record is given a value that a new process would not have, so a layer the reset passes over
// fails its own check below.
TEST(ProcessResetTest, LeavesEveryLayerAsANewProcessHasIt) {
  // Clears what earlier tests in the same process left behind, before a platform of this test's
  // own is installed.
  ResetProcess();
  platform::InstallPlatform(
      std::make_unique<platform::Platform>(std::make_unique<platform::HeadlessBackend>()));
  const platform::WindowHandle window = OpenMainForm();
  ASSERT_NE(window, 0u);
  TheErrorState() = {5, 10, nullptr, true};
  TheSupervisor().statementLine = 12;
  TheSupervisor().breakEvent = {true, true};
  SetActiveWindow(window);
  TheOptionTable().words[OptionTable::kStartHidden] = 1;
  TheStartupState().moduleName = "OTHER";
  // Emptied hooks show that the reset connects them again; clearing records alone would leave
  // showBreakPause null.
  TheBreakHooks() = {};
  TheTextStorage().limit = 1;
  TheTextStorage().areaOpen = true;
  ThePrintTarget().window = window;
  TheInputMethodLink().open = true;
  TheLineInputRequest().target = window;
  TheTermination() = {3, true};
  ThePauseState().waiting = true;

  // The platform is still installed and its window open, so the reset has to take both away
  // itself.
  ResetProcess();

  EXPECT_FALSE(platform::HasPlatform());
  EXPECT_EQ(TheErrorState().code, 0);
  EXPECT_FALSE(TheErrorState().inError);
  EXPECT_EQ(TheSupervisor().statementLine, 0);
  EXPECT_FALSE(TheSupervisor().breakEvent.enabled);
  EXPECT_FALSE(TheSupervisor().breakEvent.pending);
  EXPECT_EQ(MainWindow(), 0u);
  EXPECT_EQ(ActiveWindow(), 0u);
  // Compared with a freshly built table, since the words of a new process need not all be zero.
  EXPECT_EQ(TheOptionTable().words, BuildOptions().words);
  EXPECT_EQ(TheStartupState().moduleName, StartupState().moduleName);
  EXPECT_NE(TheBreakHooks().showBreakPause, nullptr);
  // The starting limit is kUnlimited and not zero, so zeroing the record would not be enough.
  EXPECT_EQ(TheTextStorage().limit, TextStorage::kUnlimited);
  EXPECT_FALSE(TheTextStorage().areaOpen);
  EXPECT_EQ(ThePrintTarget().window, 0u);
  EXPECT_FALSE(TheInputMethodLink().open);
  EXPECT_EQ(TheLineInputRequest().target, 0u);
  EXPECT_EQ(TheTermination().exitCode, 0);
  EXPECT_FALSE(TheTermination().shutDown);
  EXPECT_FALSE(ThePauseState().waiting);
}

}  // namespace
}  // namespace tavorix
