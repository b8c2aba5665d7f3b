// The statement hook: its pump cadence, the quit message and the pending break.
#include "runtime/StatementHook.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/Break.h"
#include "base/Fault.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

using platform::MessageKind;

// Shared with the window procedure, a plain function that cannot reach the fixture, and therefore
// reset in SetUp for each test.
int dispatched = 0;

std::intptr_t CountingProcedure(platform::WindowHandle window, MessageKind kind,
                                std::uintptr_t wParam, std::intptr_t lParam) {
  if (kind == MessageKind::Command) ++dispatched;
  return platform::ThePlatform().Messages().DefaultProcedure(window, kind, wParam, lParam);
}

class StatementHookTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    dispatched = 0;
    auto backend = std::make_unique<platform::HeadlessBackend>();
    display = backend.get();
    // The platform takes ownership of the backend, so display must be read off before the move and
    // is valid only while this platform stays installed.
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
    platform::ThePlatform().Windows().RegisterClass({"HOOKTEST", 0, CountingProcedure, {}});
    window = platform::ThePlatform().Windows().Create("HOOKTEST", {});
  }
  void Post() { platform::ThePlatform().Messages().Post({window, MessageKind::Command, 0, 0}); }

  platform::HeadlessBackend* display = nullptr;
  platform::WindowHandle window = 0;
};

TEST_F(StatementHookTest, PumpsAtTheFirstCallAndThenAtEveryEleventh) {
  std::vector<int> pumpingCalls;
  // Pumps fall on calls 1 + 11n, so 34 calls end exactly on the fourth: the commands leave the
  // queue in batches of 1, 11, 11 and 11.
  for (int call = 1; call <= 34; ++call) {
    Post();
    const int before = dispatched;
    StatementHook();
    if (dispatched != before) pumpingCalls.push_back(call);
  }
  EXPECT_EQ(pumpingCalls, (std::vector<int>{1, 12, 23, 34}));
  EXPECT_EQ(dispatched, 34);  // each pump drains the whole queue
}

TEST_F(StatementHookTest, TheQuitMessageEndsTheProgramAtTheNextPump) {
  // Uses up the pump of the first call, so the quit message posted next has to wait: the ten calls
  // of the loop are numbers 2 to 11 and must not throw, and number 12 pumps and ends the program.
  StatementHook();
  platform::ThePlatform().Messages().PostQuit(0);
  for (int call = 0; call < 10; ++call) StatementHook();
  EXPECT_THROW(StatementHook(), ProgramEnd);
}

TEST_F(StatementHookTest, APendingBreakIsHandledAtThePumpOnce) {
  TheSupervisor().breakEvent.enabled = true;
  SetStatementLine(44);
  RaiseBreak();
  // A second raise before the pump adds nothing: a single message box is expected below.
  RaiseBreak();
  // Without a main window the break report goes to a message box; then the program ends.
  EXPECT_THROW(StatementHook(), ProgramEnd);
  EXPECT_FALSE(TheSupervisor().breakEvent.pending);
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  EXPECT_EQ(display->MessageBoxes()[0].text,
            Cp932Bytes("\r\n中断しました [44行] \r\n任意のキーを押してください"));
  EXPECT_EQ(display->MessageBoxes()[0].icon, platform::MessageIcon::Exclamation);
}

TEST_F(StatementHookTest, ABreakIsNotRaisedWhileItIsDisabled) {
  // Nothing here enables the break, so the raise is dropped rather than stored, and neither the
  // direct handling nor the pump of the first hook call finds anything.
  RaiseBreak();
  EXPECT_FALSE(TheSupervisor().breakEvent.pending);
  HandleBreak();  // returns without effect
  StatementHook();
  EXPECT_TRUE(display->MessageBoxes().empty());
}

}  // namespace
}  // namespace tavorix
