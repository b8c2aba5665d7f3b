// The main form's screen as text: each row as it scrolls off the top, then the last grid when the
// form goes; trailing blanks, blank rows at the end and zero bytes as the transcript shows them.
#include "runtime/ScreenTranscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "screen/ScreenModel.h"
#include "tests/support/MainFormWindow.h"
#include "tests/support/ProcessTest.h"

namespace tavorix {
namespace {

class RecordedTranscript : public ScreenTranscript {
 public:
  void Row(std::string_view row) override { rows.emplace_back(row); }
  std::vector<std::string> rows;
};

class ScreenTranscriptTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    SetScreenTranscript(&transcript);
    platform::InstallPlatform(
        std::make_unique<platform::Platform>(std::make_unique<platform::HeadlessBackend>()));
    window = OpenMainForm();
    ASSERT_NE(window, 0u);
  }
  void Write(std::string_view bytes) { ASSERT_EQ(ScreenWrite(window, bytes), 0); }

  RecordedTranscript transcript;
  platform::WindowHandle window = 0;
};

TEST_F(ScreenTranscriptTest, RowsGoAsTheyScrollOffAndTheLastGridWhenTheFormGoes) {
  Write(
      "top  \r\n  \x82\xA0"
      "x\r\n");
  Write(std::string("a\0b\0\r\n", 6));  // zero bytes show as blanks
  for (int row = 3; row < 23; ++row) Write("\r\n");
  EXPECT_TRUE(transcript.rows.empty());
  Write("\r\n");  // the first scroll: "top" leaves the grid
  EXPECT_EQ(transcript.rows, (std::vector<std::string>{"top"}));
  Write("\r\nend");  // "  あx" leaves too
  platform::ThePlatform().Windows().Destroy(window);
  const std::vector<std::string> expected = [] {
    std::vector<std::string> rows{"top", "  \x82\xA0x", "a b"};
    rows.insert(rows.end(), 22, "");  // grid rows 1 to 22 of the last screen are blank
    rows.push_back("end");
    return rows;
  }();
  EXPECT_EQ(transcript.rows, expected);
}

TEST_F(ScreenTranscriptTest, AnEmptyLastGridAddsNoRows) {
  platform::ThePlatform().Windows().Destroy(window);
  EXPECT_TRUE(transcript.rows.empty());
}

}  // namespace
}  // namespace tavorix
