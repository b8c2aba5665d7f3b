// Runtime error reports through the process entry: on the screen with the pause, with and without
// the error-text library, help during the pause, and the message box when no window can show it.
#include "runtime/ErrorReport.h"

#include <gtest/gtest.h>

#include "base/MainWindow.h"
#include "base/Supervisor.h"
#include "platform/UserSettings.h"
#include "platform/headless/NativeEvent.h"
#include "runtime/ComponentDirectory.h"
#include "tests/support/ProgramRun.h"

namespace tavorix {
namespace {

using platform::NativeEvent;

const ModuleRecord kModule{{0, 0}, nullptr, 7, "TEST.t4"};

// A statement of line 44 that fails with error 6.
void FailAtLine44() {
  SetMainModule(kModule);
  SetCurrentModule(kModule);
  SetStatementLine(44);
  RaiseError(6);
  ADD_FAILURE() << "RaiseError returned";
}

// The main window goes away before the error is raised.
void FailWithoutWindow() {
  SetCurrentModule(kModule);
  SetStatementLine(3);
  platform::ThePlatform().Windows().Destroy(MainWindow());
  RaiseError(1000);
}

class ErrorReportTest : public testing::ProgramRun {
 protected:
  void PointAtErrorTexts() {
    ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, TAVORIX4_BUILD_DIR "/"));
  }
};

TEST_F(ErrorReportTest, WithoutTheLibraryTheReportIsItsLineAndThePrompt) {
  Script().Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), Cp932Bytes("TEST.t4 [44行]:エラー[6]"));
  EXPECT_EQ(Row(2), Cp932Bytes("任意のキーを押してください"));
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Script().Remaining(), 0u);
  EXPECT_TRUE(Display().MessageBoxes().empty());
  EXPECT_TRUE(TheErrorState().inError);
  EXPECT_EQ(TheErrorState().line, 44);
}

TEST_F(ErrorReportTest, TheLibrarysExplanationFollowsTheReportLine) {
  PointAtErrorTexts();
  Script().Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  EXPECT_EQ(Row(1), Cp932Bytes("TEST.t4 [44行]:エラー[6]"));
  EXPECT_FALSE(Row(2).empty());
  EXPECT_NE(Row(2), Cp932Bytes("任意のキーを押してください"));
  EXPECT_EQ(Row(3), Cp932Bytes("任意のキーを押してください"));
}

TEST_F(ErrorReportTest, F1DuringThePauseOpensTheHelpOfTheErrorAndKeepsWaiting) {
  PointAtErrorTexts();
  Script().Press(platform::kKeyF1).Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  ASSERT_FALSE(Display().HelpTopics().empty());
  EXPECT_EQ(Display().HelpTopics()[0].context, 6u);
  EXPECT_EQ(Script().Remaining(), 0u);                // the pause went on to the key
  EXPECT_FALSE(Display().ClosedHelpFiles().empty());  // the end of the pause lets go of the help
}

TEST_F(ErrorReportTest, ADoubleClickEndsThePauseLikeAKey) {
  Script().Add(NativeEvent::DoubleClick({3, 3})).Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  EXPECT_EQ(Script().Remaining(), 1u);
}

TEST_F(ErrorReportTest, ARightClickDuringThePauseOpensNoMenuAndItsDoubleClickEndsThePause) {
  using platform::MessageKind;
  Script()
      .Add(NativeEvent::Mouse(MessageKind::RButtonDown, {3, 3}))
      .Add(NativeEvent::Mouse(MessageKind::RButtonUp, {3, 3}))
      .Add(NativeEvent::DoubleClick({3, 3}, true))
      .Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  EXPECT_TRUE(Display().SystemMenuOpenings().empty());
  EXPECT_EQ(Script().Remaining(), 1u);
}

TEST_F(ErrorReportTest, ClosingTheWindowDuringThePauseEndsTheProgram) {
  Script().Add(NativeEvent::Close()).Type("k");
  EXPECT_EQ(Run(FailAtLine44), 1u);
  EXPECT_EQ(Script().Remaining(), 1u);
}

TEST_F(ErrorReportTest, WithoutAWindowTheReportIsAMessageBox) {
  PointAtErrorTexts();
  EXPECT_EQ(Run(FailWithoutWindow), 1u);
  ASSERT_EQ(Display().MessageBoxes().size(), 1u);
  const platform::MessageBoxRequest& box = Display().MessageBoxes()[0];
  const std::string line = Cp932Bytes("\r\nTEST.t4 [3行]:エラー[1000]");
  EXPECT_TRUE(box.text.starts_with(line + "\n")) << box.text;
  EXPECT_GT(box.text.size(), line.size() + 1);  // the explanation follows
  EXPECT_EQ(box.title, BoxTitle());
  EXPECT_EQ(box.icon, platform::MessageIcon::Exclamation);
  EXPECT_EQ(box.buttons, platform::MessageButtons::OkHelp);
}

}  // namespace
}  // namespace tavorix
