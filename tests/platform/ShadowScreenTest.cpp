/*
 * Draws into small CellCanvas frames, flushes them through a ShadowScreen and checks the bytes
 * that come out for the terminal. The fixture keeps one frame and one shadow for a whole test, so
 * an expected string depends on the flushes before it: where they left the cursor, which colours
 * they set and which cells they wrote. Cells count from 0 in the calls and from 1 in the escape
 * sequences. Tests that need the first flush, another colour depth or a cursor without the bar
 * build their own shadow and frame.
 */
#include "platform/terminal/ShadowScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorix::platform::terminal {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

const GlyphTable& Utf8Glyphs() {
  static const GlyphTable table = GlyphTable::Build("UTF-8");
  return table;
}

// A 10 × 3 terminal of 24-bit colour whose first flush (the clear) has been done.
class ShadowScreenTest : public testing::Test {
 protected:
  ShadowScreenTest() : shadow_(Utf8Glyphs(), ColorDepth::Direct), frame_({10, 3}, kBlack) {
    Flush();
  }

  // Returns only the bytes of this flush, as out starts empty. Halves are settled before the
  // shadow compares, and the null row list leaves every row to be compared.
  std::string Flush(std::vector<ScrollHint> hints = {}, std::optional<Point> cursor = {}) {
    frame_.SettleHalves();
    std::string out;
    shadow_.Flush(frame_, hints, nullptr, cursor, out);
    return out;
  }
  void Draw(std::int32_t x, std::int32_t y, std::string_view bytes, Rgb glyph = kWhite,
            Rgb fill = kBlack) {
    frame_.DrawText({x, y}, bytes, glyph, fill, true);
  }

  ShadowScreen shadow_;
  CellCanvas frame_;
};

TEST(ShadowScreen, FirstFlushClearsInTheFillColourAndWritesOnlyText) {
  ShadowScreen shadow(Utf8Glyphs(), ColorDepth::Direct);
  CellCanvas frame({10, 3}, kBlack);
  frame.DrawText({0, 0}, "AB", kWhite, kBlack, true);
  std::string out;
  shadow.Flush(frame, {}, nullptr, std::nullopt, out);
  EXPECT_EQ(out, "\x1b[48;2;0;0;0m\x1b[H\x1b[2J\x1b[38;2;255;255;255mAB\x1b[?25l");
}

TEST_F(ShadowScreenTest, WritesNothingWhenNothingChanged) {
  EXPECT_EQ(Flush(), "");
}

TEST_F(ShadowScreenTest, WritesOnlyTheChangedCells) {
  Draw(5, 2, "x");
  EXPECT_EQ(Flush(), "\x1b[3;6H\x1b[38;2;255;255;255mx");
  Draw(5, 2, "y");
  Draw(8, 2, "z");
  // After the x the cursor stands in column 6, so y needs an absolute move back to column 5, and z
  // a step of two, from 6 to 8.
  EXPECT_EQ(Flush(), "\x1b[6Gy\x1b[2Cz");
  EXPECT_EQ(Flush(), "");
}

TEST_F(ShadowScreenTest, SetsColoursOnlyWhereTheyChange) {
  Draw(0, 1, "ab");
  Draw(2, 1, "cd", kRed);
  Draw(4, 1, "ef", kBlack, kRed);
  EXPECT_EQ(Flush(),
            "\r\n\x1b[38;2;255;255;255mab\x1b[38;2;255;0;0mcd"
            "\x1b[38;2;0;0;0;48;2;255;0;0mef");
}

TEST_F(ShadowScreenTest, BlanksNeedOnlyTheirFillColour) {
  Draw(0, 0, "a", kRed);
  Flush();
  Draw(0, 0, " ", kBlue, kBlue);
  Draw(1, 0, " ", kWhite, kBlue);
  EXPECT_EQ(Flush(), "\r\x1b[48;2;0;0;255m  ");
}

TEST_F(ShadowScreenTest, AmbiguousWidthCharactersAreErasedFirstAndTheNextCellPlaced) {
  Draw(2, 0,
       "\x81\x9b"
       "z");  // ○ then z
  // Terminals differ on whether ○ advances one or two columns, so both cells are erased first and
  // z is placed by its absolute column, 4 + 1 = 5.
  EXPECT_EQ(Flush(), "\x1b[2C\x1b[38;2;255;255;255m\x1b[2X○\x1b[5Gz");
}

TEST_F(ShadowScreenTest, ReplacingHalfAShownDoubleWidthGlyphRewritesItsOtherHalf) {
  Draw(3, 0, "\x82\xa0");
  Flush();
  Draw(4, 0, "x");  // the left half of あ is left alone and becomes blank
  EXPECT_EQ(Flush(), "\x1b[4G x");
  Draw(5, 1, "\x82\xa2");
  Flush();
  Draw(4, 1, "\x82\xa4");  // う over the left half of い
  // い held columns 5 and 6 and う takes 4 and 5, so the right half left in 6 has to be overwritten
  // with a space.
  EXPECT_EQ(Flush(), "\x1b[5Gう ");
}

TEST_F(ShadowScreenTest, AOneCellPieceOfAFrameOverADoubleWidthGlyphErasesTheWholeGlyphFirst) {
  Draw(3, 0, "\x82\xa0");
  Flush();
  frame_.At(3, 0) = Cell{FramePieceCode(FramePiece::Vertical), CellPart::Single, kWhite, kBlack};
  frame_.At(4, 0) = BlankCell(kBlack);
  EXPECT_EQ(Flush(), "\x1b[4G\x1b[2X│\x1b[5G ");
}

