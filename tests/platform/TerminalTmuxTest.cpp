// The terminal backend in a real terminal: the test driver program runs in a tmux pane, is typed
// at, resized, closed and crashed, and the pane's screen, colours, cursor and modes are read back.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/TmuxPane.h"

namespace tavorix::test {
namespace {

using platform::MessageKind;

constexpr int kEditRow = 6;
constexpr int kPromptColumns = 6;  // 名前:

struct Logged {
  int kind;
  unsigned long wParam;
  bool operator==(const Logged&) const = default;
};

Logged Key(MessageKind kind, unsigned long key) {
  return {static_cast<int>(kind), key};
}

// Whether `part` occurs in `whole` as a run of neighbouring entries.
bool ContainsRun(const std::vector<Logged>& whole, const std::vector<Logged>& part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

class TerminalTmuxTest : public testing::Test {
 public:
  // Signals the driver, which must be a process of the pane: never anything else.
  void SignalDriver(int signal) {
    const pid_t pid = DriverProcess();
    ASSERT_GT(pid, 0) << "the driver did not log its process id";
    ASSERT_TRUE(run_->Signal(pid, signal)) << "process " << pid << " is not the pane's";
  }

 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts the driver with `arguments`; `shell` runs it ("%DRIVER%" stands for the command).
  void Start(std::vector<std::string> environment = {}, const std::string& arguments = "",
             const std::string& firstText = "Tavorix4 terminal driver",
             const std::string& shell = "%DRIVER%") {
    environment.push_back("TAVORIX4_DRIVER_LOG=%DIR%/log");
    std::string command = shell;
    command.replace(command.find("%DRIVER%"), 8,
                    std::string(TAVORIX4_TERMINAL_DRIVER) + " " + arguments);
    run_ = std::make_unique<ProgramInPane>(command, environment);
    pane_ = &run_->Pane();
    ASSERT_TRUE(run_->Started()) << "tmux did not start";
    ASSERT_TRUE(pane_->WaitForText(firstText)) << Dump();
  }

  // The modes as before, the cursor shown, and the screen the shell had, with the driver's last
  // screen written after it when the result is kept (a crash or a closed terminal keeps none).
  void ExpectTerminalRestored(bool resultKept) {
    EXPECT_TRUE(run_->ModesRestored());
    EXPECT_EQ(pane_->Tmux({"display-message", "-p", "-t", "test", "#{alternate_on}"}), "0\n");
    EXPECT_TRUE(pane_->CursorShown());
    EXPECT_TRUE(pane_->WaitForText("finished")) << Dump();
    const std::vector<std::string> history = pane_->History();
    const auto started = std::find(history.begin(), history.end(), "started");
    const auto finished = std::find(history.begin(), history.end(), "finished");
    ASSERT_TRUE(started < finished) << Dump();
    const std::vector<std::string> between(started + 1, finished);
    if (resultKept) {
      // Up to the last row that shows anything: "bottom … END" in the grid's last row.
      ASSERT_EQ(between.size(), 24u) << Dump();
      EXPECT_EQ(between.front(), "Tavorix4 terminal driver");
      EXPECT_TRUE(between.back().starts_with("bottom")) << between.back();
      EXPECT_TRUE(between.back().ends_with("END")) << between.back();
    } else {
      for (const std::string& row : between) {
        EXPECT_EQ(row.find("Tavorix4 terminal driver"), std::string::npos) << Dump();
      }
    }
  }

  std::optional<int> WaitForExit() { return run_->WaitForExit(); }

  std::vector<Logged> Messages() {
    std::vector<Logged> messages;
    std::istringstream in(ReadFile(run_->Directory() / "log"));
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      Logged logged{};
      if (fields >> logged.kind >> logged.wParam) messages.push_back(logged);
    }
    return messages;
  }

  pid_t DriverProcess() {
    std::istringstream in(ReadFile(run_->Directory() / "log"));
    std::string word;
    pid_t pid = 0;
    in >> word >> pid;
    return pid;
  }

  std::string EditRow() { return pane_->Screen().at(kEditRow); }
  std::string Dump() { return run_ ? run_->Dump() : std::string(); }

  std::unique_ptr<ProgramInPane> run_;
  TmuxPane* pane_ = nullptr;
};

struct ColorCase {
  const char* name;
  std::vector<std::string> environment;
  const char* red;
  const char* black;
  const char* magenta;
  const char* blue;
  const char* yellow;
};

void PrintTo(const ColorCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalColorTest : public TerminalTmuxTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(TerminalColorTest, ShowsEachCellInItsColours) {
  const ColorCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(c.environment));
  const auto cells = pane_->Cells();
  const auto& row = cells.at(1);
  ASSERT_GE(row.size(), 33u) << Dump();
  EXPECT_EQ(row[0].text, "r");
  EXPECT_EQ(row[0].glyph, c.red);
  EXPECT_EQ(row[0].fill, c.black);
  EXPECT_EQ(row[3].fill, c.black);  // the blank between two runs
  EXPECT_EQ(row[4].text, "R");
  EXPECT_EQ(row[4].glyph, c.black);
  EXPECT_EQ(row[4].fill, c.magenta);
  EXPECT_EQ(row[11].fill, c.magenta);
  EXPECT_EQ(row[19].text, "b");
  EXPECT_EQ(row[19].glyph, c.blue);
  EXPECT_EQ(row[32].fill, c.yellow);
  EXPECT_EQ(cells.at(2).at(8).fill, c.black);  // a blank between double-byte characters
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalColorTest,
                         testing::Values(ColorCase{"TrueColor",
                                                   {"COLORTERM=truecolor"},
                                                   "rgb(255,0,0)",
                                                   "rgb(0,0,0)",
                                                   "rgb(255,0,255)",
                                                   "rgb(0,0,255)",
                                                   "rgb(255,255,0)"},
                                         ColorCase{"Palette256",
                                                   {"COLORTERM=", "TERM=xterm-256color"},
                                                   "index(9)",
                                                   "index(0)",
                                                   "index(13)",
                                                   "index(12)",
                                                   "index(11)"},
                                         ColorCase{"Palette16",
                                                   {"COLORTERM=", "TERM=screen"},
                                                   "index(9)",
                                                   "index(0)",
                                                   "index(13)",
                                                   "index(12)",
                                                   "index(11)"}));

TEST_F(TerminalTmuxTest, EditingKeysArriveAsTheirVirtualKeys) {
  ASSERT_NO_FATAL_FAILURE(Start());
  pane_->SendText("abc");
  pane_->SendKeys({"Left", "Left"});
  pane_->SendText("X");
  pane_->SendKeys({"Home"});
  pane_->SendText("Y");
  ASSERT_TRUE(pane_->WaitForText("YaXbc")) << Dump();
  pane_->SendKeys({"DC", "IC"});
  pane_->SendText("Z");
  pane_->SendKeys({"BSpace"});
  ASSERT_TRUE(pane_->WaitForText("名前: Ybc")) << Dump();
  pane_->SendKeys({"S-Home"});
  pane_->SendText("あい");
  pane_->SendKeys({"Left", "DC", "F1", "F10"});
  // F10 opens the system menu, and closes it again.
  ASSERT_TRUE(pane_->WaitForText("閉じる(C)")) << Dump();
  pane_->SendKeys({"F10"});
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return rows.at(kEditRow).starts_with("名前: あ") &&
           rows.at(kEditRow).find("い") == std::string::npos;
  })) << Dump();
  EXPECT_TRUE(WaitUntil([&] {
    return pane_->Cursor() == platform::Point{kPromptColumns + 2, kEditRow};
  }));
  EXPECT_TRUE(pane_->CursorShown());

  const std::vector<Logged> log = Messages();
  EXPECT_TRUE(ContainsRun(log, {Key(MessageKind::KeyDown, platform::kKeyHome),
                                Key(MessageKind::KeyUp, platform::kKeyHome)}));
  EXPECT_TRUE(ContainsRun(log, {Key(MessageKind::KeyDown, platform::kKeyShift),
                                Key(MessageKind::KeyDown, platform::kKeyHome),
                                Key(MessageKind::KeyUp, platform::kKeyHome),
                                Key(MessageKind::KeyUp, platform::kKeyShift)}));
  for (const auto key :
       {platform::kKeyLeft, platform::kKeyInsert, platform::kKeyDelete, platform::kKeyF1}) {
    EXPECT_TRUE(ContainsRun(log, {Key(MessageKind::KeyDown, key), Key(MessageKind::KeyUp, key)}))
        << key;
  }
  EXPECT_TRUE(ContainsRun(log, {Key(MessageKind::SysKeyDown, platform::kKeyF10),
                                Key(MessageKind::SysKeyUp, platform::kKeyF10)}));
  // あ typed as its two code page 932 bytes, lead byte first.
  EXPECT_TRUE(
      ContainsRun(log, {Key(MessageKind::Character, 0x82), Key(MessageKind::Character, 0xA0)}));
}

