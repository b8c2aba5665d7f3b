/*
 * Looks up topics in help file text held in memory, first in a small sample whose lines probe the
 * format, then in the built help file. The last test runs raised error codes through the mapping
 * from code to context number and expects a titled, non-empty topic for each.
 */
#include "platform/HelpFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "runtime/HelpContext.h"
#include "tests/support/RaisedErrorCodes.h"

namespace tavorix::platform {
namespace {

// An @ and a whole number at the start of a line open a topic. 12x is no number and @@ stands for
// a plain @, so both lines stay in the text of topic 5.
constexpr std::string_view kFile =
    "TAVORIX4-HELP 1\n"
    "lines before the first topic are comments\n"
    "@5 Five\n"
    "\n"
    "first line\n"
    "@@5 is not a topic\n"
    "@12x is text too\n"
    "\n"
    "\n"
    "@100002 With CR LF\r\n"
    "line\r\n"
    "@7\n"
    "@5 A second five\n"
    "ignored\n";

TEST(HelpFileTest, FindsATopicsTitleAndText) {
  struct Case {
    std::uint32_t context;
    std::string title, text;
  };
  // Blank lines before and after a text are dropped, and so are carriage returns. The first of two
  // topics 5 wins. Topic 7 is followed at once by another topic, which leaves its title and text
  // empty.
  const Case cases[] = {
      {5, "Five", "first line\n@5 is not a topic\n@12x is text too"},
      {100002, "With CR LF", "line"},
      {7, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<HelpTopic> topic = FindHelpTopic(kFile, c.context);
    ASSERT_TRUE(topic) << c.context;
    EXPECT_EQ(topic->context, c.context);
    EXPECT_EQ(topic->title, c.title);
    EXPECT_EQ(topic->text, c.text);
  }
}

TEST(HelpFileTest, MissingTopicOrNoHelpFileIsNothing) {
  EXPECT_FALSE(FindHelpTopic(kFile, 12));
  // Numbers match whole: 1002 does not find topic 100002.
  EXPECT_FALSE(FindHelpTopic(kFile, 1002));
  EXPECT_FALSE(FindHelpTopic("", 5));
  EXPECT_FALSE(FindHelpTopic("@5 no signature\ntext\n", 5));
  EXPECT_FALSE(FindHelpTopic("TAVORIX4-HELP 2\n@5 other version\n", 5));
}

TEST(HelpFileTest, ShippedHelpFileHasATopicForEveryRaisedCode) {
  std::ifstream file(TAVORIX4_BUILD_DIR "/Q7R2REF.HLP", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string contents{std::istreambuf_iterator<char>(file), {}};
  for (const std::uint16_t code : testing::kRaisedErrorCodes) {
    const std::optional<HelpTopic> topic = FindHelpTopic(contents, HelpContext(code));
    ASSERT_TRUE(topic) << code;
    EXPECT_FALSE(topic->title.empty()) << code;
    EXPECT_FALSE(topic->text.empty()) << code;
  }
  // 1002 and 1019 gain 99000, while 999 and 1020 pass unchanged. A lookup by code has to go
  // through HelpContext, as the file holds no topic under plain 1002.
  EXPECT_EQ(HelpContext(5), 5u);
  EXPECT_EQ(HelpContext(999), 999u);
  EXPECT_EQ(HelpContext(1002), 100002u);
  EXPECT_EQ(HelpContext(1019), 100019u);
  EXPECT_EQ(HelpContext(1020), 1020u);
  EXPECT_FALSE(FindHelpTopic(contents, 1002));
}

}  // namespace
}  // namespace tavorix::platform
