// The program in a real desktop window on a virtual X display: the fortune of たろう and はなこ
// read back with its own text and picture copies, its window's class, title, icons, size and
// colours, scroll bars when it is made smaller than the grid, maximised and restored under a
// window manager, the close box, the break at the final wait, F1 help in the error pause and the
// message box's Help button, Japanese typed through real input methods with the composition
// drawn at the caret and the candidates there also after the window moved, and the choice of the
// backend.
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>

#include "tests/support/JapaneseInputUser.h"
#include "tests/window/WindowRun.h"

namespace tavorix::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kMagenta = 0xFF00FF;

const std::string kPrompt =
    "男性の名前を入力してください ：";  // the copy leaves out trailing blanks
const std::string kTaroHanakoScreen =
    "男性の名前を入力してください ： たろう\n"
    "女性の名前を入力してください ： はなこ\n"
    "     現在計算中.....\n"
    "名前 ： たろうはなこ\n"
    "        １５３１１５\n"
    "         ６８４２６\n"
    "          ４２６８\n"
    "           ６８４\n"
    "            ４２\n"
    "      お二人の恋愛成功率は　４２％　です。\n"
    "何かキーを押してください。\n";
const std::string kFinalPrompt = "何かキーを押してください。";

// How often each colour shows in the cells `columns` of grid row `row` of a picture whose top
// left is the grid's.
std::map<std::uint32_t, int> CellColours(const Picture& picture, int left, int top, int row,
                                         int firstColumn, int columns) {
  std::map<std::uint32_t, int> seen;
  for (int y = top + row * kCellHeight; y < top + (row + 1) * kCellHeight; ++y) {
    for (int x = left + firstColumn * kCellWidth; x < left + (firstColumn + columns) * kCellWidth;
         ++x) {
      ++seen[picture.At(x, y)];
    }
  }
  return seen;
}

// The colour most pixels of the cells have, and whether any has `colour`.
std::uint32_t MostOf(const std::map<std::uint32_t, int>& seen) {
  std::uint32_t most = 0;
  int count = -1;
  for (const auto& [colour, times] : seen) {
    if (times > count) {
      most = colour;
      count = times;
    }
  }
  return most;
}

// The length of the run of `colour` from (x, y) to the right, or downwards.
int RunRight(const Picture& picture, int x, int y, std::uint32_t colour) {
  int length = 0;
  while (x + length < picture.width && picture.At(x + length, y) == colour) ++length;
  return length;
}
int RunDown(const Picture& picture, int x, int y, std::uint32_t colour) {
  int length = 0;
  while (y + length < picture.height && picture.At(x, y + length) == colour) ++length;
  return length;
}

class WindowRunTestWithNames : public WindowRunTest {
 protected:
  // Types the two names and waits for the result.
  void RunToTheFinalWait() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(TypeLine("たろう"));
    ASSERT_NO_FATAL_FAILURE(TypeLine("はなこ"));
    ASSERT_TRUE(WaitForText(kFinalPrompt)) << lastText_ << Dump();
  }

  // Starts the program and, once it asks for the first name, grabs the window and finds the
  // client area's top left corner in it.
  void StartAtThePrompt(Picture& shown, int& left, int& top) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
    const std::optional<Picture> grabbed = GrabWindow();
    ASSERT_TRUE(grabbed);
    const std::optional<std::pair<int, int>> origin = ClientOrigin(*grabbed);
    ASSERT_TRUE(origin);
    shown = *grabbed;
    std::tie(left, top) = *origin;
  }
};

