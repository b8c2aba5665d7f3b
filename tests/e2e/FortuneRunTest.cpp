// The whole fortune program from its entry on the headless display: the screens a user sees, the
// ends of the program, breaks and closing the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunFortune.h"
#include "base/Supervisor.h"
#include "platform/headless/NativeEvent.h"
#include "tests/support/ProgramRun.h"
#include "text/TextStorage.h"

namespace tavorix {
namespace {

using platform::NativeEvent;
using platform::Rgb;

// Black is both the expected background of ordinary cells and the glyph colour on red and magenta
// cells.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};

// A piece of a row in one colour number: 7 white on the background; 10 and 11 reversed cells.
struct Segment {
  std::string utf8;
  int color = 7;
};

class FortuneRunTest : public testing::ProgramRun {
 protected:
  // Queues the whole script before the program starts, so a key the run never asks for stays in
  // the script and shows up in Remaining(). The result is the exit status of the run.
  std::uint32_t RunFortuneWith(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) Script().Type(Cp932Bytes(line));
    return Run(RunFortune);
  }

  // The row holds exactly these segments, each cell in its colour.
  void ExpectRow(std::int32_t row, const std::vector<Segment>& segments) {
    std::string expected;
    std::vector<int> colors;
    for (const Segment& segment : segments) {
      const std::string bytes = Cp932Bytes(segment.utf8);
      expected += bytes;
      // A cell holds one byte, so a full-width character covers two cells and its colour is
      // entered twice: "４２％" is six bytes and gives six entries of 11.
      colors.insert(colors.end(), bytes.size(), segment.color);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its next row. With no
    // segments the row must be empty and no cell colour is compared.
    ASSERT_EQ(Row(row), expected) << "row " << row;
    for (std::size_t column = 0; column < colors.size(); ++column) {
      const platform::Pixel& cell = Cell(static_cast<std::int32_t>(column), row);
      const int color = colors[column];
      const Rgb fill = color == 10 ? kRed : color == 11 ? kMagenta : kBlack;
      EXPECT_EQ(cell.fill, fill) << "row " << row << " column " << column;
      // A blank shows no glyph, so only its fill counts. A full-width space is the bytes 81 40, so
      // its cells are still checked for glyph colour.
      if (cell.byte != ' ') {
        EXPECT_EQ(cell.glyph, color == 7 ? kWhite : kBlack)
            << "row " << row << " column " << column;
      }
    }
  }

  // The rows from `first` on, up to the last that is not empty.
  std::vector<std::string> RowsFrom(std::int32_t first) {
    std::vector<std::string> rows;
    // Only empty rows at the end are dropped; those between texts stay as "" and must appear in
    // the expected lists.
    for (std::int32_t row = first; row < 24; ++row) rows.push_back(Row(row));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  std::vector<std::string> Sjis(std::initializer_list<std::string_view> rows) {
    std::vector<std::string> bytes;
    for (std::string_view row : rows) bytes.push_back(Cp932Bytes(row));
    return bytes;
  }
};

// The kana give 1 5 3 1 1 5. Each further row holds the last digits of the sums of neighbours:
// 1+5=6, 5+3=8, 3+1=4, 1+1=2, 1+5=6. Each row starts one cell further right, half a full-width
// digit, which keeps the triangle centred.
TEST_F(FortuneRunTest, TaroAndHanakoSeeTheirPyramidAndRate) {
  EXPECT_EQ(RunFortuneWith({"たろう\r", "はなこ\r", "x"}), 0u);
  ExpectRow(0, {});
  ExpectRow(1, {{"男性の名前を入力してください ： たろう"}});
  ExpectRow(2, {});
  ExpectRow(3, {{"女性の名前を入力してください ： はなこ"}});
  ExpectRow(4, {});
  ExpectRow(5, {{"     "}, {"現在計算中.....", 10}});
  ExpectRow(6, {});
  ExpectRow(7, {{"名前 ： たろうはなこ"}});
  ExpectRow(8, {{"        １５３１１５"}});
  ExpectRow(9, {{"         ６８４２６"}});
  ExpectRow(10, {{"          ４２６８"}});
  ExpectRow(11, {{"           ６８４"}});
  ExpectRow(12, {{"            ４２"}});
  ExpectRow(13, {});
  ExpectRow(14, {{"      お二人の恋愛成功率は　"}, {"４２％", 11}, {"　です。"}});
  ExpectRow(15, {});
  ExpectRow(16, {{"何かキーを押してください。"}});
  EXPECT_EQ(RowsFrom(17), std::vector<std::string>{});
  EXPECT_TRUE(Display().MessageBoxes().empty());
}

// The small ゅ counts as ゆ, so row 0 is 2 3 3 1 5. From 5646 the sums 11, 10 and 10 leave 100,
// which ends the reduction although it has three digits.
TEST_F(FortuneRunTest, ShuAndNaoShowTheNormalisedNameAndAHundredPercent) {
  EXPECT_EQ(RunFortuneWith({"しゅう\r", "なお\r", "x"}), 0u);
  EXPECT_EQ(
      RowsFrom(7),
      Sjis({"名前 ： しゆうなお", "        ２３３１５", "         ５６４６", "          １００", "",
            "      お二人の恋愛成功率は　１００％　です。", "", "何かキーを押してください。"}));
}

TEST_F(FortuneRunTest, TwoSingleCharactersGiveTheirRowAsTheRate) {
  EXPECT_EQ(RunFortuneWith({"あ\r", "い\r", "x"}), 0u);
  EXPECT_EQ(RowsFrom(7),
            Sjis({"名前 ： あい", "        １２", "", "      お二人の恋愛成功率は　１２％　です。",
                  "", "何かキーを押してください。"}));
}

TEST_F(FortuneRunTest, AnEmptyNameEndsAtOnce) {
  EXPECT_EQ(RunFortuneWith({"\r"}), 0u);
  EXPECT_EQ(RowsFrom(0), Sjis({"", "男性の名前を入力してください ："}));
  EXPECT_EQ(Script().Remaining(), 0u);

  Restart();
  // A name of blanks alone counts as empty, here at the second prompt.
  EXPECT_EQ(RunFortuneWith({"たろう\r", "  \r", "x"}), 0u);
  EXPECT_EQ(RowsFrom(0), Sjis({"", "男性の名前を入力してください ： たろう", "",
                               "女性の名前を入力してください ："}));
  EXPECT_EQ(Script().Remaining(), 1u);  // the final key was never asked for
}

TEST_F(FortuneRunTest, ANameWithACommaIsAskedForAgain) {
  EXPECT_EQ(RunFortuneWith({"たろう,\r", "たろう\r", "はなこ\r", "x"}), 0u);
  EXPECT_EQ(RowsFrom(0)[1], Cp932Bytes("男性の名前を入力してください ： たろう,"));
  EXPECT_EQ(RowsFrom(0)[2], Cp932Bytes("もう一度入力してください"));
  EXPECT_EQ(RowsFrom(0)[3], Cp932Bytes("男性の名前を入力してください ： たろう"));
  // The rejected line and the request to repeat it take two rows, so the name stands in row 9
  // instead of row 7.
  EXPECT_EQ(Row(9), Cp932Bytes("名前 ： たろうはなこ"));
}

TEST_F(FortuneRunTest, CtrlCDuringTheInputShowsTheBreakReport) {
  // The last key answers the pause after the break report, not a prompt.
  EXPECT_EQ(RunFortuneWith({"たろう\r", "は\x03", "x"}), 0u);
  EXPECT_EQ(RowsFrom(3), Sjis({"女性の名前を入力してください ： は",
                               "中断しました Tavorix4.tvx[9行]", "任意のキーを押してください"}));
  EXPECT_TRUE(Display().MessageBoxes().empty());
}

TEST_F(FortuneRunTest, CtrlCAtTheFinalWaitShowsTheBreakReportForItsLine) {
  EXPECT_EQ(RunFortuneWith({"たろう\r", "はなこ\r", "\x03", "x"}), 0u);
  EXPECT_EQ(RowsFrom(16), Sjis({"何かキーを押してください。", "", "中断しました Tavorix4.tvx[74行]",
                                "任意のキーを押してください"}));
  EXPECT_EQ(Script().Remaining(), 0u);
}

TEST_F(FortuneRunTest, CtrlCTwiceWhileComputingShowsOneReportWithinElevenStatements) {
  Script().Type(Cp932Bytes("たろう\rはなこ\r"));
  // OnPoll holds the two breaks back from the input, so they arrive while the program computes.
  Script().Type("\x03\x03", platform::ScriptedEvents::Release::OnPoll).Type("x");
  EXPECT_EQ(Run(RunFortune), 0u);
  // The first pump after the input takes both, early in the calculation.
  const std::vector<std::string> rows = RowsFrom(0);
  const std::string report = Cp932Bytes("中断しました Tavorix4.tvx[") +
                             std::to_string(TheSupervisor().statementLine) + Cp932Bytes("行]");
  // The index size() - 2 below would wrap around with fewer than two rows.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], report);
  EXPECT_EQ(rows.back(), Cp932Bytes("任意のキーを押してください"));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), report), 1);
  EXPECT_GE(TheSupervisor().statementLine, 10);
  EXPECT_LE(TheSupervisor().statementLine, 27);
  EXPECT_EQ(Script().Remaining(), 0u);
}

