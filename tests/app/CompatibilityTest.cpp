#include "app/Compatibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppTexts.h"
#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"
#include "text/TextOperations.h"

namespace tavorix {
namespace {

// Each statement as it begins: "L" and its line for the first of a line, "S" for a further one.
std::vector<std::string> begun;
constexpr Statements kRecorded{
    [](std::uint16_t line) { begun.push_back("L" + std::to_string(line)); },
    [] { begun.push_back("S"); }};
constexpr Statements kQuiet{[](std::uint16_t) {}, [] {}};

class CompatibilityTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    begun.clear();
  }
};

// The kana table as the program joins it from its two halves.
TextString ColumnTable() {
  return ConcatText(TextString(texts::kKanaColumnTableFirst),
                    TextString(texts::kKanaColumnTableSecond));
}

TextString Normalized(const TextString& name) {
  TextString result = name;
  NormalizeSmallKana(result, TextString(texts::kSmallKanaList), TextString(texts::kLargeKanaList),
                     kQuiet);
  return result;
}

TextString Reduced(const TextString& row) {
  TextString result = row;
  TextString next;
  std::int16_t step = 0;
  ReduceDigitRow(result, next, step, kQuiet);
  return result;
}

bool IsFinal(const char* row) {
  return IsFinalRow(TextString(row), kRecorded);
}

// The computation in the order the fortune performs it: every row from row 0 to the final one. A
// row 0 of two digits (two characters in all) is already the result.
std::vector<std::string> Pyramid(const TextString& man, const TextString& woman,
                                 TextString* combined) {
  *combined = Normalized(ConcatText(man, woman));
  TextString row;
  BuildDigitRow(row, *combined, ColumnTable(), kQuiet);
  std::vector<std::string> rows{std::string(row.View())};
  TextString next;
  std::int16_t step = 0;
  while (ByteLength(row) != 2 && step < 1000) {
    ReduceDigitRow(row, next, step, kQuiet);
    rows.emplace_back(row.View());
    if (IsFinalRow(row, kQuiet)) break;
  }
  return rows;
}

