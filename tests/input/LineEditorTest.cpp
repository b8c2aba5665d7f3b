/*
 * Drives ReadLine with scripted keys in a headless window and compares the returned bytes, the
 * screen model, the drawn window and the caret. A test first queues keys and checks; they run only
 * once Read has placed the cursor and called ReadLine, whose waits take the steps in order. A
 * queued check therefore sees the screen as the keys before it left it, while assertions behind
 * Read see the finished line. Tests of an abandoned line, a missing buffer or a missing screen
 * call ReadLine directly. The last two tests need no window: they compare a LineLayout updated
 * change by change with one built anew.
 */
#include "input/LineEditor.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "base/OptionTable.h"
#include "screen/ScreenModel.h"
#include "tests/input/InputTestWindow.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

using platform::NativeEvent;

// Two bytes each in code page 932 (あ is 0x82 0xA0), so each takes two cells of a row and two of
// the line's 255 bytes.
const std::string kA = Cp932Bytes("あ");
const std::string kI = Cp932Bytes("い");

class LineEditorTest : public InputTestWindow {
 protected:
  // Reads one line from the cursor's cell and checks the model and the window afterwards.
  std::string Read(GridCell start = {0, 0}) {
    PlaceCursor(window_, start.column, start.row);
    result_ = ReadLine(window_, line_);
    // A step still queued here means that ReadLine returned early, or that a check was queued
    // behind the key that ends the line, where no later wait runs it.
    EXPECT_TRUE(Script().Done());
    ExpectWindowShowsRows();
    return std::string(reinterpret_cast<const char*>(line_.data()),
                       static_cast<std::size_t>(result_.length));
  }

  // Checks of the screen while the line is edited, run before the next key.
  KeyScript& ExpectCursor(GridCell cell) {
    // The cell is captured by value because the check runs later, inside Read, when this call's
    // argument is gone.
    return Script().Then([this, cell] {
      EXPECT_EQ(Cursor(), cell);
      ExpectCaretAt(cell);
      ExpectWindowShowsRows();
    });
  }
  KeyScript& ExpectRow(std::int32_t row, std::string bytes) {
    // Only the first bytes.size() cells are compared, so callers append blanks to prove that the
    // cells behind the text were cleared.
    return Script().Then(
        [this, row, bytes] { EXPECT_EQ(Row(row).substr(0, bytes.size()), bytes); });
  }

  ReadLineResult result_;
  LineBuffer line_{};
};

TEST_F(LineEditorTest, TypedTextIsEchoedAndEnterEndsTheLine) {
  Script().Type("ab" + kA).Then([this] {
    // Start column 10 plus four bytes puts the caret in column 14; the fifth cell compared is the
    // blank below it.
    EXPECT_EQ(Row(3).substr(10, 5), "ab" + kA + " ");
    ExpectCaretAt({14, 3});
  });
  Script().Type("\r");
  EXPECT_EQ(Read({10, 3}), "ab" + kA);
  EXPECT_TRUE(result_.finished);
  // A zero byte closes the line behind its four bytes.
  EXPECT_EQ(line_[4], 0);
  EXPECT_EQ(Cursor(), (GridCell{0, 4}));
  EXPECT_FALSE(backend_->ShownCaret().visible);
}

TEST_F(LineEditorTest, LimitIs255Bytes) {
  // 254 bytes plus a double-byte character would make 256, so the whole character is refused with
  // one beep and no half of it is kept.
  Script().Type(std::string(254, 'a') + kA).Then([this] { EXPECT_EQ(backend_->Beeps(), 1); });
  // One byte is still free, so a single-byte character fits as the 255th without a further beep.
  Script().Type("b").Then([this] { EXPECT_EQ(backend_->Beeps(), 1); });
  Script().Type("c\r");
  EXPECT_EQ(Read(), std::string(254, 'a') + "b");
  EXPECT_EQ(backend_->Beeps(), 2);
  // 255 bytes from column 0 fill three rows of 80 and 15 cells of row 3: 14 times a, then b.
  EXPECT_EQ(Row(3).substr(0, 16), std::string(14, 'a') + "b ");
}

