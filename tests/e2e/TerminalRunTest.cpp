// The built program in a real terminal: run in a tmux pane without a display, where it chooses the
// terminal backend by itself, typed at, and its screen, colours, cursor and the terminal's modes
// read back.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TmuxPane.h"

namespace tavorix::test {
namespace {

constexpr const char* kWhite = "rgb(255,255,255)";
constexpr const char* kBlack = "rgb(0,0,0)";
constexpr int kPromptColumns = 32;  // "男性の名前を入力してください ： "

const std::vector<std::string> kTaroHanakoScreen = {
    "",
    "男性の名前を入力してください ： たろう",
    "",
    "女性の名前を入力してください ： はなこ",
    "",
    "     現在計算中.....",
    "",
    "名前 ： たろうはなこ",
    "        １５３１１５",
    "         ６８４２６",
    "          ４２６８",
    "           ６８４",
    "            ４２",
    "",
    "      お二人の恋愛成功率は　４２％　です。",
    "",
    "何かキーを押してください。",
};

class TerminalRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    std::vector<std::string> environment{"TAVORIX4_BACKEND=", "COLORTERM=truecolor",
                                         "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_CONFIG_HOME=%DIR%"};
    const std::vector<std::string> more = Environment();
    environment.insert(environment.end(), more.begin(), more.end());
    run_ = std::make_unique<ProgramInPane>(CommandLine(), environment);
    pane_ = &run_->Pane();
    ASSERT_TRUE(run_->Started()) << "tmux did not start";
    ASSERT_TRUE(pane_->WaitForText("男性の名前を入力してください ：")) << run_->Dump();
  }

  virtual std::string CommandLine() const { return TAVORIX4_EXECUTABLE; }
  virtual std::vector<std::string> Environment() const { return {}; }

  void TypeLine(const std::string& text) {
    pane_->SendText(text);
    pane_->SendKeys({"Enter"});
  }

  bool CursorAt(int x, int y) {
    return WaitUntil([&] { return pane_->Cursor() == platform::Point{x, y}; });
  }

  void ExpectEndedAsItBegan(int status) {
    const std::optional<int> exit = run_->WaitForExit();
    ASSERT_TRUE(exit) << run_->Dump();
    EXPECT_EQ(*exit, status);
    EXPECT_TRUE(run_->ModesRestored());
    EXPECT_TRUE(pane_->CursorShown());
    EXPECT_TRUE(pane_->WaitForText("finished"));
    EXPECT_EQ(pane_->Screen().at(0), "started") << run_->Dump();
  }

  // What the program left on the user's screen after it ended: the rows between the shell's
  // "started" and "finished".
  std::vector<std::string> KeptResult() {
    const std::vector<std::string> history = pane_->History();
    const auto started = std::find(history.begin(), history.end(), "started");
    const auto finished = std::find(history.begin(), history.end(), "finished");
    if (started >= finished) return {"(no started/finished)"};
    return {started + 1, finished};
  }

  std::unique_ptr<ProgramInPane> run_;
  TmuxPane* pane_ = nullptr;
};