TEST_F(WindowRunTestWithNames, TaroAndHanakoSeeTheirFortuneInTheWindowInItsColours) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(window_.title, "Tavorix4");
  EXPECT_EQ(window_.instance, "Q7R2CLASS");
  // At the top left of the screen (a frame the window draws itself may reach past it).
  EXPECT_LE(window_.x, 0);
  EXPECT_LE(window_.y, 0);
  EXPECT_GT(window_.x, -32);
  // The icon in the sizes a desktop uses, as drawn for each size (the larger ones follow the
  // first frame).
  const std::vector<int> allSizes{16, 22, 24, 32, 48, 64, 128, 256};
  std::vector<Picture> icons;
  std::vector<int> sizes;
  WaitUntil(
      [&] {
        icons = display_.WindowIcons(window_.id);
        sizes.clear();
        for (const Picture& icon : icons) sizes.push_back(icon.width);
        return sizes == allSizes;
      },
      5s);
  EXPECT_EQ(sizes, allSizes);
  const std::optional<Picture> small =
      ReadPngFile(std::filesystem::path(TAVORIX4_SOURCE_DIR) / "data/icons/MainIcon-16.png");
  ASSERT_TRUE(small);
  ASSERT_FALSE(icons.empty());
  EXPECT_EQ(icons[0].pixels, small->pixels);

  ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
  // The client area is exactly the grid: its empty first row is black from edge to edge, and so
  // is its last column from top to bottom.
  const std::optional<Picture> shown = GrabWindow();
  ASSERT_TRUE(shown);
  const std::optional<std::pair<int, int>> origin = ClientOrigin(*shown);
  ASSERT_TRUE(origin);
  const auto [left, top] = *origin;
  EXPECT_EQ(RunRight(*shown, left, top, kBlack), kGridWidth);
  EXPECT_EQ(RunDown(*shown, left + kGridWidth - 1, top, kBlack), kGridHeight);

  ASSERT_NO_FATAL_FAILURE(TypeLine("たろう"));
  // The pointer crosses the grid while a name is typed: what the toolkit works out for its
  // motion must leave the computation's arithmetic alone.
  ASSERT_TRUE(display_.MovePointer(window_.x + 100, window_.y + 100));
  ASSERT_TRUE(display_.MovePointer(window_.x + 300, window_.y + 200));
  ASSERT_NO_FATAL_FAILURE(TypeLine("はなこ"));
  ASSERT_TRUE(WaitForText(kFinalPrompt)) << lastText_ << Dump();
  EXPECT_EQ(lastText_, kTaroHanakoScreen);

  // The picture copy: the whole grid in full colour.
  const std::optional<Picture> picture = PictureCopy();
  ASSERT_TRUE(picture) << Dump();
  EXPECT_EQ(picture->width, kGridWidth);
  EXPECT_EQ(picture->height, kGridHeight);
  // Row 1: white glyphs on black. Row 5, columns 5 to 19: "現在計算中....." in colour 10, red
  // cells with black glyphs. Row 14: "４２％" in colour 11, magenta cells.
  const auto prompt = CellColours(*picture, 0, 0, 1, 0, 30);
  EXPECT_EQ(MostOf(prompt), kBlack);
  EXPECT_GT(prompt.count(kWhite), 0u);
  const auto band = CellColours(*picture, 0, 0, 5, 5, 15);
  EXPECT_EQ(MostOf(band), kRed);
  EXPECT_GT(band.count(kBlack), 0u);
  EXPECT_EQ(band.count(kWhite), 0u);
  EXPECT_EQ(MostOf(CellColours(*picture, 0, 0, 5, 3, 2)), kBlack);
  EXPECT_EQ(MostOf(CellColours(*picture, 0, 0, 14, 28, 6)), kMagenta);
  // The picture is offered as BMP too.
  const std::optional<std::string> targets = display_.Clipboard("TARGETS");
  ASSERT_TRUE(targets);
  EXPECT_NE(targets->find("image/png"), std::string::npos) << *targets;
  EXPECT_NE(targets->find("image/bmp"), std::string::npos) << *targets;
  const std::optional<std::string> bmp = display_.Clipboard("image/bmp");
  ASSERT_TRUE(bmp);
  ASSERT_GT(bmp->size(), 26u);
  EXPECT_EQ(bmp->substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>((*bmp)[18]) | static_cast<unsigned char>((*bmp)[19]) << 8,
            kGridWidth);

  // The window shows the same colours at the cell centres.
  const std::optional<Picture> result = GrabWindow();
  ASSERT_TRUE(result);
  EXPECT_EQ(MostOf(CellColours(*result, left, top, 5, 5, 15)), kRed);
  EXPECT_EQ(MostOf(CellColours(*result, left, top, 14, 28, 6)), kMagenta);

  ASSERT_TRUE(display_.Key({"space"}));
  EXPECT_EQ(ExitStatus(), 0) << Dump();
}

