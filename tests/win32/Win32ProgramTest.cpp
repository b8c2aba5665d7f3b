// The Windows program as a person meets it, under Wine on an X display of the test's own: its run
// from a pipe or a file gives the same bytes as the Linux program; its window is typed into (a
// Japanese character arrives as the code page 932 bytes of one character), its screen read back
// through its own text copy and its colours from the screen and from its picture copy; the break at
// the final wait, the close box and the exit statuses. Each window test runs once with Wine in a
// Japanese locale (code page 932) and once in a plain one (code page 1252), which shows that the
// program converts explicitly.
//
// Needs TAVORIX4_WINE_TEMPLATE (a prefix made by scripts/wine-run.sh --make-prefix) and, for the
// pipe run, TAVORIX4_LINUX_PROGRAM (the Linux Tavorix4 to compare with); scripts/test-win32.sh
// sets both.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/MadeLocales.h"
#include "tests/support/VirtualDisplay.h"

namespace tavorix::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kInput = "たろう\nはなこ\nx";
// The same names in code page 932, as echo writes them into a pipe on a Japanese system.
const std::string kCp932Input = "\x82\xBD\x82\xEB\x82\xA4\r\n\x82\xCD\x82\xC8\x82\xB1\r\nx";
// Each line is read on its own: a UTF-8 line, then one in code page 932.
const std::string kMixedInput = "たろう\n\x82\xCD\x82\xC8\x82\xB1\r\nx";
constexpr auto kProgramLimit = 60s;
// How long the window may take to show what it was given, and its system menu to open or close:
// far more than they take on a loaded machine, a bound only.
constexpr auto kScreenLimit = 30s;
constexpr auto kMenuLimit = 20s;
// xdotool keeps a key mapped to a character outside the keyboard's layout about this long.
constexpr auto kTypingDelay = 60ms;
constexpr int kTypingAttempts = 6;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct WineLocale {
  const char* name;
  bool japanese;
};

std::vector<std::string> LocaleEnvironment(const WineLocale& locale) {
  if (!locale.japanese) return {"LANG=C", "LC_ALL="};
  return {"LANG=ja_JP.UTF-8", "LC_ALL=", "LOCPATH=" + testing::JapaneseLocales("UTF-8").string()};
}

void ExpectTheBandsOfTheResult(const Picture& picture) {
  int red = 0, magenta = 0;
  for (const std::uint32_t pixel : picture.pixels) {
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    if (r > 200 && g < 60 && b < 60) ++red;
    if (r > 200 && g < 60 && b > 200) ++magenta;
  }
  EXPECT_GT(red, 8 * 16 * 10) << "the red band of 現在計算中.....";
  EXPECT_GT(magenta, 8 * 16 * 4) << "the magenta band of ４２％";
}

// The pixels of a bitmap file as Wine offers a picture on the clipboard (image/bmp): 32 bits a
// pixel, uncompressed or with the masks of 0xRRGGBB, rows bottom up unless the height is
// negative; nothing for any other form.
std::optional<Picture> DecodeBmp(const std::string& bmp) {
  const auto number = [&](std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
      value = value << 8 | static_cast<unsigned char>(bmp[at + i]);
    return value;
  };
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return std::nullopt;
  const std::uint32_t offset = number(10, 4);
  const auto width = static_cast<std::int32_t>(number(18, 4));
  const auto height = static_cast<std::int32_t>(number(22, 4));
  const std::uint32_t bits = number(28, 2), compression = number(30, 4);
  if (bits != 32 || (compression != 0 && compression != 3) || width <= 0 || height == 0) {
    return std::nullopt;
  }
  Picture picture;
  picture.width = width;
  picture.height = height < 0 ? -height : height;
  if (bmp.size() < offset + 4ull * picture.width * picture.height) return std::nullopt;
  for (int y = 0; y < picture.height; ++y) {
    const int row = height < 0 ? y : picture.height - 1 - y;
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(number(offset + 4ull * (row * picture.width + x), 4) & 0xFFFFFF);
    }
  }
  return picture;
}