TEST_F(TerminalTmuxTest, AmbiguousWidthCharactersStayAligned) {
  ASSERT_NO_FATAL_FAILURE(Start());
  pane_->SendText("a①b○c─dαe");
  ASSERT_TRUE(pane_->WaitForText("e")) << Dump();
  ASSERT_TRUE(
      pane_->WaitForScreen([](const auto& rows) { return rows.at(kEditRow).ends_with("e"); }));
  // Each double-byte character takes two columns whatever width the terminal gives it.
  const std::string row = EditRow();
  EXPECT_EQ(DisplayColumns(row.substr(0, row.rfind('e'))), kPromptColumns + 12) << row;
  EXPECT_TRUE(WaitUntil([&] {
    return pane_->Cursor() == platform::Point{kPromptColumns + 13, kEditRow};
  }));
  const std::string fixed = pane_->Screen().at(2);
  EXPECT_EQ(DisplayColumns(fixed.substr(0, fixed.find("end"))), 22) << fixed;
  const auto cells = pane_->Cells();
  EXPECT_EQ(cells.at(kEditRow).at(kPromptColumns + 1).text, "①");
  EXPECT_EQ(cells.at(kEditRow).at(kPromptColumns + 2).fill, "index(0)");
}

// A terminal that says it is 65535 × 65535 cells, at the start and during the run: the program
// uses it up to its largest screen and goes on.
TEST_F(TerminalTmuxTest, AnyTerminalSizeIsTakenUpToTheLargestScreen) {
  ASSERT_NO_FATAL_FAILURE(
      Start({}, "", "Tavorix4 terminal driver", "stty rows 65535 cols 65535; %DRIVER%"));
  pane_->SendText("a");
  ASSERT_TRUE(pane_->WaitForText("名前: a")) << Dump();
  const std::string tty = pane_->Tmux({"display-message", "-p", "-t", "test", "#{pane_tty}"});
  ASSERT_FALSE(tty.empty());
  // Another size, and then the huge one again arriving while it runs.
  const std::string stty = "stty -F " + tty.substr(0, tty.size() - 1);
  ASSERT_EQ(std::system((stty + " rows 20 cols 60").c_str()), 0);
  pane_->SendText("b");
  ASSERT_TRUE(pane_->WaitForText("名前: ab")) << Dump();
  ASSERT_EQ(std::system((stty + " rows 65535 cols 65535").c_str()), 0);
  pane_->SendText("c");
  ASSERT_TRUE(pane_->WaitForText("名前: abc")) << Dump();
  pane_->SendKeys({"C-c"});
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(TerminalTmuxTest, ShowsPartOfTheGridInASmallerTerminalAndScrollsWithTheWheel) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto flag = [&](const char* name) {
    return pane_->Tmux({"display-message", "-p", "-t", "test", std::string("#{") + name + "}"});
  };
  EXPECT_EQ(flag("mouse_standard_flag"), "1\n");
  pane_->Resize(60, 20);
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return rows.size() == 20 &&
           rows.at(3) == "012345678901234567890123456789012345678901234567890123456789";
  })) << Dump();
  EXPECT_EQ(flag("mouse_sgr_flag"), "1\n");
  for (int i = 0; i < 4; ++i) pane_->SendText("\x1b[<65;1;1M");
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return rows.at(19).starts_with("bottom");
  })) << Dump();
  EXPECT_TRUE(pane_->Screen().at(kEditRow - 4).starts_with("名前:")) << Dump();
  for (int i = 0; i < 20; ++i) pane_->SendText("\x1b[<69;1;1M");  // Shift+wheel: sideways
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) { return rows.at(19).ends_with("END"); }))
      << Dump();

  pane_->Resize(80, 24);
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& rows) {
    return rows.size() == 24 && rows.at(0) == "Tavorix4 terminal driver" &&
           rows.at(23).starts_with("bottom") && rows.at(23).ends_with("END") &&
           rows.at(23).size() == 80;
  })) << Dump();
  EXPECT_EQ(flag("mouse_standard_flag"), "1\n");
  const std::vector<Logged> log = Messages();
  EXPECT_TRUE(ContainsRun(
      log,
      {Key(MessageKind::VScroll, static_cast<unsigned long>(platform::ScrollRequest::LineDown))}));
}