TEST_F(WindowRunTestWithNames, ScrollBarsShowWhenTheWindowIsSmallerThanTheGridAndMoveTheView) {
  ASSERT_NO_FATAL_FAILURE(RunToTheFinalWait());
  const std::optional<Picture> full = GrabWindow();
  ASSERT_TRUE(full);
  const std::optional<std::pair<int, int>> origin = ClientOrigin(*full);
  ASSERT_TRUE(origin);
  const auto [left, top] = *origin;
  const WindowInfo fullSize = window_;

  // Less than a row lower: the view is cut, no scroll bar comes.
  ASSERT_TRUE(display_.Resize(window_.id, fullSize.width, fullSize.height - kCellHeight / 2));
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    return now && RunRight(*now, left, top, kBlack) == kGridWidth &&
           RunDown(*now, left + kGridWidth - 1, top, kBlack) == kGridHeight - kCellHeight / 2;
  }));

  // Five rows lower and three columns narrower: both scroll bars, each taking room from the
  // client area beside it.
  ASSERT_TRUE(display_.Resize(window_.id, fullSize.width - 3 * kCellWidth,
                              fullSize.height - 5 * kCellHeight));
  int clientWidth = 0, clientHeight = 0;
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    if (!now) return false;
    clientWidth = RunRight(*now, left, top, kBlack);
    clientHeight = RunDown(*now, left + clientWidth - 1, top, kBlack);
    return clientWidth < kGridWidth - 3 * kCellWidth &&
           clientHeight < kGridHeight - 5 * kCellHeight;
  })) << clientWidth
      << "x" << clientHeight;
  const std::optional<Picture> small = GrabWindow();
  ASSERT_TRUE(small);
  // Beside the client area the vertical bar: its trough and its thumb, two colours at least.
  std::map<std::uint32_t, int> bar;
  for (int y = top; y < top + clientHeight; ++y) ++bar[small->At(left + clientWidth + 4, y)];
  EXPECT_GE(bar.size(), 2u);
  EXPECT_EQ(bar.count(kBlack), 0u);

  // The wheel scrolls three rows: the row shown at the top is the grid's row 3.
  const int middleX = window_.x + left + clientWidth / 2;
  const int middleY = window_.y + top + clientHeight / 2;
  ASSERT_TRUE(display_.Click(middleX, middleY, 5));
  std::optional<Picture> scrolled;
  ASSERT_TRUE(WaitUntil([&] {
    scrolled = GrabWindow();
    return scrolled && scrolled->Crop(left, top, clientWidth, kCellHeight).pixels ==
                           full->Crop(left, top + 3 * kCellHeight, clientWidth, kCellHeight).pixels;
  }));
  // Up again.
  ASSERT_TRUE(display_.Click(middleX + 1, middleY, 4));
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    return now && now->Crop(left, top, clientWidth, kCellHeight).pixels ==
                      full->Crop(left, top, clientWidth, kCellHeight).pixels;
  }));

  // The thumb dragged to the end of its trough: once it is let go, the view shows the grid from
  // the row that brings its last row fully into view.
  const int barX = window_.x + left + clientWidth + 5;
  ASSERT_EQ(display_
                .Run({"xdotool", "mousemove", "--sync", std::to_string(barX),
                      std::to_string(window_.y + top + 8), "mousedown", "1", "mousemove", "--sync",
                      std::to_string(barX), std::to_string(window_.y + top + clientHeight - 2),
                      "mouseup", "1"},
                     10s)
                .status,
            0);
  const int visibleRows = clientHeight / kCellHeight;
  const int lastOrigin = 24 - visibleRows;
  EXPECT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    return now && now->Crop(left, top, clientWidth, visibleRows * kCellHeight).pixels ==
                      full->Crop(left, top + lastOrigin * kCellHeight, clientWidth,
                                 visibleRows * kCellHeight)
                          .pixels;
  })) << Dump();

  // Two columns narrower: the horizontal bar alone. Then the full width and one row lower: no bar
  // at all, whatever bar was shown before.
  ASSERT_TRUE(display_.Resize(window_.id, fullSize.width - 2 * kCellWidth, fullSize.height));
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    return now && RunRight(*now, left, top, kBlack) == kGridWidth - 2 * kCellWidth &&
           RunDown(*now, left + kGridWidth - 2 * kCellWidth - 1, top, kBlack) < kGridHeight;
  }));
  ASSERT_TRUE(display_.Resize(window_.id, fullSize.width, fullSize.height - kCellHeight));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::optional<Picture> now = GrabWindow();
        if (!now) return false;
        clientWidth = RunRight(*now, left, top, kBlack);
        clientHeight = RunDown(*now, left + clientWidth - 1, top, kBlack);
        return clientWidth == kGridWidth && clientHeight == kGridHeight - kCellHeight;
      },
      5s))
      << clientWidth << "x" << clientHeight;

  // Back to the full size: the bars go, the whole grid shows again.
  ASSERT_TRUE(display_.Resize(window_.id, fullSize.width, fullSize.height));
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    return now && now->width == full->width && now->height == full->height &&
           now->pixels == full->pixels;
  }));
}