TEST_F(TerminalRunTest, ShowsTheFortuneOfTaroAndHanakoRowByRowInItsColours) {
  TypeLine("たろう");
  ASSERT_TRUE(pane_->WaitForText("女性の名前を入力してください ：")) << run_->Dump();
  TypeLine("はなこ");
  ASSERT_TRUE(pane_->WaitForText("何かキーを押してください。")) << run_->Dump();

  const std::vector<std::string> screen = pane_->Screen();
  ASSERT_EQ(screen.size(), 24u);
  for (std::size_t row = 0; row < screen.size(); ++row) {
    const std::string expected = row < kTaroHanakoScreen.size() ? kTaroHanakoScreen[row] : "";
    EXPECT_EQ(screen[row], expected) << "row " << row;
  }

  const auto cells = pane_->Cells();
  // The calculating message in colour 10: reversed red, its spaces before it plain.
  for (int x = 5; x < 20; ++x) {
    EXPECT_EQ(cells.at(5).at(x).fill, "rgb(255,0,0)") << x;
    if (!cells.at(5).at(x).text.empty()) {
      EXPECT_EQ(cells.at(5).at(x).glyph, kBlack) << x;
    }
  }
  EXPECT_EQ(cells.at(5).at(4).fill, kBlack);
  // The percentage with its sign in colour 11: reversed magenta; the rest of the row white.
  for (int x = 28; x < 34; ++x) EXPECT_EQ(cells.at(14).at(x).fill, "rgb(255,0,255)") << x;
  EXPECT_EQ(cells.at(14).at(28).glyph, kBlack);
  EXPECT_EQ(cells.at(14).at(6).glyph, kWhite);
  EXPECT_EQ(cells.at(14).at(26).fill, kBlack);
  EXPECT_EQ(cells.at(14).at(36).glyph, kWhite);
  EXPECT_EQ(cells.at(14).at(36).fill, kBlack);
  // The prompts, names and pyramid in colour 7: white.
  for (const int row : {1, 3, 7, 8, 12, 16}) {
    const auto& line = cells.at(row);
    const auto first = std::find_if(line.begin(), line.end(),
                                    [](const CapturedCell& cell) { return cell.text != " "; });
    ASSERT_NE(first, line.end()) << row;
    EXPECT_EQ(first->glyph, kWhite) << row;
  }

  pane_->SendText("x");
  ExpectEndedAsItBegan(0);
  // The result stays on the user's screen: the last screen's text up to its last row.
  EXPECT_EQ(KeptResult(), kTaroHanakoScreen) << run_->Dump();
}

// A run whose pyramid scrolls the screen by dozens of rows between two waits: the pane ends with
// the last screen of the same run from a pipe, and keeps it afterwards.
TEST_F(TerminalRunTest, AScrollingRunEndsWithTheScreenOfTheSameRunFromAPipe) {
  const std::string man = "あいうえおかきくけこさしすせそたちつてと";
  const std::string woman = "なにぬねのはひふへほまみむめもやゆよらり";
  const std::string input = run_->Directory() / "input";
  std::ofstream(input) << man << "\n" << woman << "\nx";
  std::string transcript;
  if (FILE* pipe = popen(("LANG=C.UTF-8 " TAVORIX4_EXECUTABLE " < " + input).c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      transcript.append(buffer, got);
    }
    ASSERT_EQ(pclose(pipe), 0);
  }
  std::vector<std::string> rows;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_GT(rows.size(), 48u);  // it scrolled by more than a screen

  TypeLine(man);
  TypeLine(woman);
  ASSERT_TRUE(pane_->WaitForText("何かキーを押してください。")) << run_->Dump();
  std::vector<std::string> screen = pane_->Screen();
  while (!screen.empty() && screen.back().empty()) screen.pop_back();  // as the pipe leaves them
  ASSERT_GT(screen.size(), 20u) << run_->Dump();
  const std::vector<std::string> lastScreen(rows.end() - static_cast<long>(screen.size()),
                                            rows.end());
  EXPECT_EQ(screen, lastScreen);
  pane_->SendText("x");
  ASSERT_EQ(run_->WaitForExit(), 0) << run_->Dump();
  EXPECT_TRUE(run_->ModesRestored());
  EXPECT_EQ(KeptResult(), lastScreen);
}

// A terminal too small for the grid shows its top rows only; once the program has ended, the
// whole last screen stays on the user's screen, the result included.
TEST_F(TerminalRunTest, ATerminalTooSmallForTheGridKeepsTheWholeLastScreen) {
  pane_->Resize(60, 12);
  TypeLine("たろう");
  ASSERT_TRUE(pane_->WaitForText("女性の名前を入力してください ：")) << run_->Dump();
  TypeLine("はなこ");
  ASSERT_TRUE(pane_->WaitForText("         ６８４２６")) << run_->Dump();
  pane_->SendText("x");
  ASSERT_EQ(run_->WaitForExit(), 0) << run_->Dump();
  EXPECT_EQ(KeptResult(), kTaroHanakoScreen) << run_->Dump();
}

