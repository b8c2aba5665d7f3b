// The built program as a real desktop window: started on a virtual X display of the test's own
// with standard input /dev/null, as a desktop menu starts it, so that it chooses the window by
// itself; typed at with xdotool, its screen read with its own text copy (the system menu's copy
// items, then the clipboard) and its picture copy, its window grabbed. Every wait is bounded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/PngPicture.h"
#include "tests/support/VirtualDisplay.h"

namespace tavorix::test {

// The grid's cell in the window, and its size.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 17;
constexpr int kGridWidth = 80 * kCellWidth;
constexpr int kGridHeight = 24 * kCellHeight;

// Waits until `done` holds, looking every 50 ms; false when `limit` passed first.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(15));

class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override;

  // Starts `argv` (the program by default) on the display and waits for its window, which gets
  // the focus. `extra` is added to its environment.
  void Start(std::vector<std::string> argv = {}, std::vector<std::string> extra = {});
  // Registers a directory for the error texts and the help file in the program's settings.
  void RegisterComponents(const std::string& directory);

  // The screen's text as the text copy puts it on the clipboard (UTF-8, one line per row that
  // is not blank); nothing when the copy did not arrive.
  std::optional<std::string> ScreenText();
  // Puts a mark on the clipboard, so that an old copy is never taken for the new one.
  bool MarkClipboard();
  // The text that a copy put on the clipboard after the mark; nothing when none came.
  std::optional<std::string> CopiedText();
  // Waits until the screen's text holds `part`; the last text read is kept in `lastText_`.
  bool WaitForText(const std::string& part);
  // The grid as the picture copy gives it (PNG on the clipboard).
  std::optional<Picture> PictureCopy();
  // Opens the system menu from the keyboard and chooses with the mnemonics `keys`.
  bool ChooseFromMenu(const std::vector<std::string>& keys);

  void TypeLine(const std::string& text);
  // The window's pixels, and where its client area begins in them (the first black pixel of the
  // grid's empty first row).
  std::optional<Picture> GrabWindow();
  static std::optional<std::pair<int, int>> ClientOrigin(const Picture& window);
  // The exit status once the program has ended, -1 if it did not end within the limit.
  int ExitStatus(std::chrono::milliseconds limit = std::chrono::seconds(15));
  std::string Dump() const;

  VirtualDisplay display_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<ChildProcess> marker_;  // offers a mark on the clipboard until the copy comes
  WindowInfo window_;
  std::string lastText_;
  std::string configDirectory_;
};

}  // namespace tavorix::test
