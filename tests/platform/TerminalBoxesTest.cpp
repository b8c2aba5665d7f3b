// The text of the terminal's boxes wrapped to their width.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8ToCp932.h"
#include "platform/terminal/TerminalBoxes.h"

namespace tavorix::platform::terminal {
namespace {

std::string Sjis(std::string_view utf8) {
  return Utf8ToCp932(utf8).value();
}

// A line never starts with a closing mark: the character before it goes down with it. Other
// characters, and marks that fit, break where the width ends.
TEST(TerminalBoxesTest, AWrappedLineStartsWithNoClosingMark) {
  struct Case {
    std::string_view text;
    std::int32_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"あいうえお、かき", 10, {"あいうえ", "お、かき"}},
      {"控えて、開発元に。", 6, {"控え", "て、開", "発元", "に。"}},
      {"あいうえ。かき", 10, {"あいうえ。", "かき"}},
      {"あいうえおかき", 10, {"あいうえお", "かき"}},
      {"abcdefghij,k", 10, {"abcdefghij", ",k"}},
      {"あ、", 2, {"あ", "、"}},  // nothing to carry down
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(Sjis(line));
    EXPECT_EQ(WrapText(Sjis(c.text), c.width), expected) << c.text;
  }
}

}  // namespace
}  // namespace tavorix::platform::terminal