TEST_F(TerminalRunTest, EditsTheNameWithTheEditingKeysOverDoubleByteCharacters) {
  pane_->SendText("あいう");
  EXPECT_TRUE(CursorAt(kPromptColumns + 6, 1));
  pane_->SendKeys({"Left", "Left"});
  EXPECT_TRUE(CursorAt(kPromptColumns + 2, 1));
  pane_->SendKeys({"DC"});  // い goes
  pane_->SendKeys({"IC"});  // overwrite
  pane_->SendText("か");    // over う
  ASSERT_TRUE(pane_->WaitForText("： あか")) << run_->Dump();
  pane_->SendKeys({"Home"});
  EXPECT_TRUE(CursorAt(kPromptColumns, 1));
  pane_->SendText("さ");  // over あ
  pane_->SendKeys({"IC"});
  pane_->SendText("た");
  ASSERT_TRUE(pane_->WaitForText("： さたか")) << run_->Dump();
  pane_->SendKeys({"BSpace"});  // た goes, both of its bytes
  EXPECT_TRUE(CursorAt(kPromptColumns + 2, 1));
  pane_->SendKeys({"Right", "Enter"});
  ASSERT_TRUE(pane_->WaitForText("女性の名前を入力してください ：")) << run_->Dump();
  EXPECT_EQ(pane_->Screen().at(1), "男性の名前を入力してください ： さか");

  pane_->SendText("くけ");
  pane_->SendKeys({"S-Home"});  // clears the line
  TypeLine("き");
  ASSERT_TRUE(pane_->WaitForText("名前 ： さかき")) << run_->Dump();
  EXPECT_EQ(pane_->Screen().at(3), "女性の名前を入力してください ： き");
  ASSERT_TRUE(pane_->WaitForText("何かキーを押してください。")) << run_->Dump();
  pane_->SendKeys({"Enter"});
  ExpectEndedAsItBegan(0);
}

TEST_F(TerminalRunTest, CtrlCAtTheFinalWaitGivesTheBreakReport) {
  TypeLine("たろう");
  ASSERT_TRUE(pane_->WaitForText("女性の名前を入力してください ：")) << run_->Dump();
  TypeLine("はなこ");
  ASSERT_TRUE(pane_->WaitForText("何かキーを押してください。")) << run_->Dump();
  pane_->SendKeys({"C-c"});
  ASSERT_TRUE(pane_->WaitForText("任意のキーを押してください")) << run_->Dump();
  const std::vector<std::string> screen = pane_->Screen();
  EXPECT_TRUE(screen.at(18).starts_with("中断しました Tavorix4")) << run_->Dump();
  EXPECT_NE(screen.at(18).find("[74行]"), std::string::npos) << run_->Dump();
  EXPECT_EQ(screen.at(19), "任意のキーを押してください");
  pane_->SendKeys({"Enter"});
  ExpectEndedAsItBegan(0);
}

TEST_F(TerminalRunTest, ADoubleClickEndsTheBreakPauseAndASingleClickDoesNot) {
  pane_->SendKeys({"C-c"});
  ASSERT_TRUE(pane_->WaitForText("任意のキーを押してください")) << run_->Dump();
  EXPECT_EQ(pane_->Tmux({"display-message", "-p", "-t", "test", "#{mouse_sgr_flag}"}), "1\n");
  pane_->SendText("\x1b[<0;5;5M\x1b[<0;5;5m");
  // Longer than the double-click time, so that the next press starts afresh.
  EXPECT_FALSE(WaitUntil([&] { return !ReadFile(run_->Directory() / "after").empty(); },
                         std::chrono::milliseconds(800)))
      << run_->Dump();
  pane_->SendText("\x1b[<0;5;5M\x1b[<0;5;5m\x1b[<0;5;5M\x1b[<0;5;5m");
  ExpectEndedAsItBegan(0);
  EXPECT_EQ(pane_->Tmux({"display-message", "-p", "-t", "test", "#{mouse_sgr_flag}"}), "0\n");
}

// The same run with what the program writes to the terminal recorded from its start.
class TerminalOutputTest : public TerminalRunTest {
 protected:
  std::string CommandLine() const override {
    return std::string("tmux pipe-pane -O 'cat > %DIR%/output'; ") + TAVORIX4_EXECUTABLE;
  }
};