class Win32ProgramTest : public ::testing::TestWithParam<WineLocale> {
 protected:
  void SetUp() override {
    if (Environment("TAVORIX4_WINE_TEMPLATE").empty()) {
      GTEST_FAIL() << "TAVORIX4_WINE_TEMPLATE is not set (scripts/test-win32.sh sets it)";
    }
    ASSERT_TRUE(display_.Started()) << display_.Failure();
  }

  std::vector<std::string> ProgramEnvironment() const {
    std::vector<std::string> extra = LocaleEnvironment(GetParam());
    extra.push_back("TAVORIX4_WINE_TIMEOUT=" + std::to_string(kProgramLimit.count()));
    return extra;
  }

  // Starts the program with its window and waits until the window is shown and has the focus.
  WindowInfo StartWindow(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> environment = ProgramEnvironment();
    environment.insert(environment.end(), extra.begin(), extra.end());
    program_ = display_.Start({TAVORIX4_WINE_RUN, TAVORIX4_WIN32_PROGRAM}, environment);
    const std::optional<WindowInfo> window = display_.WaitForWindow(
        [](const WindowInfo& w) { return w.title == "Tavorix4" && w.width > 200; }, 30s);
    if (!window) {
      ADD_FAILURE() << "no window; the program wrote: " << (program_ ? program_->Output() : "");
      return {};
    }
    EXPECT_TRUE(display_.Focus(window->id));
    // The window takes keys once the program asks for the first name.
    ScreenTextOnce("男性の名前を入力してください");
    return *window;
  }