// Under a window manager the window is maximised and restored from its title bar (a double
// click): restored, it has the size that shows the whole grid again, with no scroll bars.
TEST_F(WindowRunTestWithNames, MaximisedAndRestoredUnderAWindowManagerItShowsTheWholeGridAgain) {
  if (FindProgram("openbox").empty()) {
    GTEST_SKIP() << "openbox is missing (scripts/deps.sh desktop-test)";
  }
  // Its settings bind no keys: the program's own keys (Alt+Space for the copy) reach it.
  const std::filesystem::path settings = display_.Directory() / "openbox.xml";
  std::ofstream(settings) << "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n";
  const std::unique_ptr<ChildProcess> manager =
      display_.Start({"openbox", "--sm-disable", "--config-file", settings.string()},
                     {"HOME=" + display_.Directory().string()});
  const auto managed = [&] {
    return display_.Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") !=
           std::string::npos;
  };
  ASSERT_TRUE(WaitUntil(managed, 10s)) << manager->Output();
  Picture shown;
  int left = 0, top = 0;
  ASSERT_NO_FATAL_FAILURE(StartAtThePrompt(shown, left, top));
  const auto wholeGrid = [](const Picture& picture, int x, int y) {
    return RunRight(picture, x, y, kBlack) == kGridWidth &&
           RunDown(picture, x + kGridWidth - 1, y, kBlack) == kGridHeight;
  };
  ASSERT_TRUE(wholeGrid(shown, left, top));
  const auto maximised = [&] {
    return display_.Run({"xprop", "-id", std::to_string(window_.id), "_NET_WM_STATE"})
               .output.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  };
  const int titleX = window_.x + window_.width / 2;
  const int titleY = window_.y + top / 2;
  ASSERT_TRUE(display_.Click(titleX, titleY, 1, 2));
  ASSERT_TRUE(WaitUntil(maximised, 10s));
  // Maximised, the window draws no border: the grid begins at its left edge.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::optional<Picture> now = GrabWindow();
        const std::optional<std::pair<int, int>> origin = now ? ClientOrigin(*now) : std::nullopt;
        return origin && origin->first == 0;
      },
      10s));
  // The window may have moved. The next double click comes after the toolkit's double-click
  // time (400 ms), so that it is not taken for the third and fourth clicks of the first.
  const std::optional<WindowInfo> large = display_.Inspect(window_.id);
  ASSERT_TRUE(large);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(display_.Click(large->x + large->width / 2 + 1, large->y + top / 2, 1, 2));
  ASSERT_TRUE(WaitUntil([&] { return !maximised(); }, 10s));
  int width = 0, height = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::optional<Picture> now = GrabWindow();
        const std::optional<std::pair<int, int>> origin = now ? ClientOrigin(*now) : std::nullopt;
        if (!origin) return false;
        width = RunRight(*now, origin->first, origin->second, kBlack);
        height = RunDown(*now, origin->first + width - 1, origin->second, kBlack);
        return wholeGrid(*now, origin->first, origin->second);
      },
      5s))
      << width << "x" << height << Dump();
}

TEST_F(WindowRunTestWithNames, TheCloseBoxEndsTheProgramWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
  ASSERT_TRUE(display_.Close(window_.id));
  EXPECT_EQ(ExitStatus(), 0) << Dump();
}

