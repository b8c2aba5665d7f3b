// The help viewer over the headless display: topics of the shipped help file, and the ways a
// request fails.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/ProcessTest.h"

namespace tavorix::platform {
namespace {

const std::string kHelpFile = TAVORIX4_BUILD_DIR "/Q7R2REF.HLP";

class HelpViewerTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    auto backend = std::make_unique<HeadlessBackend>();
    display = backend.get();
    InstallPlatform(std::make_unique<Platform>(std::move(backend)));
  }

  HeadlessBackend* display = nullptr;
};

TEST_F(HelpViewerTest, ShowsTheTopicOfTheHelpFile) {
  ASSERT_TRUE(ThePlatform().Dialogs().ShowHelp(0, kHelpFile, 100002));
  ASSERT_EQ(display->HelpTopics().size(), 1u);
  const HelpTopic& topic = display->HelpTopics()[0];
  EXPECT_EQ(topic.file, kHelpFile);
  EXPECT_EQ(topic.context, 100002u);
  EXPECT_FALSE(topic.title.empty());
  EXPECT_FALSE(topic.text.empty());

  ThePlatform().Dialogs().CloseHelp(0, kHelpFile);
  EXPECT_EQ(display->ClosedHelpFiles(), std::vector<std::string>{kHelpFile});
}

TEST_F(HelpViewerTest, MissingFileOrTopicOrViewerShowsNothing) {
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, TAVORIX4_BUILD_DIR "/NO-SUCH.HLP", 5));
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, TAVORIX4_BUILD_DIR, 5));
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, kHelpFile, 4));
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, TAVORIX4_BUILD_DIR "/Q7R2ERR4.DLL", 5));
  display->SetHelpAvailable(false);
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, kHelpFile, 5));
  EXPECT_TRUE(display->HelpTopics().empty());
}

}  // namespace
}  // namespace tavorix::platform