TEST_F(TerminalTmuxTest, ClicksBecomeButtonMessagesAtTheirCellsAndASecondPressADoubleClick) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto at = [](MessageKind kind, int x, int y) {
    return Key(kind, static_cast<unsigned long>(platform::MakeLong(x, y)));
  };
  pane_->SendText("\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;5;3M");
  pane_->SendText("\x1b[<2;80;24M\x1b[<2;80;24m\x1b[<2;80;24M\x1b[<2;80;24m");
  pane_->SendText("\x1b[<0;7;1M\x1b[<0;8;1M\x1b[<35;9;9M\x1b[<1;9;9M");
  const std::vector<Logged> expected = {
      at(MessageKind::LButtonDown, 4, 2),
      at(MessageKind::LButtonUp, 4, 2),
      at(MessageKind::LButtonDoubleClick, 4, 2),
      at(MessageKind::LButtonUp, 4, 2),
      at(MessageKind::LButtonDown, 4, 2),  // a third press is a press again
      at(MessageKind::RButtonDown, 79, 23),
      at(MessageKind::RButtonUp, 79, 23),
      at(MessageKind::RButtonDoubleClick, 79, 23),
      at(MessageKind::RButtonUp, 79, 23),
      at(MessageKind::LButtonDown, 6, 0),
      at(MessageKind::LButtonDown, 7, 0)};  // another cell
  const auto buttons = [&] {
    std::vector<Logged> found;
    for (const Logged& logged : Messages()) {
      if (logged.kind >= static_cast<int>(MessageKind::LButtonDown) &&
          logged.kind <= static_cast<int>(MessageKind::RButtonDoubleClick)) {
        found.push_back(logged);
      }
    }
    return found;
  };
  EXPECT_TRUE(WaitUntil([&] { return buttons().size() >= expected.size(); })) << Dump();
  // Motion and the middle button give nothing.
  EXPECT_EQ(buttons(), expected);
  pane_->SendKeys({"C-c"});
  EXPECT_TRUE(WaitForExit());
  ExpectTerminalRestored(true);
}

