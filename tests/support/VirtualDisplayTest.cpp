// The virtual display used for real, with the X programs that come with the display tools and a
// GTK window of the tests' own: a server per test that goes away completely, bounded commands, a
// window found, typed into, grabbed, resized and closed, its icons read, the clipboard read, PNG
// files written and read, and Japanese typed through a real input method.
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include "tests/support/JapaneseInputUser.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace tavorix::test {
namespace {

using namespace std::chrono_literals;

#define SKIP_WITHOUT_DISPLAY_TOOLS()                   \
  if (!VirtualDisplay::Available())                    \
  GTEST_SKIP() << "Xvfb, xdotool or xclip is missing " \
                  "(scripts/deps.sh desktop-test)"

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::string CommandLine(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(VirtualDisplayTest, TwoServersAtOnceEachAnswerOnItsOwnNumberAndLeaveNothingBehind) {
  SKIP_WITHOUT_DISPLAY_TOOLS();
  std::vector<std::pair<std::string, pid_t>> ended;
  {
    VirtualDisplay first;
    VirtualDisplay second(VirtualDisplay::Screen{800, 600, 24});
    ASSERT_TRUE(first.Started()) << first.Failure();
    ASSERT_TRUE(second.Started()) << second.Failure();
    EXPECT_NE(first.Name(), second.Name());
    const CommandResult one = first.Run({"xdpyinfo"});
    const CommandResult two = second.Run({"xdpyinfo"});
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(two.status, 0) << two.output;
    EXPECT_NE(one.output.find("name of display:    " + first.Name()), std::string::npos);
    EXPECT_NE(one.output.find("dimensions:    1280x1024 pixels"), std::string::npos);
    EXPECT_NE(two.output.find("dimensions:    800x600 pixels"), std::string::npos);
    EXPECT_NE(CommandLine(first.ServerPid()).find("Xvfb"), std::string::npos);
    ended = {{first.Name(), first.ServerPid()}, {second.Name(), second.ServerPid()}};
  }
  for (const auto& [name, pid] : ended) {
    // The server is gone: its id names no server any more, and its display number is no longer
    // locked by it. Another test may already have started a server of its own on the freed number,
    // so a lock that is there must name someone else.
    EXPECT_EQ(CommandLine(pid).find("Xvfb"), std::string::npos) << name;
    std::ifstream lock("/tmp/.X" + name.substr(1) + "-lock");
    pid_t holder = 0;
    if (lock >> holder) {
      EXPECT_NE(holder, pid) << name;
    }
  }
}

TEST(VirtualDisplayTest, CommandsReportStatusAndOutputAndAreStoppedAtTheirLimit) {
  SKIP_WITHOUT_DISPLAY_TOOLS();
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Failure();

  const CommandResult written = display.Run(
      {"sh", "-c", "echo \"$DISPLAY $EXTRA\"; echo err >&2; exit 3"}, 10s, {"EXTRA=given"});
  EXPECT_FALSE(written.timedOut);
  EXPECT_EQ(written.status, 3);
  EXPECT_EQ(written.output, display.Name() + " given\nerr\n");

  const auto start = std::chrono::steady_clock::now();
  const CommandResult slow = display.Run({"sleep", "30"}, 300ms);
  EXPECT_TRUE(slow.timedOut);
  EXPECT_EQ(slow.status, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  EXPECT_EQ(display.Run({"no-such-program-here"}).status, -1);
  EXPECT_FALSE(display.Start({"no-such-program-here"})->Started());
}

TEST(VirtualDisplayTest, AWindowIsFoundTypedIntoGrabbedResizedAndClosed) {
  SKIP_WITHOUT_DISPLAY_TOOLS();
  if (FindProgram("xev").empty()) GTEST_SKIP() << "xev is missing (x11-utils)";
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Failure();
  const std::unique_ptr<ChildProcess> xev = display.Start({"xev", "-geometry", "200x100+10+20"});
  const std::optional<WindowInfo> window =
      display.WaitForWindow([](const WindowInfo& w) { return w.title == "Event Tester"; });
  ASSERT_TRUE(window) << xev->Output();
  EXPECT_EQ(window->x, 10 + window->border);
  EXPECT_EQ(window->y, 20 + window->border);
  EXPECT_EQ(window->width, 200);
  EXPECT_EQ(window->height, 100);

  ASSERT_TRUE(display.Focus(window->id));
  ASSERT_TRUE(display.Type("a"));
  ASSERT_TRUE(display.Key({"ctrl+c", "Return"}));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string seen = xev->Output();
    return seen.find("(keysym 0x61, a)") != std::string::npos &&
           seen.find("(keysym 0x63, c)") != std::string::npos &&
           seen.find("(keysym 0xff0d, Return)") != std::string::npos;
  })) << xev->Output();