// From column 5, x takes column 5 and the double-byte character columns 6 and 7. One backspace
// moves the cursor from 8 to 6 and must blank both cells.
TEST_F(LineEditorTest, BackspaceRemovesADoubleByteCharacterWhole) {
  Script().Type("x" + kA);
  ExpectCursor({8, 2});
  Script().Type("\b");
  ExpectCursor({6, 2});
  ExpectRow(2, std::string(5, ' ') + "x  ");
  Script().Type("\b\r");
  EXPECT_EQ(Read({5, 2}), "");
}

// A line that starts in column 78: a double-byte character never starts in the last column.
TEST_F(LineEditorTest, DoubleByteCharacterSkipsTheLastColumn) {
  // The a stands in column 78. The next character would need columns 79 and 80, so it goes to row
  // 6 and column 79 stays a single blank that is not part of the line.
  Script().Type("a" + kA).Then([this] {
    EXPECT_EQ(Row(5).substr(78), "a ");
    EXPECT_EQ(Row(6).substr(0, 3), kA + " ");
    EXPECT_EQ(CellAt(window_, 79, 5).byteClass, ByteClass::Single);
  });
  ExpectCursor({2, 6});
  Script().Press(platform::kKeyLeft);
  ExpectCursor({0, 6});
  Script().Press(platform::kKeyLeft);
  ExpectCursor({78, 5});
  // The edit position is already at the start of the line, so a further Left must not move the
  // cursor into cells before it.
  Script().Press(platform::kKeyLeft);
  ExpectCursor({78, 5});
  Script().Press(platform::kKeyRight).Press(platform::kKeyRight);
  ExpectCursor({2, 6});
  Script().Type("\b");
  // With the double-byte character gone, the position behind a is column 79 again, not the start
  // of row 6: the skipped cell counts only while a character has to avoid it.
  ExpectCursor({79, 5});
  ExpectRow(6, "  ");
  Script().Type("\r");
  EXPECT_EQ(Read({78, 5}), "a");
}

// From column 77, a and the double-byte character just fill row 5. Inserting b pushes a to column
// 78 and the character to row 6; deleting a brings it back to columns 78 and 79, and its old cells
// in row 6 must be blanked.
TEST_F(LineEditorTest, InsertingBeforeTheRowEndMovesACharacterToTheNextRow) {
  Script().Type("a" + kA).Press(platform::kKeyHome).Type("b");
  ExpectRow(5, std::string(77, ' ') + "ba ");
  ExpectRow(6, kA + " ");
  ExpectCursor({78, 5});
  Script().Press(platform::kKeyDelete);
  ExpectRow(5, std::string(77, ' ') + "b" + kA);
  ExpectRow(6, "   ");
  Script().Type("\r");
  EXPECT_EQ(Read({77, 5}), "b" + kA);
}

// One overwrite scenario: typed builds the line, leftPresses moves back by characters rather than
// bytes, and overtype is typed after Insert has switched the mode. The finished line must then
// equal the last member.
struct OverwriteCase {
  const char* name;
  std::string typed;  // typed in insert mode
  int leftPresses;    // then Left this often, Insert, and:
  std::string overtype;
  std::string line;
};

// Only WithParamInterface is added, because LineEditorTest already brings the ::testing::Test
// base; TestWithParam would add a second one.
class OverwriteTest : public LineEditorTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, KeepsEveryCharacterWhole) {
  const OverwriteCase& c = GetParam();
  Script().Type(c.typed);
  for (int i = 0; i < c.leftPresses; ++i) Script().Press(platform::kKeyLeft);
  Script().Press(platform::kKeyInsert).Type(c.overtype).Type("\r");
  EXPECT_EQ(Read({0, 1}), c.line);
  // The extra blank proves that no cell of the former text is left behind the line.
  EXPECT_EQ(Row(1).substr(0, c.line.size() + 1), c.line + " ");
}

