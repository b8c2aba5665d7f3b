// Help for the last error, through the setting that locates the help file and the headless
// display's help viewer.
#include "runtime/ErrorHelp.h"

#include <gtest/gtest.h>

#include "base/Fault.h"
#include "platform/UserSettings.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ComponentDirectory.h"
#include "runtime/HelpContext.h"
#include "tests/support/ProcessTest.h"
#include "tests/support/RaisedErrorCodes.h"
#include "tests/support/TemporaryConfigHome.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

const std::string kBuildDir = TAVORIX4_BUILD_DIR "/";
// The setting's value and the file name are simply joined, which is why kBuildDir ends in a slash.
const std::string kHelpPath = kBuildDir + "Q7R2REF.HLP";

class ErrorHelpTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    auto backend = std::make_unique<platform::HeadlessBackend>();
    // Taken before the move, as the platform then owns the backend. The pointer is only for
    // looking at what was shown and is valid no longer than that platform.
    display = backend.get();
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
  }
  // Returns nothing because ASSERT_TRUE needs a void function; a failure leaves this helper but
  // not the test that called it.
  void PointAt(std::string_view value) {
    ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, value));
  }

  testing::TemporaryConfigHome home_;
  platform::HeadlessBackend* display = nullptr;
};

TEST_F(ErrorHelpTest, OpensTheTopicOfTheLastError) {
  PointAt(kBuildDir);
  for (const ErrorCode code : testing::kRaisedErrorCodes) {
    TheErrorState().code = code;
    ShowErrorHelp(true, 0);
    ASSERT_FALSE(display->HelpTopics().empty()) << code;
    EXPECT_EQ(display->HelpTopics().back().context, HelpContext(code));
    EXPECT_EQ(display->HelpTopics().back().file, kHelpPath);
  }
  // The loop compares with HelpContext itself, so these literal numbers pin the mapping
  // independently for the first and the tenth topic.
  EXPECT_EQ(display->HelpTopics()[0].context, 5u);
  EXPECT_EQ(display->HelpTopics()[9].context, 100002u);
}

TEST_F(ErrorHelpTest, ClosingTellsTheViewerTheFileIsNoLongerNeeded) {
  PointAt(kBuildDir);
  // No topic was opened before, and the file is still named to the viewer.
  ShowErrorHelp(false, 0);
  EXPECT_EQ(display->ClosedHelpFiles(), std::vector<std::string>{kHelpPath});
}

TEST_F(ErrorHelpTest, NothingWithoutAnErrorOrAUsableSetting) {
  TheErrorState().code = 5;
  ShowErrorHelp(true, 0);
  ShowErrorHelp(false, 0);
  // The same directory without its final slash is not a usable setting, so neither opening nor
  // closing reaches the viewer.
  PointAt(kBuildDir.substr(0, kBuildDir.size() - 1));
  ShowErrorHelp(true, 0);
  ShowErrorHelp(false, 0);
  EXPECT_TRUE(display->HelpTopics().empty());
  EXPECT_TRUE(display->ClosedHelpFiles().empty());

  PointAt(kBuildDir);
  // Now the setting is good and only the error is lacking, which shows that code 0 alone is enough
  // to open nothing.
  TheErrorState().code = 0;
  ShowErrorHelp(true, 0);
  EXPECT_TRUE(display->HelpTopics().empty());
}

TEST_F(ErrorHelpTest, AHelpFileMissingFromTheNamedDirectoryIsSaidInTheViewer) {
  // This directory is well formed but holds no help file. Unlike an unusable setting, it still
  // opens a topic, whose text names the full path.
  PointAt(home_.Path().string() + "/");
  TheErrorState().code = 5;
  ShowErrorHelp(true, 0);
  ASSERT_EQ(display->HelpTopics().size(), 1u);
  EXPECT_EQ(display->HelpTopics()[0].text, Cp932Bytes("ヘルプ ファイル " + home_.Path().string() +
                                                      "/Q7R2REF.HLP が見つかりません。"));
}

}  // namespace
}  // namespace tavorix