  // Types a line as a person would and ends it with Enter, once the screen shows it typed whole.
  // A character outside the keyboard's layout is typed on a key that xdotool maps to it for the
  // moment of the key press; Wine, when it reads the press after the key was mapped back (on a
  // loaded machine), drops the character. A line that is short on the screen is cleared
  // (Shift+Home, as a person would) and typed again a character at a time, each seen on the
  // screen before the next.
  void TypeLine(const std::string& text) {
    ASSERT_TRUE(display_.Type(text, kTypingDelay));
    if (ShowsInputLine(text)) {
      ASSERT_TRUE(display_.Key({"Return"}, 30ms));
      return;
    }
    ASSERT_TRUE(display_.Key({"shift+Home"}, 30ms));
    ASSERT_TRUE(ShowsInputLine(""))
        << "the line was not cleared; the screen showed: " << lastScreen_;
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
      // One UTF-8 character: its lead byte gives its length.
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string character = text.substr(i, length);
      int attempt = 1;
      for (;;) {
        ASSERT_TRUE(display_.Type(character, kTypingDelay));
        if (ShowsInputLine(line + character)) break;
        ASSERT_TRUE(attempt++ < kTypingAttempts && InputLine(lastScreen_) == line)
            << text << " could not be typed; the screen showed: " << lastScreen_;
      }
      line += character;
      i += length;
    }
    ASSERT_TRUE(display_.Key({"Return"}, 30ms));
  }

  // The line being typed is `expected` on the screen. The second copy of the screen holds every
  // key typed before the first (see CopyScreen), so two copies decide.
  bool ShowsInputLine(const std::string& expected) {
    for (int copy = 0; copy < 2; ++copy) {
      const std::optional<std::string> screen = CopyScreen();
      if (!screen) return false;
      lastScreen_ = *screen;
      if (InputLine(*screen) == expected) return true;
    }
    return false;
  }

  // What the last prompt of the screen has been given, as the text copy shows it.
  static std::string InputLine(const std::string& screen) {
    const std::string prompt = "を入力してください ：";
    const std::size_t at = screen.rfind(prompt);
    if (at == std::string::npos) return "<no prompt>";
    std::size_t start = at + prompt.size();
    if (start < screen.size() && screen[start] == ' ') ++start;
    return screen.substr(start, screen.find('\n', start) - start);
  }

  // The screen as the window's text copy gives it, once it holds `awaited`; nothing when it does
  // not within `limit`.
  std::optional<std::string> ScreenText(const std::string& awaited,
                                        std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      const std::optional<std::string> text = CopyScreen();
      if (!text) return std::nullopt;
      lastScreen_ = *text;
      if (text->find(awaited) != std::string::npos) return text;
      if (program_ && !program_->Running()) break;
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }

  // One text copy through the system menu's copy item, chosen from the keyboard. Its keys go to
  // the menu only once it is open (at the final wait any other key ends the run), and the next
  // key goes to the window only once it is closed again, so each step waits for the menu's
  // window to come or go; nothing when it does not within the limit. The menu opens only once the
  // program has taken every key typed before it, so the copy holds them all; but the clipboard
  // may be read before the program has put the copy there, and then it gives the previous copy.
  std::optional<std::string> CopyScreen() {
    const std::size_t before = MappedWindows();
    if (!display_.Key({"alt+space"}, 30ms)) return std::nullopt;
    if (!WaitUntil([&] { return MappedWindows() > before; }, kMenuLimit)) {
      ADD_FAILURE() << "the system menu did not open";
      return std::nullopt;
    }
    if (!display_.Key({"y", "t"}, 60ms)) return std::nullopt;
    if (!WaitUntil([&] { return MappedWindows() <= before; }, kMenuLimit)) {
      ADD_FAILURE() << "the system menu did not close";
      return std::nullopt;
    }
    std::string text = display_.Clipboard("UTF8_STRING", kMenuLimit).value_or("");
    // The line ends as X gets them: line feeds.
    std::erase(text, '\r');
    return text + '\n';
  }

  // The picture copy through the system menu, as CopyScreen takes the text copy.
  std::optional<Picture> CopyPicture() {
    const std::size_t before = MappedWindows();
    if (!display_.Key({"alt+space"}, 30ms)) return std::nullopt;
    if (!WaitUntil([&] { return MappedWindows() > before; }, kMenuLimit)) return std::nullopt;
    if (!display_.Key({"y", "m"}, 60ms)) return std::nullopt;
    if (!WaitUntil([&] { return MappedWindows() <= before; }, kMenuLimit)) return std::nullopt;
    // The text copy before it left text there: the picture is there once a bitmap is.
    std::optional<Picture> picture;
    WaitUntil(
        [&] {
          picture = DecodeBmp(display_.Clipboard("image/bmp", kMenuLimit).value_or(""));
          return picture.has_value();
        },
        kMenuLimit);
    return picture;
  }

  std::size_t MappedWindows() const {
    std::size_t count = 0;
    for (const WindowInfo& window : display_.Windows()) count += window.mapped ? 1 : 0;
    return count;
  }

  static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  std::string ScreenTextOnce(const std::string& awaited) {
    if (std::optional<std::string> text = ScreenText(awaited, kScreenLimit)) return *text;
    KeepScreen("never-showed");
    ADD_FAILURE() << "the screen never showed " << awaited << "; it showed: " << lastScreen_
                  << "; the program wrote: " << (program_ ? program_->Output() : "");
    return {};
  }

  // With TAVORIX4_TEST_SHOTS naming a folder, the screen is kept there as NAME-LOCALE.png, for a
  // person to look at.
  void KeepScreen(const std::string& name) const {
    const std::string folder = Environment("TAVORIX4_TEST_SHOTS");
    if (folder.empty()) return;
    std::this_thread::sleep_for(700ms);  // what was just shown is painted
    display_.Screenshot(fs::path(folder) / (name + "-" + GetParam().name + ".png"));
  }

  std::optional<int> ProgramStatus() {
    return program_ ? program_->Wait(kProgramLimit + 10s) : std::nullopt;
  }

  VirtualDisplay display_;
  std::unique_ptr<ChildProcess> program_;
  std::string lastScreen_;
};

