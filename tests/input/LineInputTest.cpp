/*
 * Runs LineInput against a headless window with scripted keys, from the prompt through the echoed
 * line to the texts stored in the targets. A finished line is split into fields; when their number
 * does not fit the targets, a message and the prompt appear again and another line is read. The
 * fixture's Input gives one target and afterwards checks the script and the window, so keys must
 * be queued before it. Tests of errors and of a program end call LineInput directly, and look at
 * the raised code or at what has to stay unchanged.
 */
#include "input/LineInput.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/ScreenRendering.h"
#include "tests/input/InputTestWindow.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

using platform::NativeEvent;

const std::string kManPrompt = Cp932Bytes("男性の名前を入力してください ： ");
const std::string kTaro = Cp932Bytes("たろう");
const std::string kHanako = Cp932Bytes("はなこ");
const std::string kEnterAgain = Cp932Bytes("もう一度入力してください");

class LineInputTest : public InputTestWindow {
 protected:
  // Prompts with name_ as the single target, so a line with two fields is asked for again.
  void Input(const std::string& prompt, std::int16_t form = kPromptText) {
    LineInput(0, TextString(prompt), form, {&name_});
    EXPECT_TRUE(Script().Done());
    ExpectWindowShowsRows();
  }

  TextString name_;
};

TEST_F(LineInputTest, NameIsEchoedBehindThePrompt) {
  Script().Type(kTaro).Then([this] {
    // The prompt takes 32 cells and the name 6, which leaves 42 blanks and puts the caret in
    // column 38.
    EXPECT_EQ(Row(0), kManPrompt + kTaro + std::string(42, ' '));
    ExpectCaretAt({38, 0});
  });
  Script().Type("\r");
  Input(kManPrompt);
  EXPECT_EQ(name_.View(), kTaro);
  EXPECT_EQ(Cursor(), (GridCell{0, 1}));
  EXPECT_FALSE(backend_->ShownCaret().visible);
}

// The prompt's last byte is a lone lead byte, held back behind a blank cell; the echo of a typed
// double-byte character stands whole behind that blank.
TEST_F(LineInputTest, APromptEndingInALoneLeadByteLeavesTheEchoWhole) {
  const std::string a = Cp932Bytes("あ");
  Script().Type(a).Then([&] {
    // Name takes columns 0 to 3, the blank column 4 and the typed character 5 and 6, so the caret
    // stands in 7.
    EXPECT_EQ(Row(0).substr(0, 8), "Name " + a + " ");
    ExpectCaretAt({7, 0});
  });
  Script().Type("\r");
  Input("Name\x82");
  // The prompt's held lead byte must not pair with the first typed byte, nor get into the text
  // read.
  EXPECT_EQ(name_.View(), a);
}

TEST_F(LineInputTest, EmptyLineGivesTheEmptyText) {
  name_ = TextString("old");
  // Blanks alone count as one empty field: it replaces the old text, and the blank row below shows
  // that the prompt was not repeated.
  Script().Type("   \r");
  Input(kManPrompt);
  EXPECT_TRUE(name_.Empty());
  EXPECT_EQ(Row(1), std::string(80, ' '));
}

TEST_F(LineInputTest, LineWithMoreFieldsIsAskedForAgain) {
  // The first line gives two fields for one target and stores neither. The second is accepted,
  // with the blanks around its name dropped.
  Script().Type(kTaro + "," + kHanako + "\r").Type("  " + kHanako + " \r");
  Input(kManPrompt);
  EXPECT_EQ(name_.View(), kHanako);
  EXPECT_EQ(Row(0).substr(0, 45), kManPrompt + kTaro + "," + kHanako);
  EXPECT_EQ(Row(1).substr(0, 25), kEnterAgain + " ");
  // 32 bytes of prompt, two blanks, six bytes of name and one blank make 41: the echo keeps the
  // blanks that the stored text loses.
  EXPECT_EQ(Row(2).substr(0, 41), kManPrompt + "  " + kHanako + " ");
  EXPECT_EQ(Cursor(), (GridCell{0, 3}));
}

TEST_F(LineInputTest, FieldsGoToTheTargetsInOrder) {
  TextString second;
  // The quotes keep the comma inside the first field, the colon separates the fields, and the
  // blanks around them are dropped.
  Script().Type("\"a,b\" : c \r");
  LineInput(0, TextString(), kPromptNone, {&name_, &second});
  EXPECT_EQ(name_.View(), "a,b");
  EXPECT_EQ(second.View(), "c");
}

struct PromptCase {
  const char* name;
  std::int16_t form;
  std::string shown;
};

class PromptFormTest : public LineInputTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptFormTest, WritesThePromptOfItsForm) {
  Script().Type("x\r");
  Input("Name", GetParam().form);
  // Two cells more than the prompt are compared, so the typed x must follow it directly with a
  // blank behind.
  EXPECT_EQ(Row(0).substr(0, GetParam().shown.size() + 2), GetParam().shown + "x ");
  EXPECT_EQ(name_.View(), "x");
}

