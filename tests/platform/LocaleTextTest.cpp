// Rows of code page 932 written in the locale's character set, in the Japanese sets and in ASCII:
// every kind of character that needs care, the same rows in each set in turn, and a row longer
// than a stretch of the conversion's buffer.
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/LocaleText.h"
#include "tests/support/MadeLocales.h"

namespace tavorix::platform {
namespace {

// a ｶﾅ 漢字 / ～∥－￠￡￢ / ① ⅰ, a code of the private-use area, | and an IBM code that EUC-JP has
// in its third set / a trail byte below the range, an empty row of codes, a trail byte of 0x7F /
// single bytes without a character / a lead byte at the end.
const std::string kRows[] = {
    "a \xB6\xC5 \x8A\xBF\x8E\x9A",
    "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA",
    "\x87\x40\xFA\x40\xF0\x40|\xED\x40",
    "\x81\x20\x85\x40\x81\x7F",
    "\x80\xA0\xFD\xFE\xFF",
    "ab\x82",
};

struct LocaleCase {
  const char* charmap;  // made with localedef; none for the C library's own locales
  const char* locale;
  std::string rows[std::size(kRows)];
};

class LocaleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    if (savedPath_) {
      setenv("LOCPATH", savedPath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }

  static void UseLocale(const LocaleCase& c) {
    if (c.charmap != nullptr) {
      setenv("LOCPATH", testing::JapaneseLocales(c.charmap).c_str(), 1);
    }
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale;
  }

  std::string saved_;
  std::optional<std::string> savedPath_;
};

TEST_F(LocaleTextTest, RowsComeOutInTheLocalesCharacterSet) {
  const LocaleCase cases[] = {
      {nullptr,
       "C.UTF-8",
       {"a \xEF\xBD\xB6\xEF\xBE\x85 \xE6\xBC\xA2\xE5\xAD\x97",
        "\xEF\xBD\x9E\xE2\x88\xA5\xEF\xBC\x8D\xEF\xBF\xA0\xEF\xBF\xA1\xEF\xBF\xA2",
        "\xE2\x91\xA0\xE2\x85\xB0\xEE\x80\x80|\xE7\xBA\x8A", "???", "?????", "ab?"}},
      {"EUC-JP",
       "ja_JP.EUC-JP",
       {"a \x8E\xB6\x8E\xC5 \xB4\xC1\xBB\xFA", "\xA1\xC1\xA1\xC2\xA1\xDD\xA1\xF1\xA1\xF2\xA2\xCC",
        "???|\x8F\xD4\xE3", "???", "?????", "ab?"}},
      {"SHIFT_JIS",
       "ja_JP.SHIFT_JIS",
       {"a \xB6\xC5 \x8A\xBF\x8E\x9A", "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA", "???|?",
        "???", "?????", "ab?"}},
      {"UTF-8",
       "ja_JP.UTF-8",
       {"a \xEF\xBD\xB6\xEF\xBE\x85 \xE6\xBC\xA2\xE5\xAD\x97",
        "\xEF\xBD\x9E\xE2\x88\xA5\xEF\xBC\x8D\xEF\xBF\xA0\xEF\xBF\xA1\xEF\xBF\xA2",
        "\xE2\x91\xA0\xE2\x85\xB0\xEE\x80\x80|\xE7\xBA\x8A", "???", "?????", "ab?"}},
      {nullptr, "C", {"a ?? ??", "??????", "???|?", "???", "?????", "ab?"}},
  };
  // Twice through, so that each set follows another whose forms differ.
  for (int round = 0; round < 2; ++round) {
    for (const LocaleCase& c : cases) {
      UseLocale(c);
      for (std::size_t i = 0; i < std::size(kRows); ++i) {
        EXPECT_EQ(Cp932ToLocale(kRows[i]), c.rows[i]) << c.locale << ", row " << i;
      }
    }
  }
}

// 201 ｶ put a lead byte on the last byte of the first stretch of 256.
TEST_F(LocaleTextTest, ALongRowIsWholeAcrossTheStretchesOfTheBuffer) {
  UseLocale({nullptr, "C.UTF-8", {}});
  std::string row(201, '\xB6');
  std::string expected;
  for (int i = 0; i < 201; ++i) expected += "\xEF\xBD\xB6";
  for (int i = 0; i < 200; ++i) {
    row += "\x8A\xBF";
    expected += "\xE6\xBC\xA2";
  }
  EXPECT_EQ(Cp932ToLocale(row + "\x82"), expected + "?");
}

}  // namespace
}  // namespace tavorix::platform
