// The help viewer over the headless display: topics of the shipped help file, and the ways a
// request fails.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/HelpFile.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/OutsideFiles.h"
#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix::platform {
namespace {

const std::string kHelpFile = TAVORIX4_BUILD_DIR "/Q7R2REF.HLP";

// Gives each test its own platform over a headless display that records the topics shown and the
// help files closed, so a test can read back what a user would have seen.
class HelpViewerTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move empties backend. The platform owns the display from then on, so this
    // pointer must not outlive it.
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

// A failure shows in two ways: ShowHelp returns false, and the display still receives a topic,
// whose file and context repeat the request and whose text is the message.
TEST_F(HelpViewerTest, ATopicThatCannotBeShownSaysWhyNamingTheFile) {
  const std::filesystem::path dir = testing::MakeTemporaryDirectory();
  const std::string empty = (dir / "EMPTY.HLP").string();
  // Opening for output creates the file, and the temporary closes it at the end of the statement,
  // which leaves zero bytes.
  std::ofstream(empty, std::ios::binary).flush();
  struct Case {
    std::string file;
    std::uint32_t context;
    std::string says;
  };
  // A directory is reported like a missing file. An empty file and one of another format share the
  // message for a damaged file. The last case has a good file that lacks topic 4.
  const Case cases[] = {
      {TAVORIX4_BUILD_DIR "/NO-SUCH.HLP", 5,
       "ヘルプ ファイル " TAVORIX4_BUILD_DIR "/NO-SUCH.HLP が見つかりません。"},
      {TAVORIX4_BUILD_DIR, 5, "ヘルプ ファイル " TAVORIX4_BUILD_DIR " が見つかりません。"},
      {empty, 5, empty + " はヘルプ ファイルではないか、壊れています。"},
      {TAVORIX4_BUILD_DIR "/Q7R2ERR4.DLL", 5,
       TAVORIX4_BUILD_DIR "/Q7R2ERR4.DLL はヘルプ ファイルではないか、壊れています。"},
      {kHelpFile, 4, "ヘルプ ファイル " + kHelpFile + " に、トピック 4 が見つかりません。"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, c.file, c.context)) << c.file;
    ASSERT_FALSE(display->HelpTopics().empty()) << c.file;
    const HelpTopic& shown = display->HelpTopics().back();
    EXPECT_EQ(shown.file, c.file);
    EXPECT_EQ(shown.context, c.context);
    // The display holds code page 932 bytes, so the expected literals are converted before the
    // comparison.
    EXPECT_EQ(shown.title, Cp932Bytes("ヘルプ"));
    EXPECT_EQ(shown.text, Cp932Bytes(c.says));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HelpViewerTest, AHelpFileThatCouldHangOrFloodTheViewerIsNotRead) {
  const std::filesystem::path dir = testing::MakeTemporaryDirectory();
  for (const testing::OutsideFile& file :
       testing::HostileFiles("TAVORIX4-HELP 1\n@5 Five\ntext\n", kHelpFileLimit)) {
    const std::filesystem::path path = dir / "Q7R2REF.HLP";
    // Each kind is made under the same name, so the one before it has to go first.
    std::filesystem::remove(path);
    file.make(path);
    // Run in a child so that a read that never ends does not stall this process. The checks sit
    // inside the lambda, which returns 0 only if the request was refused with the not-found
    // message.
    const testing::ChildOutcome outcome = testing::RunInChild([&] {
      const bool shown = ThePlatform().Dialogs().ShowHelp(0, path.string(), 5);
      const HelpTopic& topic = display->HelpTopics().back();
      return !shown && topic.text.find(Cp932Bytes("が見つかりません")) != std::string::npos ? 0 : 1;
    });
    EXPECT_TRUE(outcome.Returned(0)) << file.kind << ": " << outcome;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HelpViewerTest, AViewerThatIsNotThereShowsNothing) {
  display->SetHelpAvailable(false);
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, kHelpFile, 5));
  // Topic 4 is absent from the file, which normally puts a message on the display; without a
  // viewer not even that appears.
  EXPECT_FALSE(ThePlatform().Dialogs().ShowHelp(0, kHelpFile, 4));
  EXPECT_TRUE(display->HelpTopics().empty());
}

}  // namespace
}  // namespace tavorix::platform