TEST_F(CompatibilityTest, NamesReduceToTheirSuccessRate) {
  const struct {
    std::string man, woman, combined;
    std::vector<std::string> rows;
  } cases[] = {
      {"たろう", "はなこ", "たろうはなこ", {"153115", "68426", "4268", "684", "42"}},
      {"しゅう", "なお", "しゆうなお", {"23315", "5646", "100"}},
      {"ゆうき", "ゆき", "ゆうきゆき", {"33232", "6555", "100"}},
      {"けんいち", "まゆみ", "けんいちまゆみ", {"4022132", "424345", "66779", "2346", "570", "27"}},
      {"太郎", "はな", "太郎はな", {"5511", "062", "68"}},
      // An initial row 100 is reduced further.
      {"あ", "んん", "あんん", {"100", "10"}},
      {"あ", "んんん", "あんんん", {"1000", "100"}},
      // A 3-digit row that starts with 1 but is not 100 goes on.
      {"あ", "おん", "あおん", {"150", "65"}},
      {"あき", "んあ", "あきんあ", {"1201", "321", "53"}},
      // Two characters: row 0 is the result.
      {"あ", "い", "あい", {"12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.man + " " + c.woman);
    TextString combined;
    EXPECT_EQ(Pyramid(Cp932(c.man), Cp932(c.woman), &combined), c.rows);
    EXPECT_EQ(combined, Cp932(c.combined));
  }
}

TEST_F(CompatibilityTest, ALeadingZeroOfTheFinalRowStays) {
  // 0+7, 7+0: a row 070 reduces to 77; 5+5=10 keeps its 0 as the first digit of 05.
  EXPECT_EQ(Reduced(TextString("070")), TextString("77"));
  EXPECT_EQ(Reduced(TextString("550")), TextString("05"));
  EXPECT_TRUE(IsFinal("05"));
  // A single digit has no pair: its missing partner counts as 0.
  EXPECT_EQ(Reduced(TextString("7")), TextString("7"));
}

TEST_F(CompatibilityTest, EverySmallKanaIsReplacedInPlace) {
  const struct {
    std::string name, expected;
  } cases[] = {
      {"ぁぃぅぇぉっゃゅょゎ", "あいうえおつやゆよわ"},
      {"しょう", "しよう"},
      {"aっbゃ", "aつbや"},  // single-byte characters before a small kana shift its bytes
      {"ｯァっ", "ｯァつ"},    // half-width and katakana small forms are not hiragana
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Normalized(Cp932(c.name)), Cp932(c.expected));
  }
  // The bytes of ぁ (82 9F) straddling two characters are not a small kana.
  EXPECT_EQ(Normalized(TextString("\x81\x82\x9F\x40")), TextString("\x81\x82\x9F\x40"));
}

TEST_F(CompatibilityTest, KanaDigitIsTheVowelColumn) {
  const struct {
    std::string character;
    std::int16_t digit;
  } cases[] = {
      {"あ", 1}, {"い", 2}, {"う", 3}, {"え", 4}, {"お", 5}, {"が", 1}, {"ぽ", 5}, {"や", 1},
      {"ゆ", 3}, {"よ", 5}, {"わ", 1}, {"を", 5}, {"ぢ", 2}, {"づ", 3}, {"ん", 0}, {"ゐ", 5},
      {"ゑ", 5}, {"っ", 5}, {"　", 2}, {"ア", 5}, {"太", 5}, {"a", 5},  {"ｱ", 5},
  };
  const TextString table = ColumnTable();
  for (const auto& c : cases) {
    EXPECT_EQ(KanaDigit(Cp932("x" + c.character), 2, table, kQuiet), c.digit) << c.character;
  }
}

TEST_F(CompatibilityTest, TheTablesHoldTheirKana) {
  EXPECT_EQ(TextString(texts::kSmallKanaList), Cp932("ぁぃぅぇぉっゃゅょゎ"));
  EXPECT_EQ(TextString(texts::kLargeKanaList), Cp932("あいうえおつやゆよわ"));
  EXPECT_EQ(ColumnTable(),
            Cp932("あいうえおかきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどなにぬね"
                  "のはひふへほばびぶべぼぱぴぷぺぽまみむめもや　ゆ　よらりるれろわ　　　を"));
  EXPECT_EQ(TextString(texts::kSyllabicN), Cp932("ん"));
}

TEST_F(CompatibilityTest, TheStopRuleReadsOnlyRowsOf100AndTwoDigits) {
  const struct {
    const char* row;
    bool final;
  } cases[] = {{"100", true},  {"42", true},   {"07", true},   {"150", false},
               {"101", false}, {"099", false}, {"684", false}, {"1000", false},
               {"10", true},   {"5", false},   {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsFinal(c.row), c.final) << c.row;
}

// Every statement begins through the program's hook with its source line, then-parts as further
// statements, each loop's closing line on every pass.
TEST_F(CompatibilityTest, EachStatementBeginsWithItsLine) {
  using Lines = std::vector<std::string>;
  TextString name = Cp932("いぁ");
  NormalizeSmallKana(name, Cp932("ぁぃ"), Cp932("あい"), kRecorded);
  EXPECT_EQ(name, Cp932("いあ"));
  EXPECT_EQ(begun, (Lines{"L23", "L24", "L25", "L26", "L25", "L26", "L27", "L24", "L25", "S", "L26",
                          "L25", "L26", "L27"}));

  begun.clear();
  TextString row("stale");
  BuildDigitRow(row, Cp932("あん"), ColumnTable(), kRecorded);
  EXPECT_EQ(row, TextString("10"));
  EXPECT_EQ(begun, (Lines{"L36", "L38", "L39", "L40", "L41", "L42", "L43", "L39", "L40", "S", "L41",
                          "S", "L42", "L43"}));

  begun.clear();
  row = TextString("153");
  TextString next("stale");
  std::int16_t step = 4;
  ReduceDigitRow(row, next, step, kRecorded);
  EXPECT_EQ(row, TextString("68"));
  EXPECT_EQ(next, TextString("68"));
  EXPECT_EQ(step, 5);
  EXPECT_EQ(begun, (Lines{"L49", "L50", "L51", "L52", "L55", "L56", "L52", "L55", "L56", "L57"}));

  const struct {
    const char* row;
    Lines lines;
  } stops[] = {{"100", {"L59", "S"}}, {"42", {"L59", "L60", "S"}}, {"684", {"L59", "L60"}}};
  for (const auto& stop : stops) {
    begun.clear();
    IsFinal(stop.row);
    EXPECT_EQ(begun, stop.lines) << stop.row;
  }
}

TEST_F(CompatibilityTest, AStepCounterPast32767RaisesAnOverflowAtItsLine) {
  TextString row("12");
  TextString next;
  std::int16_t step = 32767;
  EXPECT_EQ(RaisedCode([&] { ReduceDigitRow(row, next, step, kRecorded); }), 6);
  EXPECT_EQ(begun.back(), "L50");
  EXPECT_EQ(row, TextString("12"));
}

TEST_F(CompatibilityTest, TwoNamesOf255SingleByteCharactersReduceWithoutError) {
  const TextString man(std::string(255, 'a'));
  const TextString woman(std::string(255, 'Z'));
  TextString combined;
  std::vector<std::string> rows;
  EXPECT_EQ(RaisedCode([&] { rows = Pyramid(man, woman, &combined); }), 0);
  ASSERT_EQ(rows.size(), 509u);
  EXPECT_EQ(rows.front(), std::string(510, '5'));
  EXPECT_EQ(rows[1], std::string(509, '0'));
  EXPECT_EQ(rows.back(), "00");
}

}  // namespace
}  // namespace tavorix