TEST_F(TerminalOutputTest, TheCaretIsABarAndTheTerminalsCursorShapeComesBack) {
  constexpr std::string_view kBar = "\x1b[6 q";
  constexpr std::string_view kDefaultShape = "\x1b[0 q";
  pane_->SendKeys({"Enter"});
  ExpectEndedAsItBegan(0);
  const auto output = run_->Directory() / "output";
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(output).find("finished") != std::string::npos; }));
  const std::string written = ReadFile(output);
  const std::size_t bar = written.rfind(kBar);
  ASSERT_NE(bar, std::string::npos);
  // The bar is asked for before the cursor is shown at the prompt, and undone on the way out.
  EXPECT_EQ(written.compare(bar + kBar.size(), 6, "\x1b[?25h"), 0);
  EXPECT_NE(written.find(kDefaultShape, bar), std::string::npos);
}

TEST_F(TerminalRunTest, ARightClickOpensTheSystemMenuThereAndClicksCopyTheScreen) {
  pane_->SendText("たろう");
  ASSERT_TRUE(pane_->WaitForText("： たろう")) << run_->Dump();
  pane_->Click({10, 5}, true);
  ASSERT_TRUE(pane_->WaitForText("閉じる(C)")) << run_->Dump();
  EXPECT_EQ(pane_->Find("┌"), (platform::Point{10, 5}));
  EXPECT_TRUE(FramesAreClosed(pane_->Screen())) << run_->Dump();
  // A click outside the menu closes it; the program goes on as before.
  pane_->Click({70, 20});
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return std::none_of(rows.begin(), rows.end(),
                        [](const std::string& row) { return row.find("┌") != row.npos; });
  })) << run_->Dump();

  pane_->Click({0, 0}, true);
  ASSERT_TRUE(pane_->WaitForText("閉じる(C)")) << run_->Dump();
  const auto copy = pane_->Find("コピー(Y)");
  ASSERT_TRUE(copy) << run_->Dump();
  pane_->Click(*copy);
  ASSERT_TRUE(pane_->WaitForText("テキスト(T)")) << run_->Dump();
  pane_->Click(*pane_->Find("テキスト(T)"));
  EXPECT_TRUE(WaitUntil([&] {
    return pane_->Buffer() == "男性の名前を入力してください ： たろう\n";
  })) << pane_->Buffer();
  TypeLine("");
  TypeLine("");
  ExpectEndedAsItBegan(0);
}

// Keys that arrive together with F10 or Alt+Space, before the menu is drawn, are the menu's: the
// copy is made and nothing of them reaches the name.
TEST_F(TerminalRunTest, KeysArrivingWithTheMenuKeyChooseInTheMenu) {
  const std::string prompt = "男性の名前を入力してください ： ";
  std::string line = "ab";
  pane_->SendText(line);
  ASSERT_TRUE(pane_->WaitForText(prompt + line)) << run_->Dump();
  for (const char* opener : {"\x1b[21~", "\x1b "}) {  // F10, Alt+Space
    SCOPED_TRACE(line);
    pane_->SendText(std::string(opener) + "yt");  // one write: the program reads them at once
    EXPECT_TRUE(WaitUntil([&] { return pane_->Buffer() == prompt + line + "\n"; }))
        << pane_->Buffer() << run_->Dump();
    // Typing goes on in the line as it was.
    pane_->SendText("c");
    line += "c";
    ASSERT_TRUE(pane_->WaitForText(prompt + line)) << run_->Dump();
  }
  EXPECT_EQ(pane_->Screen().at(1), prompt + line) << run_->Dump();
  TypeLine("");
  TypeLine("");
  ExpectEndedAsItBegan(0);
}

TEST_F(TerminalRunTest, AnEmptyNameEndsAtOnce) {
  pane_->SendKeys({"Enter"});
  ExpectEndedAsItBegan(0);
}

