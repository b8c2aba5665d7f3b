/*
 * Runs a desktop program on a virtual X display and works it from outside, with keys going in and
 * clipboard copies, window grabs and an exit status coming out. SetUp makes the configuration
 * directory that RegisterComponents writes to and Start passes on, so settings go in between the
 * two. Start leaves the child in program_ and its window in window_, which the menu, grab and exit
 * helpers rely on. A text copy first puts a mark on the clipboard, then chooses from the system
 * menu, then polls until the mark is replaced.
 */
#include "tests/window/WindowRun.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace tavorix::test {

using namespace std::chrono_literals;

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// limit. A slow condition can overrun the limit, as the time is looked at only between calls.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

void WindowRunTest::SetUp() {
  if (!VirtualDisplay::Available()) {
    GTEST_SKIP() << "Xvfb, xdotool or xclip is missing (scripts/deps.sh desktop-test)";
  }
  ASSERT_TRUE(display_.Started()) << display_.Failure();
  configDirectory_ = (display_.Directory() / "config").string();
  std::filesystem::create_directories(configDirectory_);
}

void WindowRunTest::RegisterComponents(const std::string& directory) {
  std::filesystem::create_directories(std::filesystem::path(configDirectory_) / "tavorix4");
  // Opening the stream truncates, so a second call replaces the first registration. A directory of
  // /opt/q is written as Qvesta=/opt/q/.
  std::ofstream(std::filesystem::path(configDirectory_) / "tavorix4" / "settings")
      << "[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]\nQvesta=" << directory << "/\n";
}

void WindowRunTest::Start(std::vector<std::string> argv, std::vector<std::string> extra) {
  if (argv.empty()) argv = {TAVORIX4_EXECUTABLE};
  // The program chooses its backend by itself; the toolkit's leaks at the end are not its own.
  std::vector<std::string> environment{
      "TAVORIX4_BACKEND=", "XDG_CONFIG_HOME=" + configDirectory_,
      "XDG_CONFIG_DIRS=" + configDirectory_ + "/system", "LANG=C.UTF-8",
      "LSAN_OPTIONS=suppressions=" TAVORIX4_TOOLKIT_LEAKS ":print_suppressions=0"};
  environment.insert(environment.end(), extra.begin(), extra.end());
  program_ = display_.Start(argv, environment);
  ASSERT_TRUE(program_->Started());
  const pid_t pid = program_->Pid();
  // Matching the process id as well as the class keeps another program's window from being taken.
  const std::optional<WindowInfo> window = display_.WaitForWindow(
      [&](const WindowInfo& w) { return w.pid == pid && w.className == "Q7R2CLASS"; }, 20s);
  ASSERT_TRUE(window) << Dump();
  window_ = *window;
  ASSERT_TRUE(display_.Focus(window_.id)) << Dump();
}

std::string WindowRunTest::Dump() const {
  return program_ ? "program's output:\n" + program_->Output() : "no program";
}

bool WindowRunTest::ChooseFromMenu(const std::vector<std::string>& keys) {
  if (!display_.Focus(window_.id) || !display_.Key({"alt+space"})) return false;
  // The menu takes the keys once it is on the screen: a popup window of the program's own.
  const pid_t pid = program_->Pid();
  // The main window has the same process id, so its id must be excluded or the wait would end
  // before the menu opens.
  const WindowId main = window_.id;
  if (!display_.WaitForWindow([&](const WindowInfo& w) { return w.pid == pid && w.id != main; },
                              10s)) {
    return false;
  }
  return display_.Key(keys, 50ms);
}

// Without the mark, text left by an earlier copy would pass for the new one. Success means the
// mark has been read back.
bool WindowRunTest::MarkClipboard() {
  const std::filesystem::path mark = display_.Directory() / "mark";
  std::ofstream(mark) << "-";
  marker_ = display_.Start({"xclip", "-quiet", "-selection", "clipboard", "-i", mark.string()});
  return WaitUntil([&] { return display_.Clipboard("UTF8_STRING", 1s) == "-"; }, 5s);
}

std::optional<std::string> WindowRunTest::ScreenText() {
  if (!MarkClipboard() || !ChooseFromMenu({"y", "t"})) return std::nullopt;
  return CopiedText();
}

std::optional<std::string> WindowRunTest::CopiedText() {
  std::optional<std::string> text;
  WaitUntil(
      [&] {
        text = display_.Clipboard("UTF8_STRING", 2s);
        // A screen holding exactly the mark's text would count as not copied.
        return text && *text != "-";
      },
      10s);
  if (!text || *text == "-") return std::nullopt;
  return text;
}

// Each poll makes a whole new copy through the menu; lastText_ keeps the latest that succeeded.
bool WindowRunTest::WaitForText(const std::string& part) {
  return WaitUntil([&] {
    const std::optional<std::string> text = ScreenText();
    if (text) lastText_ = *text;
    return text && text->find(part) != std::string::npos;
  });
}

std::optional<Picture> WindowRunTest::PictureCopy() {
  if (!ChooseFromMenu({"y", "m"})) return std::nullopt;
  std::optional<Picture> picture;
  WaitUntil(
      [&] {
        const std::optional<std::string> png = display_.Clipboard("image/png", 2s);
        if (png) picture = DecodePng(*png);
        return picture.has_value();
      },
      10s);
  return picture;
}

void WindowRunTest::TypeLine(const std::string& text) {
  ASSERT_TRUE(display_.Type(text));
  ASSERT_TRUE(display_.Key({"Return"}));
}

std::optional<Picture> WindowRunTest::GrabWindow() {
  const std::optional<WindowInfo> now = display_.Inspect(window_.id);
  if (!now) return std::nullopt;
  window_ = *now;
  return display_.Grab(window_.id);
}

std::optional<std::pair<int, int>> WindowRunTest::ClientOrigin(const Picture& window) {
  // The grid's first row is empty: the client area is the first black run across the middle.
  for (int y = 0; y < window.height; ++y) {
    if (window.At(window.width / 2, y) != 0) continue;
    // From the middle column it walks left to the run's edge: in a picture 660 wide, starting at x
    // 330 with pixel 9 the first that isn't black, x ends at 10.
    int x = window.width / 2;
    while (x > 0 && window.At(x - 1, y) == 0) --x;
    return std::make_pair(x, y);
  }
  return std::nullopt;
}

// A result of -1 means that no status came within the limit.
int WindowRunTest::ExitStatus(std::chrono::milliseconds limit) {
  return program_->Wait(limit).value_or(-1);
}

}  // namespace tavorix::test
