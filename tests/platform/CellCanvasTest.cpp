/*
 * Checks a grid of cells holding code page 932 text, in which a double-byte character fills two
 * cells, marked as its left and right half. The tests draw into a small canvas and compare whole
 * rows, one letter per cell, so a wrong cell shows by its place. Colours are read from single
 * cells, as the row text leaves them out.
 */
#include "platform/terminal/CellCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorix::platform::terminal {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0};

// The row as characters: one letter per cell, '<' and '>' for the halves of a double-byte one.
std::string Row(const CellCanvas& canvas, std::int32_t y) {
  std::string row;
  for (std::int32_t x = 0; x < canvas.Width(); ++x) {
    const Cell& cell = canvas.At(x, y);
    row += cell.part == CellPart::Left    ? '<'
           : cell.part == CellPart::Right ? '>'
                                          : static_cast<char>(cell.code < 0x20 ? '^' : cell.code);
  }
  return row;
}

// The first character starts one cell left of the canvas, so only its right half lands, in cell 0.
// The last 0x82 has no trail byte and takes one cell by itself. The result 6 counts the clipped
// cell too.
TEST(CellCanvas, DrawsSingleAndDoubleByteCharactersClipped) {
  CellCanvas canvas({6, 2}, kBlack);
  EXPECT_EQ(canvas.DrawText({-1, 0},
                            "\x82\xa0"
                            "a\x82\xa2\x82",
                            kWhite, kRed, true),
            6);
  EXPECT_EQ(Row(canvas, 0), ">a<>\x82 ");
  EXPECT_EQ(canvas.At(1, 0).fill, kRed);
  EXPECT_EQ(canvas.At(2, 0).code, 0x82A2);
  EXPECT_EQ(canvas.DrawText({0, 5}, "zz", kWhite, kRed, true), 2);  // below the canvas
}

TEST(CellCanvas, TransparentTextKeepsTheFillAndBlanksDrawNothing) {
  CellCanvas canvas({5, 1}, kBlack);
  canvas.DrawText({0, 0}, "abcde", kWhite, kRed, true);
  // The blanks fall on cells 1 to 3, so b, c and d stay. The kWhite passed as background goes
  // unused: the fill is still the first draw's kRed.
  canvas.DrawText({0, 0}, "x \x81\x40y", kRed, kWhite, false);
  EXPECT_EQ(Row(canvas, 0), "xbcdy");
  EXPECT_EQ(canvas.At(0, 0).glyph, kRed);
  EXPECT_EQ(canvas.At(0, 0).fill, kRed);
  // Over blank cells a full-width blank stays as text, for whoever copies the terminal's text.
  canvas.Fill({1, 0, 3, 1}, kBlack);
  canvas.DrawText({1, 0}, "\x81\x40", kWhite, kRed, false);
  EXPECT_EQ(Row(canvas, 0), "x<>dy");
  EXPECT_EQ(canvas.At(1, 0).fill, kBlack);
}

TEST(CellCanvas, SettlingBlanksHalvesLeftAlone) {
  CellCanvas canvas({5, 1}, kBlack);
  canvas.DrawText({0, 0}, "\x82\xa0\x82\xa2", kWhite, kBlack, true);
  canvas.DrawText({1, 0}, "b", kWhite, kRed, true);           // over the right half of the first
  canvas.DrawText({4, 0}, "\x82\xa4", kWhite, kBlack, true);  // cut by the edge
  canvas.SettleHalves();
  EXPECT_EQ(Row(canvas, 0), " b<> ");
}

TEST(CellCanvas, MovesAndCopiesOverlappingBlocks) {
  CellCanvas canvas({3, 3}, kBlack);
  canvas.DrawText({0, 0}, "abc", kWhite, kBlack, true);
  canvas.DrawText({0, 1}, "def", kWhite, kBlack, true);
  canvas.DrawText({0, 2}, "ghi", kWhite, kBlack, true);
  canvas.Move({0, 0, 3, 3}, 0, -1);
  EXPECT_EQ(Row(canvas, 0) + Row(canvas, 1) + Row(canvas, 2), "defghighi");
  // Source and target overlap: copying left to right would read cells already overwritten and give
  // "ddd".
  canvas.Move({0, 0, 3, 1}, 1, 0);
  EXPECT_EQ(Row(canvas, 0), "dde");

  CellCanvas surface({3, 1}, kRed);
  // The target runs past the right edge, so only cells 1 and 2 change.
  canvas.CopyFrom({1, 2, 5, 3}, surface, {0, 0});
  EXPECT_EQ(Row(canvas, 2), "g  ");
  EXPECT_EQ(canvas.At(2, 2).fill, kRed);
}

TEST(CellCanvas, ResizingKeepsWhatStaysInside) {
  CellCanvas canvas({3, 1}, kBlack);
  canvas.DrawText({0, 0}, "abc", kWhite, kBlack, true);
  canvas.Resize({2, 2}, kRed);
  EXPECT_EQ(Row(canvas, 0) + Row(canvas, 1), "ab  ");
  EXPECT_EQ(canvas.At(0, 1).fill, kRed);
}

}  // namespace
}  // namespace tavorix::platform::terminal