TEST_F(TerminalRunTest, ClosingTheTerminalEndsWithoutAReport) {
  pane_->SendText("たろ");
  ASSERT_TRUE(pane_->WaitForText("： たろ")) << run_->Dump();
  const int pid = run_->ProgramProcess("Tavorix4");
  ASSERT_TRUE(run_->Signal(pid, SIGHUP)) << pid;
  ExpectEndedAsItBegan(0);
  EXPECT_TRUE(KeptResult().empty()) << run_->Dump();  // nobody is there to read it
}

// The same program on the Linux console, which has no clipboard a program can reach.
class LinuxConsoleRunTest : public TerminalRunTest {
 protected:
  std::vector<std::string> Environment() const override { return {"TERM=linux"}; }
};

TEST_F(LinuxConsoleRunTest, TheTextCopySaysTheClipboardCannotBeOpened) {
  pane_->SendText("たろう");
  pane_->SendKeys({"F10"});
  ASSERT_TRUE(pane_->WaitForText("閉じる(C)")) << run_->Dump();
  pane_->SendText("yt");
  ASSERT_TRUE(pane_->WaitForText("クリップボードをオープンできません")) << run_->Dump();
  EXPECT_TRUE(pane_->WaitForText("Tavorix4.EXE")) << run_->Dump();
  pane_->SendKeys({"Enter"});
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find("クリップボード") != row.npos;
    });
  })) << run_->Dump();
  TypeLine("");
  TypeLine("");
  ASSERT_EQ(run_->WaitForExit(), 0) << run_->Dump();
  EXPECT_TRUE(run_->ModesRestored());
}

// A terminal that cannot place its cursor: named dumb, or described without cursor addressing.
struct DumbTerminalCase {
  const char* name;
  std::string setup;  // shell commands before the program, which find its description
};

void PrintTo(const DumbTerminalCase& c, std::ostream* out) {
  *out << c.name;
}

class DumbTerminalRunTest : public testing::TestWithParam<DumbTerminalCase> {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The program says so in one line and runs as from a pipe: the typed lines in, the screen out at
// the end, none of the window's sequences (alternate screen, mouse, colours) written.
TEST_P(DumbTerminalRunTest, SaysItCannotShowTheWindowAndRunsOnTypedLines) {
  const std::string command =
      GetParam().setup + "tmux pipe-pane -O 'cat > %DIR%/output'; " TAVORIX4_EXECUTABLE;
  ProgramInPane run(command, {"TAVORIX4_BACKEND=", "DISPLAY=", "WAYLAND_DISPLAY=",
                              "XDG_CONFIG_HOME=%DIR%", "COLORTERM=truecolor"});
  ASSERT_TRUE(run.Started());
  TmuxPane& pane = run.Pane();
  ASSERT_TRUE(
      pane.WaitForText("Tavorix4: the terminal cannot show the window; running on typed lines"))
      << run.Dump();
  for (const char* line : {"たろう", "はなこ", "x"}) {
    pane.SendText(line);
    pane.SendKeys({"Enter"});
  }
  ASSERT_EQ(run.WaitForExit(), 0) << run.Dump();
  EXPECT_TRUE(run.ModesRestored());
  EXPECT_TRUE(pane.WaitForText("お二人の恋愛成功率は　４２％　です。")) << run.Dump();
  const std::string written = ReadFile(run.Directory() / "output");
  for (const char* sequence : {"\x1b[?1049h", "\x1b[?1000h", "\x1b[38;", "\x1b[H"}) {
    EXPECT_EQ(written.find(sequence), std::string::npos) << sequence;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DumbTerminalRunTest,
    testing::Values(DumbTerminalCase{"Dumb", "export TERM=dumb; "},
                    DumbTerminalCase{"DescribedWithoutCursorAddressing",
                                     "printf 'nocup|a terminal that cannot place its cursor,\\n"
                                     "\\tam, cols#80, lines#24, bel=^G, cr=\\\\r,\\n' > "
                                     "%DIR%/nocup.ti && tic -o %DIR%/terminfo %DIR%/nocup.ti && "
                                     "export TERMINFO=%DIR%/terminfo TERM=nocup; "}));

}  // namespace
}  // namespace tavorix::test