// A single byte over a double-byte character leaves a blank in the second cell, so the text behind
// it does not shift. A double-byte character over a and い takes a and the first half of い, and the
// orphaned half becomes a blank. Over the last single byte it lengthens the line by one, and at
// the end of the line overtyping appends.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    ::testing::Values(OverwriteCase{"SingleOverSingle", "abc", 2, "x", "axc"},
                      OverwriteCase{"SingleOverDouble", kA + kI, 2, "x", "x " + kI},
                      OverwriteCase{"DoubleOverLastSingle", "ab", 1, kA, "a" + kA},
                      OverwriteCase{"DoubleOverSingleBeforeDouble", "a" + kI, 2, kA, kA + " "},
                      OverwriteCase{"DoubleOverDouble", kA + "b", 2, kI, kI + "b"},
                      OverwriteCase{"DoubleOverTwoSingles", "abc", 3, kA, kA + "c"},
                      OverwriteCase{"AtTheEndItInserts", "ab", 0, "cd", "abcd"}),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return info.param.name; });

// Replacing the last of 255 single bytes by a double-byte character would need 256, so the key is
// refused with a beep and the old byte stays.
TEST_F(LineEditorTest, OverwritingTheLastCharacterAtTheLimitBeeps) {
  Script().Type(std::string(255, 'a')).Press(platform::kKeyLeft).Press(platform::kKeyInsert);
  Script().Type(kA + "\r");
  EXPECT_EQ(Read(), std::string(255, 'a'));
  EXPECT_EQ(backend_->Beeps(), 1);
}

TEST_F(LineEditorTest, HomeClearAndEraseToEnd) {
  Script().Type("abcdef").Press(platform::kKeyHome);
  ExpectCursor({4, 0});
  // The code 0x05 erases from the edit position to the end: after two Rights from column 4, ab
  // stays and the cursor keeps column 6.
  Script().Press(platform::kKeyRight).Press(platform::kKeyRight).Type("\x05");
  ExpectRow(0, "    ab     ");
  ExpectCursor({6, 0});
  // Shift is pressed before Home and released behind it, so Home arrives with Shift held and
  // clears the whole line instead of only moving to its start.
  Script().Add(NativeEvent::KeyDown(platform::kKeyShift)).Press(platform::kKeyHome);
  Script().Add(NativeEvent::KeyUp(platform::kKeyShift));
  ExpectRow(0, "           ");
  ExpectCursor({4, 0});
  // Both the Clear key and the code 0x0C empty the line, so neither xy nor z reaches the result.
  Script().Type("xy").Press(platform::kKeyClear).Type("z").Type("\x0Cq\r");
  EXPECT_EQ(Read({4, 0}), "q");
}

// With this option word at 0, the code 0x0C neither clears the line nor enters it as a byte.
TEST_F(LineEditorTest, ClearIsOffWhileItsOptionIsZero) {
  TheOptionTable().words[OptionTable::kClearLineKey] = 0;
  Script().Type("ab\x0C\r");
  EXPECT_EQ(Read(), "ab");
}

TEST_F(LineEditorTest, KeysWithoutAnEditingMeaningChangeNothing) {
  Script().Type("ab").Press(platform::kKeyUp).Press(platform::kKeyDown).Type("\x1B\t");
  // A zero byte cannot pass through a C string literal, so it is added as an event of its own.
  Script().Add(NativeEvent::Char(0x00)).Type(std::string("\x01\x03", 2));
  ExpectCursor({2, 0});
  Script().Press(platform::kKeyInsert);
  ExpectCursor({2, 0});
  Script().Type("\r");
  // This stands behind the queued keys but takes effect before them, since they are delivered only
  // inside Read.
  TheSupervisor().breakEvent = {};
  EXPECT_EQ(Read(), "ab");
}