TEST_F(FortuneRunTest, ClosingTheWindowDuringTheInputEndsQuietly) {
  Script().Type(Cp932Bytes("たろう\rは")).Add(NativeEvent::Close()).Type("x");
  EXPECT_EQ(Run(RunFortune), 0u);
  EXPECT_EQ(RowsFrom(0), Sjis({"", "男性の名前を入力してください ： たろう", "",
                               "女性の名前を入力してください ： は"}));
  // The unread key shows that closing, unlike a break, brings no report and no pause.
  EXPECT_EQ(Script().Remaining(), 1u);
  EXPECT_TRUE(Display().MessageBoxes().empty());
}

TEST_F(FortuneRunTest, ClosingTheWindowDuringThePyramidStopsTheProgram) {
  // The user closes the window once the pyramid's third row is on the screen.
  const std::string thirdRow = Cp932Bytes("          ４２６８");
  Display().beforePoll = [&](testing::RecordingDisplay& display) {
    const platform::PixelImage* pixels = display.WindowPixels(display.MainWindow());
    // Row 10 is the third pyramid row because the digits start in row 8. Only the beginning is
    // compared, as the raw row may go on with blanks.
    if (pixels != nullptr && pixels->RowBytes(10).starts_with(thirdRow)) {
      display.DeliverClose();
      display.beforePoll = nullptr;
    }
  };
  EXPECT_EQ(RunFortuneWith({"たろう\r", "はなこ\r", "x"}), 0u);
  EXPECT_EQ(Row(10), thirdRow);
  EXPECT_TRUE(Row(14).empty());  // the rate was never printed
  EXPECT_GE(TheSupervisor().statementLine, 49);
  EXPECT_LE(TheSupervisor().statementLine, 61);
  EXPECT_EQ(Script().Remaining(), 1u);
  EXPECT_TRUE(Display().MessageBoxes().empty());
}

TEST_F(FortuneRunTest, AFaultInAStatementIsReportedWithItsLineAndFailsTheRun) {
  // The storage of texts runs out when the first half of the kana table is made.
  TheTextStorage().limit = 100;
  EXPECT_EQ(RunFortuneWith({"たろう\r", "はなこ\r", "x", "y"}), 1u);
  EXPECT_EQ(RowsFrom(7), Sjis({"名前 ： たろうはなこ", "", "Tavorix4.tvx [32行]:エラー[82]",
                               "任意のキーを押してください"}));
  // The pause after the error report takes "x"; "y" is left over, which shows that the program
  // asked for no second key.
  EXPECT_EQ(Script().Remaining(), 1u);
}

}  // namespace
}  // namespace tavorix