// The window draws its own close button at the right end of its title bar: a click on it is the
// user closing the window.
TEST_F(WindowRunTestWithNames, TheTitleBarsCloseButtonEndsTheProgramWithStatusZero) {
  Picture shown;
  int left = 0, top = 0;
  ASSERT_NO_FATAL_FAILURE(StartAtThePrompt(shown, left, top));
  int right = left;
  while (right < shown.width && shown.At(right, top) == 0) ++right;
  ASSERT_TRUE(display_.Click(window_.x + right - 20, window_.y + top / 2, 1));
  EXPECT_EQ(ExitStatus(), 0) << Dump();
}

TEST_F(WindowRunTestWithNames, CtrlCAtTheFinalWaitIsTheBreakWhosePauseADoubleClickEnds) {
  ASSERT_NO_FATAL_FAILURE(RunToTheFinalWait());
  ASSERT_TRUE(display_.Key({"ctrl+c"}));
  ASSERT_TRUE(WaitForText("任意のキーを押してください")) << lastText_ << Dump();
  EXPECT_NE(lastText_.find("中断しました Tavorix4.tvx[74行]"), std::string::npos) << lastText_;
  // (The pointer moves for each click: a move to where it is already would wait for nothing.)
  const int x = window_.x + window_.width / 2, y = window_.y + window_.height / 2;
  ASSERT_TRUE(display_.Click(x, y, 1, 1));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program_->Running()) << "a single click ended the pause";
  ASSERT_TRUE(display_.Click(x + 1, y, 1, 2));
  EXPECT_EQ(ExitStatus(), 0) << Dump();
}