// The lead byte 0x82 waits for its trail byte; the Left between them must neither drop it nor put
// it into the line alone, so 0xA0 still completes あ.
TEST_F(LineEditorTest, ControlCodesLeaveAHeldLeadByteHeld) {
  Script().Type("\x82").Press(platform::kKeyLeft).Type("\xA0\r");
  EXPECT_EQ(Read(), kA);
}

TEST_F(LineEditorTest, EnterInTheMiddleTakesTheWholeLineAndDropsWhatFollows) {
  // These events are there before ReadLine starts and do not come from the script. The edit
  // position is behind a when Enter arrives, yet abc is returned whole, and the z behind Enter
  // must not stay for a later read.
  Deliver({NativeEvent::Char('a'), NativeEvent::Char('b'), NativeEvent::Char('c'),
           NativeEvent::KeyDown(platform::kKeyLeft), NativeEvent::KeyDown(platform::kKeyLeft),
           NativeEvent::Char('\r'), NativeEvent::Char('z')});
  EXPECT_EQ(Read({0, 7}), "abc");
  EXPECT_EQ(Cursor(), (GridCell{0, 8}));
  EXPECT_FALSE(KeyBufferHasKeys(window_));
}

TEST_F(LineEditorTest, KeysTypedAheadAreEditedIn) {
  Deliver({NativeEvent::Char('a'), NativeEvent::Char('b'), NativeEvent::KeyDown(platform::kKeyLeft),
           NativeEvent::Char('c')});
  Script().Type("\r");
  // Left goes back over b, so c is inserted between a and b.
  EXPECT_EQ(Read(), "acb");
  EXPECT_EQ(Row(0).substr(0, 4), "acb ");
}

TEST_F(LineEditorTest, LineScrollsTheGridAndStaysEditable) {
  PlaceCursor(window_, 0, 23);
  Write(std::string(30, '-'));
  // The 50 bytes fill columns 30 to 79 of the bottom row. The cursor then needs a new row, so the
  // grid scrolls and the line's start moves from row 23 to row 22; the editor must follow it
  // there.
  Script().Type(std::string(50, 'a')).Then([this] {
    EXPECT_EQ(Row(22).substr(30), std::string(50, 'a'));
    EXPECT_EQ(Row(23), std::string(80, ' '));
    ExpectWindowShowsRows();
  });
  ExpectCursor({0, 23});
  Script().Type(kA);
  ExpectCursor({2, 23});
  Script().Type("\b");
  ExpectCursor({0, 23});
  // 49 steps back from behind 50 bytes leave the edit position behind the first a, in column 31.
  // Of the next two Lefts one reaches the start in column 30 and the other does nothing.
  for (int i = 0; i < 49; ++i) Script().Press(platform::kKeyLeft);
  ExpectCursor({31, 22});
  Script().Press(platform::kKeyLeft).Press(platform::kKeyLeft);
  ExpectCursor({30, 22});
  Script().Press(platform::kKeyDelete);
  ExpectRow(22, std::string(30, '-') + std::string(49, 'a') + " ");
  Script().Press(platform::kKeyHome).Type("\r");
  EXPECT_EQ(Read({30, 23}), std::string(49, 'a'));
  // The 49 bytes left end in column 78 of row 22, so Enter moves to row 23 without another scroll.
  EXPECT_EQ(Cursor(), (GridCell{0, 23}));
  EXPECT_EQ(Row(22).substr(30), std::string(49, 'a') + " ");
}

TEST_F(LineEditorTest, CaretLeavesAndComesBackWithTheFocus) {
  Script().Type("abc");
  ExpectCursor({3, 0});
  Script().Add(NativeEvent::Focus(false)).Then([this] {
    EXPECT_EQ(backend_->ShownCaret().owner, 0u);
  });
  Script().Add(NativeEvent::Focus(true));
  ExpectCursor({3, 0});
  Script().Type("\r");
  EXPECT_EQ(Read(), "abc");
  EXPECT_FALSE(backend_->ShownCaret().visible);
  // After the line ends the caret is hidden but still belongs to the window, unlike after the loss
  // of focus, when its owner is 0.
  EXPECT_EQ(backend_->ShownCaret().owner, window_);
}