TEST_F(TerminalTmuxTest, CopiesTextToTheTerminalsClipboardFromTheSystemMenu) {
  ASSERT_NO_FATAL_FAILURE(Start({"COLORTERM=truecolor"}));
  pane_->SendText("コピー①");
  ASSERT_TRUE(pane_->WaitForText("①")) << Dump();
  pane_->SendText("\x1b ");
  ASSERT_TRUE(pane_->WaitForText("閉じる(C)")) << Dump();
  pane_->SendText("y");
  ASSERT_TRUE(pane_->WaitForText("テキスト/グラフィック(M)")) << Dump();
  // The picture copy is grayed: a terminal's clipboard takes text only.
  const auto rows = pane_->Screen();
  EXPECT_TRUE(FramesAreClosed(rows)) << Dump();
  const auto cells = pane_->Cells();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const auto at = rows[y].find("グラフィック");
    if (at == std::string::npos) continue;
    const int column = DisplayColumns(rows[y].substr(0, at));
    EXPECT_EQ(cells.at(y).at(column).glyph, "rgb(128,128,128)") << rows[y];
  }
  pane_->SendText("t");
  EXPECT_TRUE(WaitUntil([&] { return pane_->Buffer() == "コピー①"; })) << pane_->Buffer();
  ASSERT_TRUE(pane_->WaitForScreen([](const auto& screen) {
    for (const auto& row : screen) {
      if (row.find("閉じる") != std::string::npos) return false;
    }
    return screen.at(0) == "Tavorix4 terminal driver";
  })) << Dump();
}