// The lines of a text copy (no empty rows).
std::vector<std::string> CopiedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST_P(Win32ProgramTest, APipeRunGivesTheBytesOfTheLinuxProgram) {
  const std::string linuxProgram = Environment("TAVORIX4_LINUX_PROGRAM");
  ASSERT_FALSE(linuxProgram.empty()) << "TAVORIX4_LINUX_PROGRAM is not set (scripts/test-win32.sh)";
  const fs::path input = display_.Directory() / "input";
  std::ofstream(input, std::ios::binary) << kInput;
  const fs::path windows = display_.Directory() / "windows.out";
  const fs::path expected = display_.Directory() / "linux.out";
  const CommandResult reference =
      display_.Run({"sh", "-c",
                    "LANG=C.UTF-8 '" + linuxProgram + "' <'" + input.string() + "' >'" +
                        expected.string() + "'"},
                   20s);
  ASSERT_EQ(reference.status, 0) << reference.output;
  // Standard input from a pipe (printf ... | Tavorix4.exe) and from a file; on a Japanese
  // system also in its ANSI code page, which is not UTF-8 and is read in that code page.
  struct Run {
    const char* from;
    bool pipe;
    const std::string& text;
  };
  std::vector<Run> runs = {{"from a pipe", true, kInput}, {"from a file", false, kInput}};
  if (GetParam().japanese) {
    runs.push_back({"from a pipe in code page 932", true, kCp932Input});
    runs.push_back({"from a pipe in UTF-8, then code page 932", true, kMixedInput});
  }
  for (const auto& [from, pipe, text] : runs) {
    std::ofstream(input, std::ios::binary | std::ios::trunc) << text;
    const std::string program = "'" TAVORIX4_WINE_RUN "' '" TAVORIX4_WIN32_PROGRAM "'";
    const std::string run = (pipe ? "cat '" + input.string() + "' | " + program
                                  : program + " <'" + input.string() + "'") +
                            " >'" + windows.string() + "'";
    const CommandResult result =
        display_.Run({"sh", "-c", run}, kProgramLimit, ProgramEnvironment());
    ASSERT_FALSE(result.timedOut) << from;
    EXPECT_EQ(result.status, 0) << from << ": " << result.output;
    const std::string transcript = ReadFile(windows);
    EXPECT_EQ(transcript, ReadFile(expected)) << from;
    EXPECT_NE(transcript.find("お二人の恋愛成功率は　４２％　です。"), std::string::npos)
        << from << ": " << transcript;
  }
}

TEST_P(Win32ProgramTest, TheWindowIsTypedIntoAndShowsTheFortuneInItsColours) {
  const WindowInfo window = StartWindow();
  ASSERT_NE(window.id, 0u);
  TypeLine("たろう");
  // The pointer crosses the grid between the names: what the system works out for its motion
  // must leave the computation's arithmetic alone.
  ASSERT_TRUE(display_.MovePointer(window.x + 100, window.y + 100));
  ASSERT_TRUE(display_.MovePointer(window.x + 300, window.y + 200));
  TypeLine("はなこ");
  const std::string screen = ScreenTextOnce("何かキーを押してください。");
  const std::vector<std::string> lines = CopiedLines(screen);
  ASSERT_GE(lines.size(), 10u) << screen;
  EXPECT_EQ(lines[0], "男性の名前を入力してください ： たろう");
  EXPECT_EQ(lines[1], "女性の名前を入力してください ： はなこ");
  EXPECT_EQ(lines[3], "名前 ： たろうはなこ");
  EXPECT_EQ(lines[lines.size() - 2], "      お二人の恋愛成功率は　４２％　です。");

  // The calculating message is a red band with dark glyphs, the rate a magenta one: on the
  // screen, and in the picture copy, which is the grid alone (80 × 24 cells of 8 × 16 pixels).
  const std::optional<Picture> picture = display_.Grab(window.id);
  ASSERT_TRUE(picture);
  ExpectTheBandsOfTheResult(*picture);
  const std::optional<Picture> copied = CopyPicture();
  ASSERT_TRUE(copied) << "the picture copy gave no 32-bit picture";
  EXPECT_EQ(copied->width, 640);
  EXPECT_EQ(copied->height, 384);
  ExpectTheBandsOfTheResult(*copied);

  // The final wait takes any key; the window goes and the status is 0.
  ASSERT_TRUE(display_.Key({"space"}));
  EXPECT_EQ(ProgramStatus(), 0);
}

// Ctrl+C in one locale's run and Ctrl+Break in the other's: both type the break character.
TEST_P(Win32ProgramTest, ABreakKeyAtTheFinalWaitShowsTheBreakAndEndsWithStatus0) {
  const WindowInfo window = StartWindow();
  ASSERT_NE(window.id, 0u);
  TypeLine("たろう");
  TypeLine("はなこ");
  ScreenTextOnce("何かキーを押してください。");
  ASSERT_TRUE(display_.Key({GetParam().japanese ? "ctrl+c" : "ctrl+Break"}));
  const std::string screen = ScreenTextOnce("任意のキーを押してください");
  EXPECT_NE(screen.find("中断しました"), std::string::npos) << screen;
  ASSERT_TRUE(display_.Key({"Return"}));
  EXPECT_EQ(ProgramStatus(), 0);
}