TEST_F(LineEditorTest, EveryChangeOfTheLineOrMoveShowsTheCaretAfresh) {
  // Deleting at the start of the line leaves the caret where it stands: it is still shown
  // again, its blinking begun anew, as after any key that changes the line or moves the caret.
  std::uint32_t shown = 0;
  // The local shown may be captured by reference because Read runs the checks before this function
  // returns.
  Script().Type("ab").Press(platform::kKeyHome).Then([this, &shown] {
    shown = backend_->ShownCaret().shown;
  });
  Script().Press(platform::kKeyDelete).Then([this, &shown] {
    EXPECT_EQ(backend_->ShownCaret().shown, shown + 1);
    EXPECT_EQ(Row(0).substr(0, 2), "b ");
  });
  ExpectCursor({0, 0});
  // A move of the caret alone shows it afresh too.
  Script().Press(platform::kKeyRight).Then([this, &shown] {
    // Two more than the recorded count: one for Delete and one for Right. The releases of both
    // keys must not add to it.
    EXPECT_EQ(backend_->ShownCaret().shown, shown + 2);
  });
  ExpectCursor({1, 0});
  Script().Type("\r");
  EXPECT_EQ(Read(), "b");
}

TEST_F(LineEditorTest, ConversionWindowIsPlacedBeforeTheCaretShows) {
  // The input method has to be switched on before the link is opened.
  backend_->SetInputMethod(true);
  ASSERT_TRUE(OpenInputMethodLink());
  Script().Type("ab\r");
  Read({5, 1});
  ASSERT_FALSE(backend_->ConversionWindowPlacements().empty());
  // Two bytes typed from column 5 put the caret in column 7, and the last placement must match
  // that cell's pixel.
  EXPECT_EQ(backend_->ConversionWindowPlacements().back(), CaretPixel({7, 1}));
}

TEST_F(LineEditorTest, CtrlXBreaksBehindTheLine) {
  // Home moves the edit position to the start, so a break report written from there would run over
  // abc.
  Script().Type("abc").Press(platform::kKeyHome).Type("\x18").Type("k");  // k ends the pause
  EXPECT_THROW(Read({0, 4}), ProgramEnd);
  // The line ends behind its last byte; the break report starts on the row below.
  EXPECT_EQ(Row(4).substr(0, 4), "abc ");
  EXPECT_EQ(Row(5), std::string(kColumns, ' '));
  EXPECT_EQ(Row(6).substr(0, 12), Cp932Bytes("中断しました"));
}

TEST_F(LineEditorTest, CtrlXFinishesTheLineWithoutBreak) {
  // With the break event emptied, the same key ends the line as Enter does, and the code 0x18 is
  // not part of the result.
  TheSupervisor().breakEvent = {};
  Script().Type("abc\x18");
  EXPECT_EQ(Read(), "abc");
  EXPECT_TRUE(result_.finished);
}

