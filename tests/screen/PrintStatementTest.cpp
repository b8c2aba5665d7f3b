// The print and colour statements on the screen of the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MainWindow.h"
#include "screen/ColorStatement.h"
#include "screen/PrintStatement.h"
#include "tests/screen/ScreenFixture.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

class PrintFixture : public ScreenFixture {
 protected:
  void Print(const std::vector<std::pair<std::string, SeparatorCode>>& items) {
    BeginPrint(0);
    for (const auto& [text, separator] : items) PrintItem(TextString(text), separator);
    EndPrint();
  }
};

// One statement and what it must leave behind. The row texts are compared as prefixes, so a blank
// at the end of one also proves that nothing was printed in the cell after the text.
struct PrintCase {
  const char* name;
  std::int32_t column;  // the cursor column before the statement, on row 0
  std::vector<std::pair<std::string, SeparatorCode>> items;
  std::int32_t cursorColumn, cursorRow;
  std::vector<std::pair<std::int32_t, std::string>> rows;  // row, its first bytes
};
void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintCases : public PrintFixture, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintCases, LayOutTheItems) {
  const PrintCase& c = GetParam();
  ASSERT_TRUE(PlaceCursor(window, c.column, 0));
  Print(c.items);
  EXPECT_EQ(State().cursorColumn, c.cursorColumn);
  EXPECT_EQ(State().cursorRow, c.cursorRow);
  for (const auto& [row, text] : c.rows) {
    EXPECT_EQ(RowText(window, row).substr(0, text.size()), text) << "row " << row;
    // The model and the window are compared separately, since a write can reach the cells and
    // still not be drawn. The font cell is one pixel in size, so a pixel row holds one byte for
    // each column.
    EXPECT_EQ(ShownRow(row).substr(0, text.size()), text) << "row " << row;
  }
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Separator 0 ends the line, 1 moves to the next 14-column zone and 2 leaves the cursor after the
// text. An item of 14 letters ends on a zone start and still moves on, to column 28. The last zone
// starts at 56, so from 56 or 60 the comma ends the line. In the wrapped item the letter and 39
// pairs fill 79 columns; the 40th pair and 12 letters make 14 on the next row, the comma goes to
// 28 and B leaves the cursor at 29. A tab is expanded again from column 0 when its item starts a
// new row.
INSTANTIATE_TEST_SUITE_P(
    Items, PrintCases,
    ::testing::Values(PrintCase{"EmptyItemEndsTheLine", 0, {{"", 0}}, 0, 1, {{0, "  "}}},
                      PrintCase{"ItemThatDoesNotFitStartsTheNextRow",
                                70,
                                {{std::string(20, 'p'), 2}},
                                20,
                                1,
                                {{0, std::string(80, ' ')}, {1, std::string(20, 'p') + " "}}},
                      PrintCase{"LongItemAtColumnZeroWraps",
                                0,
                                {{std::string(100, 'q'), 2}},
                                20,
                                1,
                                {{0, std::string(80, 'q')}, {1, std::string(20, 'q') + " "}}},
                      PrintCase{"FullRowWithLineEndAddsAnEmptyRow",
                                0,
                                {{std::string(80, 'r'), 0}},
                                0,
                                2,
                                {{1, std::string(80, ' ')}}},
                      PrintCase{"CommaAtColumn14GoesToColumn28",
                                0,
                                {{std::string(14, 'a'), 1}, {"B", 2}},
                                29,
                                0,
                                {{0, std::string(14, 'a') + std::string(14, ' ') + "B "}}},
                      PrintCase{"CommaAtColumn42ReachesTheLastZone",
                                0,
                                {{std::string(42, 'a'), 1}, {"B", 2}},
                                57,
                                0,
                                {{0, std::string(42, 'a') + std::string(14, ' ') + "B"}}},
                      PrintCase{"CommaAtColumn56EndsTheLine",
                                0,
                                {{std::string(56, 'a'), 1}, {"B", 2}},
                                1,
                                1,
                                {{1, "B "}}},
                      PrintCase{"CommaAtColumn60EndsTheLine",
                                0,
                                {{std::string(60, 'a'), 1}, {"B", 2}},
                                1,
                                1,
                                {{1, "B "}}},
                      PrintCase{
                          "CommaAfterAWrappedItemCountsFromWhereItEnds",
                          0,
                          {{"a" + Repeat("\x82\xa0", 40) + std::string(12, 'x'), 1}, {"B", 2}},
                          29,
                          1,
                          {{1, "\x82\xa0" + std::string(12, 'x') + std::string(14, ' ') + "B"}}},
                      PrintCase{"CommaAfterALineBreakInAWrappedItemCountsFromTheBreak",
                                0,
                                {{std::string(100, 'q') + "\r\n" + std::string(5, 'z'), 1},
                                 {"B", 2}},
                                15,
                                2,
                                {{1, std::string(20, 'q') + " "},
                                 {2, std::string(5, 'z') + std::string(9, ' ') + "B"}}},
                      PrintCase{"TabAtColumn3GivesFiveBlanks",
                                3,
                                {{"\tX", 2}},
                                9,
                                0,
                                {{0, std::string(8, ' ') + "X "}}},
                      PrintCase{"TabsAreExpandedAgainFromColumnZero",
                                70,
                                {{"ab\tcd", 2}},
                                10,
                                1,
                                {{1, "ab      cd "}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is 512 bytes or twice the incoming length, whichever is larger, and expansion ends at
// the first tab that finds it reached. 100 tabs stop after 64, at 512. With 200 letters behind
// them the limit is 600, so 75 tabs are expanded and the letters are lost. 10 tabs and 290 letters
// stay below it and are kept whole.
TEST_F(PrintFixture, TabExpansionStopsAtTheFirstTabPastBothLimits) {
  struct Case {
    std::size_t tabs, letters;  // tabs first, then letters
    std::int32_t length;
  };
  // 64 tabs make 512 blanks; a text of 300 bytes may grow to 600.
  for (const Case c :
       {Case{100, 0, 512}, Case{64, 0, 512}, Case{100, 200, 600}, Case{10, 290, 80 + 290}}) {
    std::string buffer = std::string(c.tabs, '\t') + std::string(c.letters, 'z');
    FormattingRecord record{static_cast<std::int32_t>(buffer.size()), 0, 0};
    ASSERT_EQ(FormatPrintItem(buffer, record, kSeparatorNone, window), 0);
    EXPECT_EQ(record.length, c.length) << c.tabs << " tabs, " << c.letters << " letters";
    // The buffer is one byte longer than the record says, for the closing zero that the length
    // leaves out.
    EXPECT_EQ(buffer.size(), static_cast<std::size_t>(c.length) + 1);
    EXPECT_EQ(buffer.back(), '\0');
  }
}

TEST_F(PrintFixture, AnItemAndItsSeparatorReachTheScreenInOneWrite) {
  display->ResetCounts();
  Print({{"abc", kSeparatorZone}});
  // The three letters and the 11 blanks up to column 14 are joined before they are drawn; drawing
  // the separator on its own would count two.
  EXPECT_EQ(display->Counts().copyPixels, 1);
  EXPECT_EQ(display->Counts().drawText, 1);
  EXPECT_EQ(State().cursorColumn, 14);
}

TEST_F(PrintFixture, PrintFailures) {
  EXPECT_EQ(RaisedCode([&] { Print({{"x", 0}}); }), 0);
  // Each step takes away more: first the text buffer alone, then the whole screen, which both
  // raise 27, and last the main window.
  Screen().buffer.reset();
  EXPECT_EQ(RaisedCode([&] { Print({{"x", 0}}); }), 27);
  ReleaseTextScreen(window);
  EXPECT_EQ(RaisedCode([&] { Print({{"x", 0}}); }), 27);
  SetMainWindow(0);
  // BeginPrint alone is enough here: it fails before an item is reached, for a zero handle as well
  // as for window + 1.
  EXPECT_EQ(RaisedCode([] { BeginPrint(0); }), 1000);
  SetMainWindow(window + 1);
  EXPECT_EQ(RaisedCode([] { BeginPrint(0); }), 1000);
}

// Colour calls applied in order on a fresh screen, and how a letter printed after the last of them
// must look. In the mask, 1 takes the foreground, 2 the background, 4 the third colour and 8 the
// attribute; a value whose bit is clear is ignored.
struct ColorCase {
  const char* name;
  std::vector<std::array<std::uint16_t, 5>>
      calls;  // foreground, background, third, attribute, mask
  std::int32_t attribute;
  platform::Rgb glyph, fill;  // how the letter written afterwards shows
  bool reversed;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
  *os << c.name;
}

class ColorCases : public PrintFixture, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorCases, ResolveTheAttributeAndShowTheText) {
  const ColorCase& c = GetParam();
  for (const auto& call : c.calls) SetTextColor(0, call[0], call[1], call[2], call[3], call[4]);
  EXPECT_EQ(State().attribute, c.attribute);
  Print({{"W", 2}});
  const platform::Pixel& shown = Shown(0, 0);
  EXPECT_EQ(shown.byte, 'W');
  EXPECT_EQ(shown.glyph, c.glyph);
  EXPECT_EQ(shown.fill, c.fill);
  EXPECT_EQ(CellColors(CellAt(window, 0, 0).color, CellAt(window, 0, 0).attribute).reversed,
            c.reversed);
  ExpectWindowShowsModel();
}

constexpr platform::Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0},
    kMagenta{255, 0, 255}, kDarkRed{128, 0, 0};

// Attribute bit 4 is bright and bit 1 reverse; the screen starts with 4 and foreground 7.
// Foreground 10 or 11 adds the reverse bit and the mark, giving 5, and a later 7 takes both away
// again, back to 4. With mask 9 the attribute 0 is taken too, so 10 yields 1 and the dark red.
// Attribute 5 given on its own reverses without the mark.
INSTANTIATE_TEST_SUITE_P(
    Colors, ColorCases,
    ::testing::Values(
        ColorCase{"Ten", {{10, 0, 0, 0, 1}}, 5 | kForcedReverseMark, kBlack, kRed, true},
        ColorCase{"Eleven", {{11, 0, 0, 0, 1}}, 5 | kForcedReverseMark, kBlack, kMagenta, true},
        ColorCase{"SevenAfterTen", {{10, 0, 0, 0, 1}, {7, 0, 0, 0, 1}}, 4, kWhite, kBlack, false},
        ColorCase{"TenWithAttributeZero",
                  {{10, 0, 0, 0, 9}},
                  1 | kForcedReverseMark,
                  kBlack,
                  kDarkRed,
                  true},
        ColorCase{"AttributeAloneReverses", {{0, 0, 0, 5, 8}}, 5, kBlack, kWhite, true},
        // Reversed glyphs take the current background colour: number 4 is dark red.
        ColorCase{"BackgroundColoursReversedGlyphs",
                  {{10, 4, 0, 0, 3}},
                  5 | kForcedReverseMark,
                  kDarkRed,
                  kRed,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The values are checked before any is stored: in the second to fourth case the foreground is
// valid (7 or 10), but attribute 2, background 16 or the third colour refuses the whole call. With
// mask 0 even 99 passes, as no value is looked at.
TEST_F(PrintFixture, ColourStatementChecksInOrderAndChangesNothingOnAnError) {
  struct Case {
    std::uint16_t foreground, background, third, attribute, mask;
    ErrorCode raised;
  };
  for (const Case c : {Case{16, 0, 0, 0, 1, 5}, Case{7, 0, 0, 2, 9, 5}, Case{10, 16, 0, 0, 3, 5},
                       Case{10, 0, 0x8000 | 15, 0, 5, 5}, Case{99, 99, 99, 99, 0, 0}}) {
    // A copy, not a reference, or the state would be compared with itself.
    const ScreenState before = State();
    EXPECT_EQ(RaisedCode([&] {
                SetTextColor(0, c.foreground, c.background, c.third, c.attribute, c.mask);
              }),
              c.raised)
        << "mask " << c.mask;
    EXPECT_EQ(State().foreground, before.foreground);
    EXPECT_EQ(State().background, before.background);
    EXPECT_EQ(State().attribute, before.attribute);
    EXPECT_EQ(State().glyphColor, before.glyphColor);
  }
  SetTextColor(0, 0, 0, 3, 0, 4);
  EXPECT_EQ(State().thirdColor, 3);
  EXPECT_EQ(State().thirdColorValue, (platform::Rgb{0, 0, 255}));

  ReleaseTextScreen(window);
  EXPECT_EQ(RaisedCode([] { SetTextColor(0, 1, 0, 0, 0, 0); }), 0);  // mask 0 reads no state
  EXPECT_EQ(RaisedCode([] { SetTextColor(0, 1, 0, 0, 0, 1); }), 27);
  // The main window is looked for before the mask, so a call that would do nothing still raises
  // 1000.
  SetMainWindow(0);
  EXPECT_EQ(RaisedCode([] { SetTextColor(0, 1, 0, 0, 0, 0); }), 1000);
}

}  // namespace
}  // namespace tavorix