// The input method's composition window follows the caret: the program places it through the
// input method's API (ImmSetCompositionWindow, at a point) at each move, as Wine's trace of that
// API shows; the caret after "abc" at the first prompt is at column 35 of row 1, in cells of
// 8 × 16 pixels.
TEST_P(Win32ProgramTest, TheCompositionWindowIsPlacedAtTheCaret) {
  const WindowInfo window = StartWindow({"TAVORIX4_WINE_DEBUG=+imm"});
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(display_.Type("abc", kTypingDelay));
  ASSERT_TRUE(ScreenText(" ： abc\n", kScreenLimit)) << lastScreen_;
  const std::string placed = "ImmSetCompositionWindow \t2, (" + std::to_string(35 * 8) + "," +
                             std::to_string(1 * 16) + ")";
  EXPECT_TRUE(
      WaitUntil([&] { return program_->Output().find(placed) != std::string::npos; }, kScreenLimit))
      << "no " << placed << " in Wine's trace";
  // An empty second name ends the run.
  ASSERT_TRUE(display_.Key({"Return", "Return"}, 30ms));
  EXPECT_EQ(ProgramStatus(), 0);
}

TEST_P(Win32ProgramTest, TheCloseBoxEndsTheProgramWithStatus0) {
  const WindowInfo window = StartWindow();
  ASSERT_NE(window.id, 0u);
  // Wine draws the caption's buttons itself; the close box is the last, at the right end.
  ASSERT_TRUE(display_.Click(window.x + window.width - 12, window.y + 11));
  EXPECT_EQ(ProgramStatus(), 0);
}

// The system menu opened with the mouse from the caption's icon before anything else: it holds the
// copy submenu, and its text item chosen with the mouse copies the screen.
TEST_P(Win32ProgramTest, TheSystemMenusCopyChosenWithTheMouseCopies) {
  program_ = display_.Start({TAVORIX4_WINE_RUN, TAVORIX4_WIN32_PROGRAM}, ProgramEnvironment());
  const std::optional<WindowInfo> window = display_.WaitForWindow(
      [](const WindowInfo& w) { return w.title == "Tavorix4" && w.width > 200; }, 30s);
  ASSERT_TRUE(window) << program_->Output();
  // The first prompt is drawn: white glyphs on the black grid.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::optional<Picture> shown = display_.Grab(window->id);
        return shown && std::count(shown->pixels.begin(), shown->pixels.end(), 0xFFFFFFu) > 100;
      },
      kScreenLimit));
  const auto popup = [&](int atLeftOf) {
    return display_.WaitForWindow(
        [&](const WindowInfo& w) {
          return w.mapped && w.title.empty() && w.width > 50 && w.x >= atLeftOf;
        },
        kMenuLimit);
  };
  ASSERT_TRUE(display_.Click(window->x + 12, window->y + 11));
  const std::optional<WindowInfo> menu = popup(window->x);
  ASSERT_TRUE(menu) << "the system menu did not open";
  // Its last item opens the copy submenu, whose first item is the text copy.
  ASSERT_TRUE(display_.MovePointer(menu->x + 40, menu->y + menu->height - 10));
  const std::optional<WindowInfo> copy = popup(menu->x + menu->width - 8);
  ASSERT_TRUE(copy) << "no copy submenu";
  ASSERT_TRUE(display_.MovePointer(copy->x + 30, copy->y + 8));
  ASSERT_TRUE(display_.Click(copy->x + 31, copy->y + 10));
  std::string copied;
  EXPECT_TRUE(WaitUntil(
      [&] {
        copied = display_.Clipboard("UTF8_STRING").value_or("");
        return copied.find("男性の名前を入力してください ：") != std::string::npos;
      },
      kMenuLimit))
      << copied;
  ASSERT_TRUE(display_.Key({"Return"}, 30ms));
  EXPECT_EQ(ProgramStatus(), 0);
}