TEST_F(TerminalTmuxTest, MessageBoxIsAnsweredAndTheCellsUnderItComeBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::string> before = pane_->Screen();
  pane_->SendText("ok");
  pane_->SendKeys({"Enter"});
  ASSERT_TRUE(pane_->WaitForText("入力: ok")) << Dump();
  EXPECT_TRUE(pane_->WaitForText("2行目"));
  EXPECT_TRUE(pane_->WaitForText("[ OK ]  [ ヘルプ(F1) ]"));
  EXPECT_TRUE(pane_->WaitForText("Driver.EXE"));
  EXPECT_TRUE(FramesAreClosed(pane_->Screen())) << Dump();
  EXPECT_FALSE(pane_->CursorShown());
  // F1 is the Help button: the window is told, and the box stays.
  pane_->SendKeys({"F1"});
  EXPECT_TRUE(WaitUntil([&] { return ContainsRun(Messages(), {Key(MessageKind::Help, 0)}); }));
  EXPECT_TRUE(pane_->WaitForText("入力: ok"));
  // So is a click on it; a click beside the buttons does nothing, one on OK answers.
  const auto help = pane_->Find("ヘルプ(F1)");
  const auto ok = pane_->Find("[ OK ]");
  ASSERT_TRUE(help && ok) << Dump();
  pane_->Click(*help);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<Logged> log = Messages();
    return std::count(log.begin(), log.end(), Key(MessageKind::Help, 0)) == 2;
  }));
  pane_->Click({ok->x - 2, ok->y});
  pane_->Click({ok->x + 2, ok->y - 2});
  EXPECT_FALSE(pane_->WaitForScreen([&](const auto& rows) { return rows == before; },
                                    std::chrono::milliseconds(200)));
  pane_->Click({ok->x + 2, ok->y});
  ASSERT_TRUE(pane_->WaitForScreen([&](const auto& rows) { return rows == before; })) << Dump();
  EXPECT_TRUE(pane_->CursorShown());
}

TEST_F(TerminalTmuxTest, HelpTopicIsShownInABoxThatScrolls) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::string> before = pane_->Screen();
  pane_->SendKeys({"F9"});
  ASSERT_TRUE(pane_->WaitForText("Line 01")) << Dump();
  EXPECT_TRUE(pane_->WaitForText("ヘルプ"));
  EXPECT_TRUE(pane_->WaitForText("▼"));
  EXPECT_FALSE(pane_->WaitForText("Line 40", std::chrono::milliseconds(200)));
  pane_->SendKeys({"NPage", "NPage"});
  ASSERT_TRUE(pane_->WaitForText("Line 40")) << Dump();
  EXPECT_TRUE(pane_->WaitForText("▲"));
  EXPECT_FALSE(pane_->WaitForText("Line 01", std::chrono::milliseconds(200)));
  pane_->SendKeys({"Escape"});
  ASSERT_TRUE(pane_->WaitForScreen([&](const auto& rows) { return rows == before; })) << Dump();
}

