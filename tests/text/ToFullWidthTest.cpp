#include "text/ToFullWidth.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

class ToFullWidthTest : public ProcessTest {};

std::string ByteRange(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST_F(ToFullWidthTest, EveryPrintableAsciiByteHasItsFullWidthForm) {
  EXPECT_EQ(ToFullWidth(TextString(ByteRange(0x20, 0x7F))),
            Cp932("　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
                  "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
                  "｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣　"));
}

TEST_F(ToFullWidthTest, EveryHalfWidthKatakanaHasItsFullWidthForm) {
  EXPECT_EQ(ToFullWidth(TextString(ByteRange(0xA0, 0xDD))),
            Cp932("　。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
                  "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"));
}

TEST_F(ToFullWidthTest, MarksJoinOnlyTheKatakanaThatTakeThem) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"153115", "１５３１１５"},
      {"ｶﾞ", "ガ"},
      {"ﾄﾞ", "ド"},
      {"ｽﾞ", "ズ"},
      {"ﾊﾞ", "バ"},
      {"ﾎﾞ", "ボ"},
      {"ﾊﾟ", "パ"},
      {"ﾎﾟ", "ポ"},
      {"ｳﾞ", "ウ゛"},  // ｳ is not voiceable here
      {"ﾅﾞ", "ナ゛"},
      {"ｶﾟ", "カ゜"},   // only ﾊ-ﾎ take the semi-voiced mark
      {"ｶﾞﾞ", "ガ゛"},  // a mark never joins a mark
      {"ﾞ", "゛"},
      {"ﾟｱ", "゜ア"},
      {"aﾞ", "ａ゛"},
      {"あﾞ", "あ゛"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToFullWidth(Cp932(c.text)), Cp932(c.expected));
  }
}

TEST_F(ToFullWidthTest, OtherBytesBecomeABlackSquare) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"\t", "\x81\xA1"},
      {std::string(1, '\0'), "\x81\xA1"},
      {"\r\n", "\x81\xA1\x81\xA1"},
      {"\x80\xFD\xFE\xFF", "\x81\xA1\x81\xA1\x81\xA1\x81\xA1"},
      {"\xDE\xDF", "\x81\x4A\x81\x4B"},
      // A double-byte character is copied whatever its trail byte, and its trail byte is never
      // taken for a katakana that a following mark could join.
      {"\x82\xB6\xDE", "\x82\xB6\x81\x4A"},
      {"\x83\x0A", "\x83\x0A"},
      // A lead byte that ends the text forms no character: it becomes ■ and the text ends there.
      {"a\x82", "\x82\x81\x81\xA1"},
      {"\x82", "\x81\xA1"},
      {"\x82\xA0\x9F", "\x82\xA0\x81\xA1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(TextString(c.text)));
    EXPECT_EQ(ToFullWidth(TextString(c.text)), TextString(c.expected));
  }
}

}  // namespace
}  // namespace tavorix