// The system menu opens with F10, from the button at the left of the title bar and with a right
// click on the grid, as with Alt+Space: drawn (not a black hole in the screen), gone again with
// Escape, and the menu itself, whose copy item copies.
TEST_F(WindowRunTestWithNames, TheSystemMenuOpensFromTheKeyboardTheTitleBarAndTheGrid) {
  Picture shown;
  int left = 0, top = 0;
  ASSERT_NO_FATAL_FAILURE(StartAtThePrompt(shown, left, top));
  const pid_t pid = program_->Pid();
  const WindowId main = window_.id;
  const auto menu = [&](std::chrono::milliseconds limit) {
    return display_.WaitForWindow(
        [&](const WindowInfo& w) {
          return w.pid == pid && w.id != main && w.mapped && w.width > 50 && w.x >= 0;
        },
        limit);
  };
  const std::vector<std::pair<std::string, std::function<bool()>>> openers{
      {"F10", [&] { return display_.Key({"F10"}); }},
      {"the title bar's button",
       [&] { return display_.Click(window_.x + left + 16, window_.y + top / 2, 1); }},
      {"a right click on the grid",
       [&] { return display_.Click(window_.x + left + 300, window_.y + top + 150, 3); }},
  };
  for (const auto& [name, open] : openers) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(display_.Focus(main));
    ASSERT_TRUE(open());
    const std::optional<WindowInfo> opened = menu(10s);
    ASSERT_TRUE(opened) << Dump();
    // Its items are drawn: most of the menu is its light background, not the grid's black.
    std::optional<Picture> drawn;
    EXPECT_TRUE(WaitUntil(
        [&] {
          drawn = display_.Grab(opened->id);
          if (!drawn) return false;
          std::map<std::uint32_t, int> seen;
          for (std::uint32_t pixel : drawn->pixels) ++seen[pixel];
          return MostOf(seen) != kBlack;
        },
        5s));
    ASSERT_TRUE(display_.Key({"Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return !menu(0ms); }, 5s));
  }
  // Opened once more from the title bar, the copy item copies the screen.
  ASSERT_TRUE(MarkClipboard());
  ASSERT_TRUE(display_.Focus(main));
  ASSERT_TRUE(display_.Click(window_.x + left + 17, window_.y + top / 2, 1));
  ASSERT_TRUE(menu(10s));
  ASSERT_TRUE(display_.Key({"y", "t"}, 50ms));
  const std::optional<std::string> copied = CopiedText();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->rfind(kPrompt, 0), 0u) << *copied;
}

// Keys typed straight after F10 or Alt+Space, before the menu is on the screen, are the menu's:
// the copy is made and nothing of them reaches the name.
TEST_F(WindowRunTestWithNames, KeysTypedAtOnceAfterTheMenuKeyChooseInTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
  ASSERT_TRUE(display_.Type("ab"));
  ASSERT_TRUE(WaitForText(kPrompt + " ab")) << lastText_ << Dump();
  for (const char* opener : {"F10", "alt+space"}) {
    SCOPED_TRACE(opener);
    ASSERT_TRUE(MarkClipboard());
    ASSERT_TRUE(display_.Key({opener, "y", "t"}, 0ms));
    const std::optional<std::string> copied = CopiedText();
    ASSERT_TRUE(copied) << Dump();
    EXPECT_EQ(copied->substr(0, copied->find('\n')), kPrompt + " ab");
  }
  ASSERT_TRUE(display_.Type("c"));
  EXPECT_TRUE(WaitForText(kPrompt + " abc\n")) << lastText_ << Dump();
}

class FaultProgramTest : public WindowRunTest {
 protected:
  // The help viewer's window, once the program has one beside its main window.
  std::optional<WindowInfo> WaitForHelpViewer(const std::string& title) {
    const pid_t pid = program_->Pid();
    return display_.WaitForWindow(
        [&](const WindowInfo& w) { return w.pid == pid && w.title == title; }, 15s);
  }
};

const std::string kTopic5 = "関数の呼び出しが正しくありません";

TEST_F(FaultProgramTest, F1InTheErrorPauseShowsTheErrorsHelpTopicInAWindowOfItsOwn) {
  RegisterComponents(TAVORIX4_BUILD_DIR);
  ASSERT_NO_FATAL_FAILURE(Start({TAVORIX4_FAULT_PROGRAM}));
  ASSERT_TRUE(WaitForText("任意のキーを押してください")) << lastText_ << Dump();
  EXPECT_NE(lastText_.find(":エラー[5]"), std::string::npos) << lastText_;
  ASSERT_TRUE(display_.Key({"F1"}));
  ASSERT_TRUE(WaitForHelpViewer(kTopic5)) << Dump();
  // F1 once more brings the viewer to the front, with the focus, before F1 is let go: the key
  // is not held down for ever after.
  ASSERT_TRUE(display_.Focus(window_.id));
  ASSERT_TRUE(display_.Key({"F1"}));
  std::this_thread::sleep_for(300ms);
  // The pause goes on until a key in the main window.
  EXPECT_TRUE(program_->Running());
  ASSERT_TRUE(display_.Focus(window_.id));
  ASSERT_TRUE(display_.Key({"Return"}));
  EXPECT_EQ(ExitStatus(), 1) << Dump();
}

TEST_F(FaultProgramTest, TheHelpViewerSaysWhyWhenTheHelpFileIsMissing) {
  RegisterComponents(display_.Directory().string());
  ASSERT_NO_FATAL_FAILURE(Start({TAVORIX4_FAULT_PROGRAM}));
  ASSERT_TRUE(WaitForText("任意のキーを押してください")) << lastText_ << Dump();
  ASSERT_TRUE(display_.Key({"F1"}));
  const std::optional<WindowInfo> viewer = WaitForHelpViewer("ヘルプ");
  ASSERT_TRUE(viewer) << Dump();
  // What the viewer says, copied out of it.
  ASSERT_TRUE(MarkClipboard());
  ASSERT_TRUE(display_.Focus(viewer->id));
  ASSERT_TRUE(display_.Key({"ctrl+a", "ctrl+c"}, 50ms));
  const std::optional<std::string> said = CopiedText();
  ASSERT_TRUE(said) << Dump();
  EXPECT_NE(said->find("ヘルプ ファイル " + (display_.Directory() / "Q7R2REF.HLP").string() +
                       " が見つかりません。"),
            std::string::npos)
      << *said;
}

TEST_F(FaultProgramTest, TheMessageBoxsHelpButtonOpensTheHelpWhileTheBoxStays) {
  RegisterComponents(TAVORIX4_BUILD_DIR);
  ASSERT_NO_FATAL_FAILURE(Start({TAVORIX4_FAULT_PROGRAM, "box"}));
  const pid_t pid = program_->Pid();
  const std::optional<WindowInfo> box = display_.WaitForWindow(
      [&](const WindowInfo& w) { return w.pid == pid && w.title == "window_fault_program.EXE"; },
      15s);
  ASSERT_TRUE(box) << Dump();
  ASSERT_TRUE(display_.Focus(box->id));
  ASSERT_TRUE(display_.Key({"alt+h"}));
  ASSERT_TRUE(WaitForHelpViewer(kTopic5)) << Dump();
  const std::optional<WindowInfo> still = display_.Inspect(box->id);
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->mapped);
  // OK is the default button.
  ASSERT_TRUE(display_.Focus(box->id));
  ASSERT_TRUE(display_.Key({"Return"}));
  EXPECT_EQ(ExitStatus(), 1) << Dump();
}