TEST_F(TerminalTmuxTest, SuspendedItGivesTheTerminalBackAndTakesItAgainWhenContinued) {
  // A shell with job control, which reads a line once the driver has stopped and then brings it
  // back to the foreground: the line can only end with Enter in the terminal's own modes.
  ASSERT_NO_FATAL_FAILURE(Start({}, "", "Tavorix4 terminal driver",
                                "bash -c 'set -m; %DRIVER%; echo stopped; read _; fg'"));
  auto flag = [&](const char* name) {
    return pane_->Tmux({"display-message", "-p", "-t", "test", std::string("#{") + name + "}"});
  };
  ASSERT_NO_FATAL_FAILURE(SignalDriver(SIGTSTP));
  ASSERT_TRUE(pane_->WaitForText("stopped")) << Dump();
  EXPECT_EQ(flag("alternate_on"), "0\n");
  EXPECT_TRUE(pane_->CursorShown());
  EXPECT_EQ(pane_->Screen().at(0), "started");
  pane_->SendKeys({"Enter"});

  ASSERT_TRUE(WaitUntil([&] { return flag("alternate_on") == "1\n"; })) << Dump();
  ASSERT_TRUE(pane_->WaitForText("Tavorix4 terminal driver")) << Dump();
  pane_->SendText("z");
  ASSERT_TRUE(pane_->WaitForText("名前: z")) << Dump();
  pane_->SendKeys({"C-c"});
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_TRUE(run_->ModesRestored());
  EXPECT_EQ(flag("alternate_on"), "0\n");
}

// The signals that end a process by their default action, found by trying each on a child of
// the test: all that can be caught, short of those the C library keeps for itself.
std::vector<int> SignalsThatEndAProcess() {
  std::vector<int> ending;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP || (signal > SIGSYS && signal < SIGRTMIN)) continue;
    const pid_t child = fork();
    if (child < 0) break;
    if (child == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      std::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      raise(signal);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(child, SIGKILL);  // our own child, stopped
      waitpid(child, &status, 0);
      continue;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal) ending.push_back(signal);
  }
  return ending;
}

// Every signal that ends the process hands the terminal back first: its modes, the normal
// screen, mouse reporting off and the cursor shown, each compared with before. SIGHUP, SIGTERM
// and SIGINT are the close and the break (the roads below); SIGPIPE is ignored while the program
// runs, since its terminal is no pipe. One pane runs the driver once for each, sending itself the
// signal once its window shows.
TEST_F(TerminalTmuxTest, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  std::string list;
  int count = 0;
  for (const int signal : SignalsThatEndAProcess()) {
    if (signal == SIGHUP || signal == SIGTERM || signal == SIGINT || signal == SIGPIPE) continue;
    list += " " + std::to_string(signal);
    ++count;
  }
  ASSERT_GT(count, 40) << list;  // the classic ones and the real-time ones
  const std::string flags =
      "tmux display-message -p "
      "'#{alternate_on}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}"
      "#{mouse_sgr_flag}#{cursor_flag}'";
  ASSERT_NO_FATAL_FAILURE(Start({}, "", "started",
                                "ulimit -c 0; " + flags + " > %DIR%/flags; for s in" + list +
                                    "; do %DRIVER% --raise $s; echo $s $? $(stty -g) $(" + flags +
                                    ") >> %DIR%/table; done"));
  // A run of the driver for each signal: a few seconds, more on a loaded machine.
  ASSERT_TRUE(run_->WaitForExit(std::chrono::seconds(120))) << Dump();
  const std::string before = ReadFile(run_->Directory() / "before");
  const std::string shownBefore = ReadFile(run_->Directory() / "flags");
  ASSERT_EQ(shownBefore, "000001\n");
  std::istringstream table(ReadFile(run_->Directory() / "table"));
  int rows = 0;
  for (std::string row; std::getline(table, row); ++rows) {
    std::istringstream fields(row);
    int signal = 0, status = 0;
    std::string modes, shown;
    fields >> signal >> status >> modes >> shown;
    EXPECT_NE(status, 0) << "signal " << signal << " did not end the driver";
    EXPECT_EQ(modes + "\n", before) << "signal " << signal;
    EXPECT_EQ(shown + "\n", shownBefore) << "signal " << signal;
  }
  EXPECT_EQ(rows, count);
}

// A signal that the program was started to ignore stays ignored: one that would end it (raised
// by the driver itself once its window shows) and one that would close its window.
TEST_F(TerminalTmuxTest, SignalsIgnoredAtTheStartStayIgnored) {
  ASSERT_NO_FATAL_FAILURE(Start({}, "--raise " + std::to_string(SIGUSR1),
                                "Tavorix4 terminal driver", "trap '' USR1 TERM; %DRIVER%"));
  ASSERT_NO_FATAL_FAILURE(SignalDriver(SIGTERM));
  pane_->SendText("z");
  ASSERT_TRUE(pane_->WaitForText("名前: z")) << Dump();
  pane_->SendKeys({"C-c"});
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_TRUE(run_->ModesRestored());
}