  // xev's window is white with a black-bordered square at its top left.
  const std::optional<Picture> grabbed = display.Grab(window->id);
  ASSERT_TRUE(grabbed);
  ASSERT_EQ(grabbed->width, 200);
  ASSERT_EQ(grabbed->height, 100);
  EXPECT_EQ(grabbed->At(190, 90), 0xFFFFFFu);
  const std::optional<Picture> screen = display.Grab();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width, 1280);
  EXPECT_EQ(screen->Crop(window->x, window->y, 200, 100).pixels, grabbed->pixels);
  const std::filesystem::path file = display.Directory() / "window.png";
  ASSERT_TRUE(display.Screenshot(window->id, file));
  const std::optional<Picture> read = ReadPngFile(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixels, grabbed->pixels);

  ASSERT_TRUE(display.Resize(window->id, 150, 80));
  ASSERT_TRUE(display.Move(window->id, 30, 40));
  EXPECT_TRUE(WaitUntil([&] {
    const std::optional<WindowInfo> now = display.Inspect(window->id);
    return now && now->width == 150 && now->height == 80 && now->x == 30 + now->border &&
           now->y == 40 + now->border;
  }));

  ASSERT_TRUE(display.Close(window->id));
  EXPECT_EQ(xev->Wait(5s), 0) << xev->Output();
  EXPECT_NE(xev->Output().find("WM_DELETE_WINDOW"), std::string::npos);
}

TEST(VirtualDisplayTest, TheClipboardIsReadInTheTargetAskedAndOnlyWhileSomebodyOffersIt) {
  SKIP_WITHOUT_DISPLAY_TOOLS();
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Failure();
  EXPECT_EQ(display.Clipboard(), std::nullopt);

  const std::filesystem::path text = display.Directory() / "text";
  std::ofstream(text) << "たろう\r\nはなこ";
  // Offers the text for two requests in the foreground, then ends.
  const std::unique_ptr<ChildProcess> owner = display.Start(
      {"xclip", "-quiet", "-loops", "2", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, {},
      text);
  std::optional<std::string> got;
  // xclip's first answer may be "not available" until it owns the clipboard.
  EXPECT_TRUE(WaitUntil([&] { return (got = display.Clipboard()).has_value(); }));
  EXPECT_EQ(got, "たろう\r\nはなこ");
  EXPECT_EQ(display.Clipboard(), "たろう\r\nはなこ");
  EXPECT_EQ(owner->Wait(5s), 0) << owner->Output();
  EXPECT_EQ(display.Clipboard(), std::nullopt);
}

std::filesystem::path IconFile(int size) {
  return std::filesystem::path(TAVORIX4_SOURCE_DIR) / "data/icons" /
         ("MainIcon-" + std::to_string(size) + ".png");
}

#ifdef TAVORIX4_PROBE_WINDOW
#define SKIP_WITHOUT_PROBE_WINDOW() SKIP_WITHOUT_DISPLAY_TOOLS()
#else
#define SKIP_WITHOUT_PROBE_WINDOW() GTEST_SKIP() << "built without GTK 3"
#define TAVORIX4_PROBE_WINDOW ""
#endif

TEST(VirtualDisplayTest, AWindowsIconsAreReadAsTheyWereGiven) {
  SKIP_WITHOUT_PROBE_WINDOW();
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Failure();
  const std::unique_ptr<ChildProcess> probe =
      display.Start({TAVORIX4_PROBE_WINDOW, IconFile(16).string(), IconFile(32).string()});
  const std::optional<WindowInfo> window =
      display.WaitForWindow([&](const WindowInfo& w) { return w.pid == probe->Pid(); });
  ASSERT_TRUE(window) << probe->Output();
  EXPECT_EQ(window->title, "ProbeWindow");
  const std::vector<Picture> icons = display.WindowIcons(window->id);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].pixels, ReadPngFile(IconFile(16))->pixels);
  EXPECT_EQ(icons[1].width, 32);
  EXPECT_EQ(icons[1].pixels, ReadPngFile(IconFile(32))->pixels);
}