// The same prompt text is passed in each case: kPromptNone leaves it out and shows only the
// question mark, and kPromptQuestion puts the mark behind it.
INSTANTIATE_TEST_SUITE_P(
    Forms, PromptFormTest,
    ::testing::Values(PromptCase{"NoPrompt", kPromptNone, "? "},
                      PromptCase{"PromptAlone", kPromptText, "Name"},
                      PromptCase{"PromptAndQuestion", kPromptQuestion, "Name? "}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST_F(LineInputTest, LongPromptIsCutTo255Bytes) {
  Script().Type("x\r");
  Input(std::string(300, 'p'));
  // 255 bytes fill three rows and 15 cells of row 3, so the echo starts in column 15.
  EXPECT_EQ(Row(3).substr(0, 17), std::string(15, 'p') + "x ");
  EXPECT_EQ(std::string(TheLineInputRequest().prompt.data()), std::string(255, 'p'));
}

TEST_F(LineInputTest, LongPromptKeepsItsLastCharacterWhole) {
  Script().Type("x\r");
  // A cut at 255 would split the last character, which takes bytes 255 and 256, so it is dropped
  // whole and 254 bytes stay.
  Input(std::string(254, 'p') + Cp932Bytes("あ"));
  EXPECT_EQ(std::string(TheLineInputRequest().prompt.data()), std::string(254, 'p'));
  EXPECT_EQ(Row(3).substr(0, 16), std::string(14, 'p') + "x ");
}

TEST_F(LineInputTest, ClosingTheWindowEndsTheProgramQuietly) {
  name_ = TextString("old");
  Script().Type(kTaro).Add(NativeEvent::Close());
  EXPECT_THROW(LineInput(0, TextString(kManPrompt), kPromptText, {&name_}), ProgramEnd);
  // The name was typed but not entered, so the target keeps its old text.
  EXPECT_EQ(name_.View(), "old");
  EXPECT_EQ(TheErrorState().code, 0);
  EXPECT_TRUE(backend_->MessageBoxes().empty());
}

TEST_F(LineInputTest, QuitMessageEndsTheProgramQuietly) {
  // The quit message is posted before the call and no key is scripted, so this message alone has
  // to end the read.
  platform::ThePlatform().Messages().PostQuit(0);
  EXPECT_THROW(LineInput(0, TextString(kManPrompt), kPromptText, {&name_}), ProgramEnd);
  EXPECT_EQ(TheErrorState().code, 0);
}

TEST_F(LineInputTest, TargetErrorsComeBeforeAnythingIsShown) {
  SetMainWindow(0);
  EXPECT_EQ(RaisedCode([this] { LineInput(0, TextString("p"), kPromptText, {&name_}); }), 1000);
  // The main window is put back so that the next call gets as far as checking its first argument.
  SetMainWindow(window_);
  EXPECT_EQ(RaisedCode([this] { LineInput(1, TextString("p"), kPromptText, {&name_}); }), 1002);
  FindScreenState(window_)->scaleMode = 1;
  EXPECT_EQ(RaisedCode([this] { LineInput(0, TextString("p"), kPromptText, {&name_}); }), 1006);
  ReleaseTextScreen(window_);
  EXPECT_EQ(RaisedCode([this] { LineInput(0, TextString("p"), kPromptText, {&name_}); }), 1002);
  // The window is destroyed last because the cases before it still need it.
  platform::ThePlatform().Windows().Destroy(window_);
  EXPECT_EQ(RaisedCode([this] { LineInput(0, TextString("p"), kPromptText, {&name_}); }), 1000);
}

TEST_F(LineInputTest, ScrolledGridIsRepaintedFirst) {
  // A mark drawn into the window beside the model stays until the window is painted again.
  const auto mark = [this] {
    platform::Platform& platform = platform::ThePlatform();
    platform.Drawing().DrawText(platform.Painting().GetWindowCanvas(window_),
                                FindTextScreen(window_)->font, {79, 23}, "Z", {255, 255, 255}, {},
                                true);
  };
  const auto marked = [this] { return backend_->WindowPixels(window_)->At(79, 23).byte == 'Z'; };
  mark();
  Script()
      .Then([&] {
        // No scroll is pending, so LineInput has not repainted and the mark is still there.
        // RepaintScreen then removes it, or the comparison of window and rows in Input would fail.
        EXPECT_TRUE(marked());
        RepaintScreen(window_);
      })
      .Type("\r");
  Input("p");
  // A scroll that no paint has followed yet (the window paints what a scroll uncovers at once
  // when it can).
  PlaceCursor(window_, 0, 23);
  Write("\n");
  FindScreenState(window_)->scrolled = true;
  // Drawn after the scroll, which would otherwise have moved the mark away from the cell that is
  // tested.
  mark();
  Script()
      .Then([&] {
        // At the first wait the mark is gone and the flag is cleared, so the repaint came before
        // any key was read.
        EXPECT_FALSE(marked());
        EXPECT_FALSE(FindScreenState(window_)->scrolled);
      })
      .Type("\r");
  Input("p");
}

}  // namespace
}  // namespace tavorix