// One key costs at most one rewrite of the line from the changed cell, one blanking and the cursor
// placement: a few drawing calls for each row the line covers, whatever its length; a key that
// only moves the edit position draws nothing.
TEST_F(LineEditorTest, DrawingPerKeyStaysBounded) {
  constexpr int kMostPerRow = 4;
  int last = 0;
  int most = 0;
  // Returns the drawing calls since its previous call. Each check must take its share, or the
  // calls of one key would be charged to the next.
  auto drawn = [this, &last] {
    const int now = backend_->Counts().Total();
    const int calls = now - last;
    last = now;
    return calls;
  };
  // Queues the key at once and its measurement behind it. A double-byte character is two events
  // but one measurement, taken after the second.
  auto edit = [&](auto&& key) {
    key();
    Script().Then([&] { most = std::max(most, drawn()); });
  };
  // Moves must draw nothing at all; the edit queued before them has already taken its own calls
  // out of the count.
  auto move = [&](std::uint16_t virtualKey) {
    Script().Press(virtualKey).Then([&] { EXPECT_EQ(drawn(), 0); });
  };
  for (int i = 0; i < 120; ++i) edit([&] { Script().Type(i % 3 == 0 ? kA : "a"); });
  move(platform::kKeyHome);
  move(platform::kKeyRight);
  move(platform::kKeyLeft);
  for (int i = 0; i < 30; ++i) edit([&] { Script().Type(i % 2 == 0 ? "b" : kI); });
  move(platform::kKeyHome);
  // Removes exactly the 30 characters just inserted at the start, while the text behind them moves
  // back across the row ends.
  for (int i = 0; i < 30; ++i) edit([&] { Script().Press(platform::kKeyDelete); });
  move(platform::kKeyInsert);
  for (const std::string& key : {kA, std::string("c"), kI}) edit([&] { Script().Type(key); });
  edit([&] { Script().Type("\x05"); });
  Script().Type("\r");
  Read({70, 2});
  RecordProperty("most_drawing_calls_for_one_key", most);
  // At its longest the line has 160 plus 45 bytes. From column 70 that reaches over four rows,
  // even with a cell skipped at a row's end, hence four times the limit for one row.
  EXPECT_LE(most, kMostPerRow * 4);
}

TEST_F(LineEditorTest, ClosingTheWindowAbandonsTheLine) {
  Script().Type("abc").Add(NativeEvent::Close());
  EXPECT_EQ(ReadLine(window_, line_).finished, false);
  EXPECT_EQ(TheErrorState().code, 0);
}

// The edit position has to be kept apart from the model's text: ab, one Left and c give column 2
// again, and all three bytes are counted.
TEST_F(LineEditorTest, WithoutTextBufferTheCursorStillFollowsTheEditPosition) {
  FindTextScreen(window_)->buffer.reset();
  // Like ExpectCursor, but without comparing the window with the rows, since the text buffer has
  // been released.
  auto expectCursor = [this](GridCell cell) {
    Script().Then([this, cell] {
      EXPECT_EQ(Cursor(), cell);
      ExpectCaretAt(cell);
    });
  };
  Script().Type("ab");
  expectCursor({2, 0});
  Script().Press(platform::kKeyLeft).Type("c");
  expectCursor({2, 0});
  Script().Type("\r");
  EXPECT_EQ(ReadLine(window_, line_).length, 3);
}

TEST_F(LineEditorTest, WindowWithoutScreenFails27) {
  ReleaseTextScreen(window_);
  const ReadLineResult result = ReadLine(window_, line_);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.error, 27);
}