// Keys typed straight after Alt+Space or F10, before the menu is on the screen, are the menu's:
// the copy is made and nothing of them reaches the name.
TEST_P(Win32ProgramTest, KeysTypedAtOnceAfterTheMenuKeyChooseInTheMenu) {
  const WindowInfo window = StartWindow();
  ASSERT_NE(window.id, 0u);
  std::string line = "ab";
  ASSERT_TRUE(display_.Type(line, kTypingDelay));
  ASSERT_TRUE(ShowsInputLine(line)) << lastScreen_;
  for (const char* opener : {"alt+space", "F10"}) {
    SCOPED_TRACE(opener);
    // A key more, so that the clipboard's copy is told from the one before.
    line += "c";
    ASSERT_TRUE(display_.Type("c", kTypingDelay));
    ASSERT_TRUE(display_.Key({opener, "y", "t"}, 0ms));
    std::string copied;
    EXPECT_TRUE(WaitUntil(
        [&] {
          copied = display_.Clipboard("UTF8_STRING").value_or("");
          return copied.find(" ： " + line + "\n") != std::string::npos;
        },
        kMenuLimit))
        << copied;
    ASSERT_TRUE(ShowsInputLine(line)) << lastScreen_;
  }
  ASSERT_TRUE(display_.Key({"Return", "Return"}, 30ms));
  EXPECT_EQ(ProgramStatus(), 0);
}

// The Help button of a message box reaches the box's owner, whose procedure opens the help window
// of the program's own at the topic; the box comes back and OK closes it.
TEST_P(Win32ProgramTest, AMessageBoxsHelpButtonOpensTheHelpWindowAtTheTopic) {
  program_ =
      display_.Start({TAVORIX4_WINE_RUN, TAVORIX4_WIN32_DIALOG_PROBE, TAVORIX4_WIN32_HELP_FILE},
                     ProgramEnvironment());
  const auto box = [](const WindowInfo& w) { return w.title == "PROBE.EXE"; };
  std::optional<WindowInfo> shown = display_.WaitForWindow(box, 30s);
  ASSERT_TRUE(shown) << program_->Output();
  ASSERT_TRUE(display_.Focus(shown->id));
  ASSERT_TRUE(display_.Key({"Tab", "space"}, 50ms));  // the Help button
  const std::optional<WindowInfo> help = display_.WaitForWindow(
      [](const WindowInfo& w) { return w.title == "関数の呼び出しが正しくありません"; }, 10s);
  ASSERT_TRUE(help) << "no help window; the probe wrote: " << program_->Output();
  KeepScreen("help-window");
  shown = display_.WaitForWindow(box, 10s);
  ASSERT_TRUE(shown) << "the box did not come back";
  ASSERT_TRUE(display_.Focus(shown->id));
  ASSERT_TRUE(display_.Key({"Return"}, 50ms));  // OK
  EXPECT_TRUE(
      WaitUntil([&] { return program_->Output().find("box closed") != std::string::npos; }, 10s))
      << program_->Output();
  EXPECT_EQ(program_->Output().rfind("help", 0), 0u) << program_->Output();
}

// Started as a double-click starts it, in a console of its own that closes with it, the
// registration leaves what it said on the screen until Enter is pressed.
TEST_P(Win32ProgramTest, TheRegistrationInAConsoleOfItsOwnWaitsForEnter) {
  program_ = display_.Start(
      {TAVORIX4_WINE_RUN, "start", "/wait", "/unix", TAVORIX4_WIN32_REGISTER, "--version"},
      ProgramEnvironment());
  const std::optional<WindowInfo> console = display_.WaitForWindow(
      [](const WindowInfo& w) { return w.title.ends_with("tavorix4-register.exe"); }, 30s);
  ASSERT_TRUE(console) << "no console window; it wrote: " << program_->Output();
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(display_.Inspect(console->id)) << "its console closed: " << program_->Output();
  ASSERT_TRUE(display_.Focus(console->id));
  ASSERT_TRUE(display_.Key({"Return"}, 50ms));
  EXPECT_EQ(ProgramStatus(), 0) << program_->Output();
}

INSTANTIATE_TEST_SUITE_P(Locales, Win32ProgramTest,
                         ::testing::Values(WineLocale{"Japanese", true},
                                           WineLocale{"Plain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorix::test