TEST_F(ShadowScreenTest, NeverDrawsADoubleWidthGlyphInTheLastColumn) {
  Draw(9, 2, "\x82\xa0");
  EXPECT_EQ(Flush(), "");
}

TEST_F(ShadowScreenTest, ErasesABlankTailToTheEndOfTheLine) {
  Draw(0, 1, "abcdefghij");
  Flush();
  Draw(2, 1, "        ");
  EXPECT_EQ(Flush(), "\x1b[3G\x1b[K");
}

TEST_F(ShadowScreenTest, ComparesOnlyTheRowsMarkedChangedUnlessAMoveCouldNotBeMade) {
  Draw(0, 0, "a");
  Draw(0, 2, "c");
  const std::vector<char> lastRow{0, 0, 1};
  std::string out;
  frame_.SettleHalves();
  shadow_.Flush(frame_, {}, &lastRow, std::nullopt, out);
  EXPECT_EQ(out, "\x1b[3H\x1b[38;2;255;255;255mc");
  // A move as large as its area is no move for the terminal: every row is compared then.
  out.clear();
  // The area holds row 1 alone and the move is one row. Although the row list still marks only row
  // 2, the a left over in row 0 is now written.
  shadow_.Flush(frame_, {{1, 2, -1}}, &lastRow, std::nullopt, out);
  EXPECT_EQ(out, "\x1b[1Ha");
}

TEST_F(ShadowScreenTest, LetsTheTerminalScrollAndWritesOnlyTheNewRow) {
  Draw(0, 0, "a");
  Draw(0, 1, "b");
  Draw(0, 2, "c");
  Flush();
  frame_.Move({0, 0, 10, 3}, 0, -1);
  frame_.Fill({0, 2, 10, 3}, kBlack);
  Draw(0, 2, "d");
  // The cursor is in the last row after c, so the line feed itself scrolls the screen, and b and c
  // are not sent again.
  EXPECT_EQ(Flush({{0, 3, -1}}), "\r\nd");
  // A region smaller than the screen gets its margins for the move.
  frame_.Move({0, 1, 10, 3}, 0, 1);
  frame_.Fill({0, 1, 10, 2}, kBlack);
  // The margins enclose rows 2 and 3, ESC M at the upper one moves them down, and ESC [r lifts the
  // margins. The freed row is blank, so no text follows.
  EXPECT_EQ(Flush({{1, 3, 1}}), "\x1b[2;3r\x1b[2H\x1bM\x1b[r");
}

TEST_F(ShadowScreenTest, ShowsTheCursorAsABarAtTheCaretOnlyWhileThereIsOne) {
  EXPECT_EQ(Flush({}, Point{3, 1}), "\x1b[2;4H\x1b[6 q\x1b[?25h");
  EXPECT_EQ(Flush({}, Point{3, 1}), "");
  EXPECT_EQ(Flush(), "\x1b[?25l");
  EXPECT_EQ(Flush({}, Point{30, 1}), "");  // outside the terminal: stays hidden
  // Hiding left the cursor at column 3, so one step right is enough, but the bar shape is sent
  // again.
  EXPECT_EQ(Flush({}, Point{4, 1}), "\x1b[C\x1b[6 q\x1b[?25h");
}

TEST(ShadowScreen, WithoutTheBarTheCursorKeepsTheTerminalsShape) {
  ShadowScreen shadow(Utf8Glyphs(), ColorDepth::Direct, false);
  CellCanvas frame({10, 3}, kBlack);
  std::string out;
  shadow.Flush(frame, {}, nullptr, Point{3, 1}, out);
  EXPECT_TRUE(out.ends_with("\x1b[2;4H\x1b[?25h")) << out;
}

TEST_F(ShadowScreenTest, ForgettingClearsAndRewritesEverything) {
  Draw(1, 1, "q");
  Flush();
  shadow_.Forget();
  EXPECT_EQ(Flush(), "\x1b[48;2;0;0;0m\x1b[H\x1b[2J\x1b[2;2H\x1b[38;2;255;255;255mq\x1b[?25l");
}

TEST(ShadowScreen, PaletteTerminalsGetTheNearestPaletteColours) {
  ShadowScreen shadow(Utf8Glyphs(), ColorDepth::Palette16);
  CellCanvas frame({4, 1}, {128, 0, 0});
  frame.DrawText({0, 0}, "a", {250, 250, 250}, {128, 0, 0}, true);
  std::string out;
  shadow.Flush(frame, {}, nullptr, std::nullopt, out);
  EXPECT_EQ(out, "\x1b[41m\x1b[H\x1b[2J\x1b[97ma\x1b[?25l");

  ShadowScreen shadow256(Utf8Glyphs(), ColorDepth::Palette256);
  frame.DrawText({0, 0}, "a", {95, 135, 175}, {128, 0, 0}, true);
  out.clear();
  shadow256.Flush(frame, {}, nullptr, std::nullopt, out);
  // 95, 135 and 175 are steps 1, 2 and 3 of the colour cube: 16 + 36 × 1 + 6 × 2 + 3 = 67.
  EXPECT_EQ(out, "\x1b[48;5;1m\x1b[H\x1b[2J\x1b[38;5;67ma\x1b[?25l");
}

}  // namespace
}  // namespace tavorix::platform::terminal