TEST(JapaneseInputUserTest, TypedRomajiIsComposedVisiblyThenCommittedAsHiragana) {
  SKIP_WITHOUT_PROBE_WINDOW();
  if (!JapaneseInputUser::Available()) {
    GTEST_SKIP() << "uim, uim-anthy or nss_wrapper is missing (scripts/deps.sh desktop-test)";
  }
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Failure();
  JapaneseInputUser user;
  const std::unique_ptr<ChildProcess> probe =
      display.Start({TAVORIX4_PROBE_WINDOW}, user.Environment());
  const std::optional<WindowInfo> window =
      display.WaitForWindow([&](const WindowInfo& w) { return w.pid == probe->Pid(); });
  ASSERT_TRUE(window) << probe->Output();
  ASSERT_TRUE(display.Focus(window->id));
  ASSERT_TRUE(WaitUntil([&] { return probe->Output().find("focus\n") != std::string::npos; }));

  // Return commits the composition as it stands; the next Return is a key of its own.
  ASSERT_TRUE(display.Type("tarou"));
  ASSERT_TRUE(display.Key({"Return"}));
  ASSERT_TRUE(display.Key({"Return"}));
  ASSERT_TRUE(WaitUntil([&] { return probe->Output().find("key Return") != std::string::npos; }))
      << probe->Output();
  const std::string seen = probe->Output();
  const std::size_t composed = seen.find("preedit た\n");
  const std::size_t whole = seen.find("preedit たろう\n");
  const std::size_t committed = seen.find("commit たろう\n");
  EXPECT_NE(composed, std::string::npos) << seen;
  EXPECT_LT(composed, whole) << seen;
  EXPECT_LT(whole, committed) << seen;
  EXPECT_LT(committed, seen.find("key Return")) << seen;
  EXPECT_EQ(seen.find("commit t"), std::string::npos) << seen;
  // The input method kept what it learnt in the user's own home, not in the real one.
  EXPECT_TRUE(std::filesystem::exists(user.Home() / ".anthy")) << seen;
}

TEST(PngPictureTest, ReadsWhatItWritesAndWhatOtherEncodersWrite) {
  Picture picture;
  picture.width = 3;
  picture.height = 2;
  picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  std::string png = EncodePng(picture);
  const std::optional<Picture> back = DecodePng(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, picture.pixels);
  png[png.size() - 20] ^= 1;  // inside the compressed pixels: its check sum no longer fits
  EXPECT_EQ(DecodePng(png), std::nullopt);
  EXPECT_EQ(DecodePng("not a picture"), std::nullopt);

  // The program icon, written by librsvg with alpha and row filters.
  const std::optional<Picture> icon = ReadPngFile(IconFile(256));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 256);
  EXPECT_EQ(icon->height, 256);
  EXPECT_EQ(icon->At(0, 0), 0x000000u);        // a transparent corner, over black
  EXPECT_GT(icon->At(128, 150) >> 16, 0xC0u);  // the heart is red
  EXPECT_LT(icon->At(128, 150) >> 8 & 0xFF, 0x60u);
}

}  // namespace
}  // namespace tavorix::test