struct RoadCase {
  const char* name;
  std::string arguments;
  std::function<void(TerminalTmuxTest&, TmuxPane&)> act;
  int status;               // -1: any failure status
  const char* reason = "";  // what the end says on the user's screen afterwards
  bool hangsUp = false;     // the terminal is closed: nobody reads a result
};

void PrintTo(const RoadCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalRoadTest : public TerminalTmuxTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(TerminalRoadTest, EndsWithTheTerminalAsItWas) {
  const RoadCase& road = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      Start({}, road.arguments, road.arguments.empty() ? "Tavorix4 terminal driver" : "警告"));
  ASSERT_NO_FATAL_FAILURE(road.act(*this, *pane_));
  const std::optional<int> status = WaitForExit();
  ASSERT_TRUE(status) << Dump();
  if (road.status >= 0) {
    EXPECT_EQ(*status, road.status);
  } else {
    EXPECT_NE(*status, 0);
  }
  ExpectTerminalRestored(road.status >= 0 && !road.hangsUp);
  if (*road.reason != '\0') {
    EXPECT_TRUE(pane_->WaitForText(road.reason)) << Dump();
    EXPECT_TRUE(pane_->Find(road.reason)->y < pane_->Find("finished")->y) << Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TerminalRoadTest,
    testing::Values(
        RoadCase{"NormalEndAfterAMessageBox", "",
                 [](TerminalTmuxTest&, TmuxPane& pane) {
                   pane.SendText("ok");
                   pane.SendKeys({"Enter"});
                   ASSERT_TRUE(pane.WaitForText("入力: ok"));
                   pane.SendKeys({"Enter"});
                   ASSERT_TRUE(pane.WaitForScreen(
                       [](const auto& rows) { return rows.at(kEditRow) == "名前:"; }));
                   pane.SendKeys({"Enter"});
                 },
                 0},
        RoadCase{"EmptyName", "",
                 [](TerminalTmuxTest&, TmuxPane& pane) { pane.SendKeys({"Enter"}); }, 0},
        RoadCase{"Break", "", [](TerminalTmuxTest&, TmuxPane& pane) { pane.SendKeys({"C-c"}); }, 0},
        RoadCase{"Hangup", "", [](TerminalTmuxTest& test, TmuxPane&) { test.SignalDriver(SIGHUP); },
                 0, "", true},
        RoadCase{"Terminate", "",
                 [](TerminalTmuxTest& test, TmuxPane&) { test.SignalDriver(SIGTERM); }, 0},
        RoadCase{"HangupDuringAMessageBox", "",
                 [](TerminalTmuxTest& test, TmuxPane& pane) {
                   pane.SendText("x");
                   pane.SendKeys({"Enter"});
                   ASSERT_TRUE(pane.WaitForText("入力: x"));
                   test.SignalDriver(SIGHUP);
                 },
                 0, "", true},
        RoadCase{"Abort", "", [](TerminalTmuxTest&, TmuxPane& pane) { pane.SendKeys({"F12"}); }, -1,
                 "terminal_driver: F12 asks for an abort"},
        RoadCase{"UncaughtException", "",
                 [](TerminalTmuxTest&, TmuxPane& pane) { pane.SendKeys({"F8"}); }, -1,
                 "terminal_driver: uncaught exception: F8 asks for an uncaught exception"},
        RoadCase{"Fault", "", [](TerminalTmuxTest&, TmuxPane& pane) { pane.SendKeys({"F11"}); },
                 -1},
        RoadCase{"AlertWithoutAWindow", "--alert-first",
                 [](TerminalTmuxTest&, TmuxPane& pane) {
                   pane.SendKeys({"Enter"});
                   ASSERT_TRUE(pane.WaitForText("Tavorix4 terminal driver"));
                   pane.SendKeys({"Enter"});
                 },
                 0}));

}  // namespace
}  // namespace tavorix::test
