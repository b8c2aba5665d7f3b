// The cell model: writing, wrapping without splitting double-byte characters, the held-back lead
// byte, scrolling, blanks and the failures, each checked in the cells and in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/Caret.h"
#include "input/InputMethodLink.h"
#include "screen/ScreenModel.h"
#include "tests/screen/ScreenFixture.h"
#include "text/CharacterRule.h"

namespace tavorix {
namespace {

using ScreenModelTest = ScreenFixture;

// Each string of writes goes out in its own call, because a lead byte held back at the end of one
// call is completed by the next.
struct WriteCase {
  const char* name;
  std::int32_t column, row;  // the cursor before the writes
  std::vector<std::string> writes;
  std::int32_t cursorColumn, cursorRow;
  std::vector<std::pair<std::int32_t, std::string>> rows;  // row, its first bytes
};
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenWriteCases : public ScreenFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ScreenWriteCases, CellsCursorAndWindowAgree) {
  const WriteCase& c = GetParam();
  ASSERT_TRUE(PlaceCursor(window, c.column, c.row));
  for (const std::string& bytes : c.writes) Write(bytes);
  EXPECT_EQ(State().cursorColumn, c.cursorColumn);
  EXPECT_EQ(State().cursorRow, c.cursorRow);
  for (const auto& [row, text] : c.rows) {
    EXPECT_EQ(RowText(window, row).substr(0, text.size()), text) << "row " << row;
  }
  // Comparing every cell in view also catches drawing that touched cells outside the rows listed.
  ExpectWindowShowsModel();
}

const std::string k80(80, 'x');
const std::string kA2 = std::string(kA);

// A full row wraps at once, to 0,1, so a line end after it moves down once more and leaves row 1
// empty. A line feed also returns to column 0, while a carriage return keeps the row and the old
// text: X over ABC gives XBC. Tab, bell and zero are stored like letters. At the edge, A takes 78
// and the held byte 79; its trail then does not fit there and the pair goes to row 1. The empty
// write in between keeps a byte held, a carriage return drops it, and the trail alone then
// overwrites the A.
INSTANTIATE_TEST_SUITE_P(
    Writes, ScreenWriteCases,
    ::testing::Values(
        WriteCase{"FullRowWraps", 0, 0, {k80}, 0, 1, {{0, k80}, {1, std::string(80, ' ')}}},
        WriteCase{"FullRowThenLineEndLeavesAnEmptyRow", 0, 0, {k80 + "\r\n"}, 0, 2, {{1, "  "}}},
        WriteCase{"LineFeedKeepsColumnZero", 0, 0, {"AB\nCD"}, 2, 1, {{0, "AB "}, {1, "CD "}}},
        WriteCase{"CarriageReturnOverwritesFromTheLeft", 0, 3, {"ABC\rX"}, 1, 3, {{3, "XBC "}}},
        WriteCase{"DoubleByteAtTheLastColumnStartsTheNextRow",
                  79,
                  0,
                  {kA2},
                  2,
                  1,
                  {{0, std::string(80, ' ')}, {1, kA2 + " "}}},
        WriteCase{"LongRunKeepsCharactersWhole",
                  0,
                  0,
                  {"a" +
                   [] {
                     std::string s;
                     for (int i = 0; i < 40; ++i) s += kA2;
                     return s;
                   }()},
                  2,
                  1,
                  {{0, "a" +
                           [] {
                             std::string s;
                             // 39 pairs and the letter fill 79 columns; column 79 stays blank
                             // rather than take half of the last pair.
                             for (int i = 0; i < 39; ++i) s += kA2;
                             return s;
                           }() +
                           " "},
                   {1, kA2 + " "}}},
        WriteCase{"TabBellAndZeroTakeACellEach",
                  0,
                  0,
                  {std::string("\t\a\0A", 4)},
                  4,
                  0,
                  {{0, std::string("\t\a\0A ", 5)}}},
        WriteCase{"HeldLeadByteCompletedByTheNextWrite",
                  0,
                  0,
                  {"A\x82", "", "\xa0Z"},
                  4,
                  0,
                  {{0, "A" + kA2 + "Z "}}},
        WriteCase{"HeldLeadByteAtTheEdgeCompletesOnTheNextRow",
                  78,
                  0,
                  {"A\x82", "\xa0"},
                  2,
                  1,
                  {{0, std::string(78, ' ') + "A "}, {1, kA2 + " "}}},
        WriteCase{"LineEndDropsTheHeldLeadByte", 0, 0, {"A\x82\r", "\xa0"}, 1, 0, {{0, "\xa0  "}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenModelTest, ByteClassesFollowTheCharacterRule) {
  Write("a" + std::string(kA) + "b");
  const std::vector<ByteClass> expected{ByteClass::Single, ByteClass::Lead, ByteClass::Trail,
                                        ByteClass::Single};
  for (std::int32_t column = 0; column < 4; ++column) {
    EXPECT_EQ(CellAt(window, column, 0).byteClass, expected[column]) << column;
    EXPECT_EQ(CellAt(window, column, 0).color, 7);
    EXPECT_EQ(CellAt(window, column, 0).attribute, 4);
  }
}

// Stretches of lead bytes of every length up to 20 between single bytes: pairs begin at odd and
// even cells, on both sides of every sixteenth cell, and a run may end inside a pair's stretch.
TEST_F(ScreenModelTest, ByteClassesOfLongRunsFollowTheCharacterRule) {
  // 20 letters and 210 lead bytes, 230 in all, so a piece of up to 80 from offset 40 always lies
  // within the text.
  std::string text;
  for (std::size_t stretch = 1; stretch <= 20; ++stretch)
    text += "a" + std::string(stretch, '\x82');
  for (const std::int32_t column : {0, 1, 7, 16}) {
    for (const std::size_t from : {0, 3, 12, 40}) {
      for (const std::size_t length : {1, 2, 3, 5, 8, 9, 15, 16, 17, 31, 33, 64, 80}) {
        // Cut to the space left in the row, so that no byte spills into the next one: from column
        // 16 at most 64 bytes.
        const std::string run =
            text.substr(from, std::min(length, static_cast<std::size_t>(80 - column)));
        // Also drops a lead byte held from the run before, which would otherwise join with the
        // first byte of this one.
        ASSERT_TRUE(PlaceCursor(window, column, 0));
        Write(run);
        // Walks the run from its start, since a byte's class depends on what came before it: a
        // lead byte takes the next byte as its trail whatever that is, here also an a or another
        // lead byte.
        for (std::size_t i = 0; i < run.size();) {
          const auto cell = static_cast<std::int32_t>(i) + column;
          const bool lead = IsLeadByte(static_cast<std::uint8_t>(run[i]));
          const std::string where = std::to_string(run.size()) + " bytes from " +
                                    std::to_string(from) + ", cell " + std::to_string(cell);
          if (lead && i + 1 < run.size()) {
            EXPECT_EQ(CellAt(window, cell, 0).byteClass, ByteClass::Lead) << where;
            EXPECT_EQ(CellAt(window, cell + 1, 0).byteClass, ByteClass::Trail) << where;
            EXPECT_EQ(CellAt(window, cell + 1, 0).byte, static_cast<std::uint8_t>(run[i + 1]));
            i += 2;
            continue;
          }
          // A lead byte at the run's end waits for its trail in a blank cell.
          const std::uint8_t byte = lead ? kBlank : static_cast<std::uint8_t>(run[i]);
          EXPECT_EQ(CellAt(window, cell, 0), (ScreenCell{byte, 7, 4, ByteClass::Single})) << where;
          i += 1;
        }
      }
    }
  }
}

// Also a placement on the very cell where the lead byte waits: the cell after the A stays blank.
TEST_F(ScreenModelTest, PlaceCursorBetweenWritesDropsTheHeldLeadByte) {
  // After A and the held byte the cursor stands at 2 already, so 2 is a move that changes nothing
  // but must still drop the byte; 5 is a real move.
  for (const std::int32_t column : {5, 2}) {
    PlaceCursor(window, 0, 0);
    BlankCells(window, 80);
    Write("A\x82");
    ASSERT_TRUE(PlaceCursor(window, column, 0));
    // Taken alone, since its lead byte is gone; joined to it, the pair would stand in cells 1 and
    // 2.
    Write("\xa0");
    std::string expected = "A" + std::string(7, ' ');
    expected[static_cast<std::size_t>(column)] = '\xa0';
    EXPECT_EQ(RowText(window, 0).substr(0, 8), expected) << column;
    EXPECT_EQ(CellAt(window, column, 0).byteClass, ByteClass::Single) << column;
    EXPECT_EQ(CellAt(window, 1, 0).byteClass, ByteClass::Single) << column;
    ExpectWindowShowsModel();
  }
}

TEST_F(ScreenModelTest, LineFeedOnTheLastRowScrollsTheWholeGrid) {
  for (int row = 0; row < kRows; ++row) {
    ASSERT_TRUE(PlaceCursor(window, 0, row));
    Write("row" + std::to_string(row));
  }
  display->ResetCounts();
  Write("\n");
  EXPECT_EQ(RowText(window, 0).substr(0, 5), "row1 ");
  EXPECT_EQ(RowText(window, 22).substr(0, 5), "row23");
  EXPECT_EQ(RowText(window, 23), std::string(80, ' '));
  EXPECT_EQ(State().cursorColumn, 0);
  EXPECT_EQ(State().cursorRow, 23);
  // Set by the scroll, and cleared again by the paint of what the move uncovered.
  EXPECT_FALSE(State().scrolled);
  EXPECT_EQ(display->Counts().scrollPixels, 1);  // the rows move in one block
  // Read without pumping messages first: the window is up to date when the write returns.
  EXPECT_EQ(ShownRow(0).substr(0, 5), "row1 ");
  ExpectWindowShowsModel();
}

TEST_F(ScreenModelTest, ScrollsOfAScrollRegionMoveOnlyItsRowsAndKeepTheirOrder) {
  for (int row = 0; row < kRows; ++row) {
    ASSERT_TRUE(PlaceCursor(window, 0, row));
    Write("row" + std::to_string(row));
  }
  State().scrollRegion = {2, 5};  // rows 2 to 6
  ASSERT_TRUE(PlaceCursor(window, 0, 6));
  // The first three line feeds carry row6 from row 6 to 3; the letter is stored in row 6, and the
  // last line feed moves row6 to 2 and the letter to 5. Old rows 2 to 5 leave at the top of the
  // region, without touching row 1.
  Write("\n\n\nx\n");
  const std::vector<std::pair<int, std::string>> expected{
      {0, "row0 "}, {1, "row1 "}, {2, "row6 "}, {3, "     "}, {4, "     "},
      {5, "x    "}, {6, "     "}, {7, "row7 "}, {23, "row23"}};
  for (const auto& [row, text] : expected) {
    EXPECT_EQ(RowText(window, row).substr(0, 5), text) << row;
  }
  ExpectWindowShowsModel();
}

TEST_F(ScreenModelTest, BlanksAndScrolledRowsInReversedColourShowAsBars) {
  const platform::Rgb red{255, 0, 0};
  ASSERT_TRUE(PlaceCursor(window, 0, 5));
  Write("text");
  // Bright and reverse make 5, which the cells store; the mark remains in the screen state and is
  // not in a cell's attribute.
  SetColor(10, kAttributeBrightReverse | kForcedReverseMark);
  ClearRows(window, 2, 1);
  ASSERT_TRUE(PlaceCursor(window, 0, 23));
  // The row uncovered at the bottom is filled in the current reversed look, not in that of the
  // rows above.
  Write("\n");
  for (const std::int32_t row : {1, 23}) {  // the blanked row 2 has scrolled up to row 1
    const ScreenCell cell = CellAt(window, 40, row);
    EXPECT_EQ(cell, (ScreenCell{' ', 10, 5, ByteClass::Single})) << row;
    EXPECT_EQ(Shown(40, row).fill, red) << row;  // at once, not only after a paint
  }
  EXPECT_EQ(CellAt(window, 0, 4), (ScreenCell{'t', 7, 4, ByteClass::Single}));  // kept colours
  ExpectWindowShowsModel();
}

TEST_F(ScreenModelTest, PutScreenByteMakesTypedPairsAndWraps) {
  ASSERT_TRUE(PlaceCursor(window, 78, 0));
  // The pair is typed a byte at a time: the second is joined to the lead byte in the cell before
  // it, then fills the row and wraps the cursor.
  ASSERT_TRUE(PutScreenByte(window, 0x82));
  ASSERT_TRUE(PutScreenByte(window, 0xa0));
  EXPECT_EQ(CellAt(window, 78, 0).byteClass, ByteClass::Lead);
  EXPECT_EQ(CellAt(window, 79, 0).byteClass, ByteClass::Trail);
  EXPECT_EQ(State().cursorColumn, 0);
  EXPECT_EQ(State().cursorRow, 1);
  // In column 0 only the lead-byte test counts, whatever ends the row above.
  ASSERT_TRUE(PutScreenByte(window, 0xa0));
  EXPECT_EQ(CellAt(window, 0, 1).byteClass, ByteClass::Single);
  EXPECT_EQ(ShownRow(0).substr(78), kA);
  ExpectWindowShowsModel();
}

TEST_F(ScreenModelTest, BlankCellsRunsOnToTheNextRowButNeverScrolls) {
  Write(k80 + k80);
  ASSERT_TRUE(PlaceCursor(window, 78, 0));
  // Two blanks end row 0 and two begin row 1; the cursor is not moved.
  ASSERT_TRUE(BlankCells(window, 4));
  EXPECT_EQ(RowText(window, 0).substr(76), "xx  ");
  EXPECT_EQ(RowText(window, 1).substr(0, 3), "  x");
  EXPECT_EQ(State().cursorColumn, 78);
  ASSERT_TRUE(PlaceCursor(window, 79, 23));
  // Only one cell is left before the end of the grid; the other 499 blanks are dropped.
  ASSERT_TRUE(BlankCells(window, 500));
  EXPECT_FALSE(State().scrolled);
  EXPECT_EQ(RowText(window, 0).substr(0, 2), "xx");
  ExpectWindowShowsModel();
}

// A run and a stretch of blanks of each length from 1 to 20 (the lengths that are stored a few
// cells, four, eight or more at a time) over cells of another look: every cell of them takes the
// current colour and attribute, and the cell after them keeps its own.
TEST_F(ScreenModelTest, RunsAndBlanksOfEachLengthTakeTheLookInEachCell) {
  for (const bool blanks : {false, true}) {
    for (const std::int32_t column : {0, 3}) {
      for (std::int32_t length = 1; length <= 20; ++length) {
        SCOPED_TRACE(std::string(blanks ? "blanks" : "run") + " of " + std::to_string(length) +
                     " from " + std::to_string(column));
        // A look unlike the one tested in both colour and attribute, so that a cell passed over is
        // seen.
        SetColor(2, kAttributeNormal);
        ASSERT_TRUE(PlaceCursor(window, 0, 0));
        Write(k80);
        SetColor(7, kAttributeBright);
        ASSERT_TRUE(PlaceCursor(window, column, 0));
        if (blanks) {
          ASSERT_TRUE(BlankCells(window, length));
        } else {
          Write(std::string(static_cast<std::size_t>(length), 'a'));
        }
        const std::uint8_t byte = blanks ? kBlank : 'a';
        for (std::int32_t cell = column; cell < column + length; ++cell) {
          ASSERT_EQ(CellAt(window, cell, 0), (ScreenCell{byte, 7, 4, ByteClass::Single})) << cell;
        }
        // A store in wide steps that ran past the end would change this cell. With the furthest
        // start and length it is cell 23, still inside the row of letters.
        ASSERT_EQ(CellAt(window, column + length, 0), (ScreenCell{'x', 2, 0, ByteClass::Single}));
      }
    }
  }
}

TEST_F(ScreenModelTest, FailuresWithoutStateOrTextBuffer) {
  // A handle without a screen: the write returns the error code, the others report false.
  const platform::WindowHandle none = window + 100;
  EXPECT_EQ(ScreenWrite(none, "A"), 27);
  EXPECT_FALSE(PlaceCursor(none, 0, 0));
  EXPECT_FALSE(PutScreenByte(none, 'A'));
  EXPECT_FALSE(BlankCells(none, 1));

  Screen().buffer.reset();
  EXPECT_EQ(ScreenWrite(window, "\r\n\n"), 0);  // line controls still move the cursor
  EXPECT_EQ(State().cursorRow, 2);
  EXPECT_EQ(ScreenWrite(window, "\nA\n"), 27);  // stops at the first byte it cannot store
  // From 2 to 3 only: the first line feed was carried out, the one after the letter not.
  EXPECT_EQ(State().cursorRow, 3);
  EXPECT_FALSE(PutScreenByte(window, 'A'));
  EXPECT_FALSE(BlankCells(window, 1));
  EXPECT_EQ(RowText(window, 0), "");
}

TEST_F(ScreenModelTest, CreationGivesTheInitialStateAndBlankGrid) {
  const ScreenState& state = State();
  EXPECT_EQ(state.foreground, 7);
  EXPECT_EQ(state.attribute, kAttributeBright);
  EXPECT_EQ(state.cellSize.width, 1);
  EXPECT_EQ(state.gridWidth, 80);
  EXPECT_EQ(state.gridHeight, 24);
  EXPECT_EQ(state.fullWindowRect, (platform::Rect{0, 0, 80, 24}));
  EXPECT_EQ(state.glyphColor, (platform::Rgb{255, 255, 255}));
  EXPECT_EQ(CellAt(window, 79, 23), (ScreenCell{' ', 7, 4, ByteClass::Single}));
  EXPECT_EQ(CellAt(window, 80, 0), ScreenCell{});  // beyond the grid the cells stay zero

  // The palettes hold what the display can show.
  display->SetNearestColor([](platform::Rgb c) {
    // A display with two levels for each channel: 192 becomes 255 and 127 becomes 0.
    auto level = [](std::uint8_t v) { return static_cast<std::uint8_t>(v >= 128 ? 255 : 0); };
    return platform::Rgb{level(c.r), level(c.g), level(c.b)};
  });
  // The palettes are matched to the display when the state is created, so it is created anew for
  // the changed display.
  ASSERT_TRUE(CreateScreenState(window));
  EXPECT_EQ(State().foregroundPalette[0], (platform::Rgb{255, 255, 255}));
  EXPECT_EQ(State().backgroundPalette[14], (platform::Rgb{255, 255, 255}));
  EXPECT_EQ(State().foregroundPalette[8], (platform::Rgb{0, 0, 0}));
}

TEST_F(ScreenModelTest, TheCaretHidesDuringAWriteAndStandsAtTheCursorAfterIt) {
  // A caret exists from here on, but nothing has asked for it to be shown, so the write leaves it
  // hidden.
  Platform().Caret().Create(window, {2, 1});
  Write("abc");
  EXPECT_FALSE(display->ShownCaret().visible);  // not wanted: left alone
  display->SetInputMethod(true);
  // The link is opened after the display has been given an input method and before the write that
  // has to place the conversion window.
  OpenInputMethodLink();
  State().focus = 1;
  SetCaretWanted(window, true);
  Write("de");
  EXPECT_TRUE(display->ShownCaret().visible);
  // Three and two letters bring the cursor to column 5, and a cell is one pixel wide.
  EXPECT_EQ(display->ShownCaret().position, (platform::Point{5, 0}));
  EXPECT_EQ(display->ConversionWindowPlacements().back(), (platform::Point{5, 0}));
  ASSERT_TRUE(PlaceCursor(window, 10, 4));
  EXPECT_EQ(display->ShownCaret().position, (platform::Point{10, 4}));
  SetCaretWanted(window, false);
  EXPECT_FALSE(display->ShownCaret().visible);
}

TEST_F(ScreenModelTest, DrawingCallsDoNotGrowWithTheBytesOfARun) {
  auto callsFor = [&](std::int32_t row, const std::string& bytes) {
    ASSERT_TRUE(PlaceCursor(window, 0, row));
    display->ResetCounts();
    Write(bytes);
  };
  callsFor(0, std::string(3, 'a'));
  // A copy, because the next call resets the display's counts.
  const platform::DrawingCounts shortRun = display->Counts();
  // 79 and not 80, so that the cursor stays in its row as it does after the short run.
  callsFor(1, std::string(79, 'a'));
  EXPECT_EQ(display->Counts().drawText, shortRun.drawText);
  EXPECT_EQ(display->Counts().Total(), shortRun.Total());
  EXPECT_EQ(shortRun.drawText, 1);
  EXPECT_EQ(shortRun.copyPixels, 1);
  // Three rows of wrapped text: three pieces, however many bytes.
  callsFor(2, std::string(200, 'b'));
  // 200 bytes are 80, 80 and 40, one text call for each row.
  EXPECT_EQ(display->Counts().drawText, 3);
}

}  // namespace
}  // namespace tavorix