// The layout the editor keeps from key to key is the layout of the whole line made afresh: random
// insertions, removals and overwrites of single and double-byte characters, from several start
// columns (a double-byte character reaching the last column moves on).
TEST(KeptLineLayoutTest, MatchesALayoutMadeFromTheLineStart) {
  // A fixed seed repeats the same changes on each run, so the step printed by a failure can be
  // reached again.
  std::mt19937 random(7);
  for (const std::int32_t startColumn : {0, 1, 77, 78, 79}) {
    std::vector<std::uint8_t> line;
    LineLayout kept({startColumn, 3}, 80);
    for (int step = 0; step < 1500; ++step) {
      // Any byte position, including the end and the middle of a pair; the changes work on raw
      // bytes and may leave lone lead bytes.
      const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
      const int what = static_cast<int>(random() % 4);
      if (what == 0 && line.size() + 2 <= 255) {
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), {0x82, 0xA0});
      } else if (what == 1 && line.size() < 255) {
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), 'x');
      } else if (what == 2 && at < line.size()) {
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (at < line.size()) {
        line[at] = random() % 2 ? 0x82 : 'y';  // may make or break a pair
      }
      // Changed is told only the first byte touched. The character sizes around it may differ now:
      // an insertion at 1 splits the pair 0x82 0xA0.
      kept.Changed(line, static_cast<std::int32_t>(std::min(at, line.size())));
      const LineLayout fresh({startColumn, 3}, 80, line);
      ASSERT_EQ(kept.Extent(), fresh.Extent()) << step;
      // The position behind the last byte is included, because the edit position can stand there.
      for (std::int32_t p = 0; p <= static_cast<std::int32_t>(line.size()); ++p) {
        ASSERT_EQ(kept.OffsetBefore(p), fresh.OffsetBefore(p)) << step << " " << p;
        ASSERT_EQ(kept.OffsetOf(p), fresh.OffsetOf(p)) << step << " " << p;
        ASSERT_EQ(kept.CharSizeAt(p), fresh.CharSizeAt(p)) << step << " " << p;
        ASSERT_EQ(kept.CharSizeBefore(p), fresh.CharSizeBefore(p)) << step << " " << p;
      }
    }
  }
}

// Whole characters inserted and removed at character boundaries, told to the layout as such: the
// layout moves the later bytes while the line stays within its first row and walks them again once
// it reaches further, and either way equals the layout made afresh.
TEST(KeptLineLayoutTest, InsertionsAndRemovalsOfCharactersMatchAFreshLayout) {
  std::mt19937 random(11);
  for (const std::int32_t startColumn : {0, 30, 78}) {
    std::vector<std::uint8_t> line;
    LineLayout kept({startColumn, 3}, 80);
    for (int step = 0; step < 3000; ++step) {
      // Made anew at each use, since an insertion may move the vector's storage and leave an older
      // span dangling.
      const auto span = [&] { return std::span<const std::uint8_t>(line.data(), line.size()); };
      const LineLayout before({startColumn, 3}, 80, span());
      // A character boundary: the start of the n-th character.
      std::int32_t at = 0;
      for (auto n = random() % (line.size() + 1); n > 0 && at < std::ssize(line); --n) {
        at += before.CharSizeAt(at);
      }
      // Around 50 to 110 bytes, so that the line keeps crossing the row's end.
      const bool grow = line.size() < 50 || (line.size() < 110 && random() % 2 == 0);
      if (grow) {
        const bool pair = random() % 3 == 0;
        const std::vector<std::uint8_t> character =
            pair ? std::vector<std::uint8_t>{0x82, static_cast<std::uint8_t>(0x9F + random() % 2)}
                 : std::vector<std::uint8_t>{static_cast<std::uint8_t>('a' + random() % 26)};
        line.insert(line.begin() + at, character.begin(), character.end());
        // The layout gets the line as it is after the insertion, with the place and size of the
        // new character.
        kept.Inserted(span(), at, static_cast<std::int32_t>(character.size()));
      } else if (at < std::ssize(line)) {
        // The size is asked for before the erase, while the layout in before still matches the
        // line.
        const std::int32_t size = before.CharSizeAt(at);
        line.erase(line.begin() + at, line.begin() + at + size);
        kept.Removed(span(), at, size);
      }
      const LineLayout fresh({startColumn, 3}, 80, span());
      ASSERT_EQ(kept.Extent(), fresh.Extent()) << step;
      for (std::int32_t p = 0; p <= std::ssize(line); ++p) {
        ASSERT_EQ(kept.OffsetBefore(p), fresh.OffsetBefore(p)) << step << " " << p;
        ASSERT_EQ(kept.OffsetOf(p), fresh.OffsetOf(p)) << step << " " << p;
        ASSERT_EQ(kept.CharSizeAt(p), fresh.CharSizeAt(p)) << step << " " << p;
      }
    }
  }
}

}  // namespace
}  // namespace tavorix