TEST_F(WindowRunTest, JapaneseIsComposedAtTheCaretThroughTheInputMethodThenTyped) {
  if (!JapaneseInputUser::Available()) {
    GTEST_SKIP() << "uim, uim-anthy or nss_wrapper is missing (scripts/deps.sh desktop-test)";
  }
  JapaneseInputUser user;
  ASSERT_NO_FATAL_FAILURE(Start({}, user.Environment()));
  ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
  const std::optional<Picture> before = GrabWindow();
  ASSERT_TRUE(before);
  const std::optional<std::pair<int, int>> origin = ClientOrigin(*before);
  ASSERT_TRUE(origin);
  const auto [left, top] = *origin;
  // The prompt ends at column 32 of row 1: there the composition is drawn, underlined, before
  // anything reaches the program.
  ASSERT_TRUE(display_.Focus(window_.id));
  ASSERT_TRUE(display_.Type("tarou"));
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<Picture> now = GrabWindow();
    if (!now) return false;
    const int underline = top + 2 * kCellHeight - 1;
    return RunRight(*now, left + 32 * kCellWidth, underline, kWhite) >= 6 * kCellWidth &&
           CellColours(*now, left, top, 1, 32, 6).count(kWhite) > 0;
  })) << Dump();
  // Converted twice, the candidates show in the input method's window, which opens just under
  // the composition's start; the second candidate, たろう, is chosen.
  ASSERT_TRUE(display_.Key({"space", "space"}, 100ms));
  const pid_t pid = program_->Pid();
  const WindowId main = window_.id;
  const std::optional<WindowInfo> candidates = display_.WaitForWindow(
      [&](const WindowInfo& w) { return w.pid == pid && w.id != main && w.x >= 0; }, 10s);
  ASSERT_TRUE(candidates) << Dump();
  EXPECT_NEAR(candidates->x, window_.x + left + 32 * kCellWidth, kCellWidth);
  EXPECT_NEAR(candidates->y, window_.y + top + 2 * kCellHeight, kCellHeight);
  ASSERT_TRUE(display_.Key({"Return"}));
  ASSERT_TRUE(WaitForText(kPrompt + " たろう")) << lastText_ << Dump();
}

// Fcitx (as IBus) keeps the conversion window's place on the screen: after the window has moved,
// the candidates still open at the caret, not where the window was.
TEST_F(WindowRunTest, AfterTheWindowMovesFcitxOpensItsCandidatesAtTheCaret) {
  if (!JapaneseInputUser::Available() || FindProgram("fcitx5").empty() ||
      FindProgram("dbus-daemon").empty()) {
    GTEST_SKIP() << "fcitx5 or its Anthy or GTK 3 module is missing (scripts/deps.sh desktop-test)";
  }
  JapaneseInputUser user;
  // Its settings: Anthy next to the keyboard, which Ctrl+Space switches to.
  const std::filesystem::path settings = user.Home() / ".config" / "fcitx5";
  std::filesystem::create_directories(settings);
  std::ofstream(settings / "profile")
      << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=anthy\n\n"
         "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
         "[Groups/0/Items/1]\nName=anthy\nLayout=\n\n[GroupOrder]\n0=Default\n";
  std::vector<std::string> environment = user.Environment();
  environment.push_back("XDG_CONFIG_HOME=" + (user.Home() / ".config").string());
  const std::unique_ptr<ChildProcess> bus = display_.Start(
      {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, environment);
  ASSERT_TRUE(WaitUntil([&] { return bus->Output().find("unix:") != std::string::npos; }, 10s));
  std::string address = bus->Output();
  address = address.substr(address.find("unix:"));
  address = address.substr(0, address.find('\n'));
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  const std::unique_ptr<ChildProcess> method =
      display_.Start({"fcitx5", "--disable=wayland"}, environment);
  ASSERT_TRUE(
      WaitUntil([&] { return method->Output().find("Loaded addon") != std::string::npos; }, 10s))
      << method->Output();
  environment.push_back("GTK_IM_MODULE=fcitx");
  ASSERT_NO_FATAL_FAILURE(Start({}, environment));
  ASSERT_TRUE(WaitForText(kPrompt)) << lastText_ << Dump();
  const std::optional<Picture> shown = GrabWindow();
  ASSERT_TRUE(shown);
  const std::optional<std::pair<int, int>> origin = ClientOrigin(*shown);
  ASSERT_TRUE(origin);
  const auto [left, top] = *origin;
  ASSERT_TRUE(display_.Move(window_.id, 200, 150));
  std::optional<WindowInfo> moved;
  ASSERT_TRUE(WaitUntil([&] {
    moved = display_.Inspect(window_.id);
    return moved && moved->x == 200 && moved->y == 150;
  }));
  ASSERT_TRUE(display_.Focus(window_.id));
  ASSERT_TRUE(display_.Key({"ctrl+space"}));
  ASSERT_TRUE(display_.Type("tarou", 60ms));
  ASSERT_TRUE(display_.Key({"space", "space"}, 200ms));
  const std::optional<WindowInfo> candidates = display_.WaitForWindow(
      [&](const WindowInfo& w) { return w.title == "Fcitx5 Input Window"; }, 10s);
  ASSERT_TRUE(candidates) << method->Output() << Dump();
  // The composition starts after the prompt, at column 32 of row 1; its window opens under it.
  EXPECT_NEAR(candidates->x, moved->x + left + 32 * kCellWidth, kCellWidth);
  EXPECT_NEAR(candidates->y, moved->y + top + 2 * kCellHeight, kCellHeight);
  ASSERT_TRUE(display_.Key({"Return"}));
  EXPECT_TRUE(WaitForText("ろう")) << lastText_ << Dump();
}

TEST_F(WindowRunTest, ADisplayThatCannotBeOpenedIsToldInOneLineAndTheProgramRunsWithoutIt) {
  struct Case {
    std::vector<std::string> environment;
    std::string line;
  };
  const Case cases[] = {
      {{"DISPLAY=:9999", "TAVORIX4_BACKEND="}, "cannot open the display :9999"},
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "TAVORIX4_BACKEND=window"},
       "no display is set (DISPLAY, WAYLAND_DISPLAY)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> environment = c.environment;
    environment.push_back("XDG_CONFIG_HOME=" + configDirectory_);
    environment.push_back("LSAN_OPTIONS=suppressions=" TAVORIX4_TOOLKIT_LEAKS
                          ":print_suppressions=0");
    const CommandResult run = display_.Run({TAVORIX4_EXECUTABLE}, 20s, environment);
    EXPECT_FALSE(run.timedOut) << c.line;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Tavorix4: " + c.line + "; running without a window\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("cannot open", run.output.find("cannot open") + 1), std::string::npos)
        << run.output;
    // Headless without input: the user leaves at the first prompt.
    EXPECT_NE(run.output.find(kPrompt), std::string::npos) << run.output;
  }
}

TEST_F(WindowRunTest, StandardInputFromAFileRunsHeadlessEvenWithADisplay) {
  const std::filesystem::path names = display_.Directory() / "names";
  std::ofstream(names) << "たろう\nはなこ\nx";
  program_ = display_.Start(
      {TAVORIX4_EXECUTABLE},
      {"TAVORIX4_BACKEND=", "XDG_CONFIG_HOME=" + configDirectory_, "LANG=C.UTF-8"}, names);
  EXPECT_EQ(ExitStatus(), 0) << Dump();
  EXPECT_NE(program_->Output().find("お二人の恋愛成功率は　４２％　です。"), std::string::npos)
      << Dump();
  const pid_t pid = program_->Pid();
  for (const WindowInfo& window : display_.Windows()) EXPECT_NE(window.pid, pid);
}

}  // namespace
}  // namespace tavorix::test
