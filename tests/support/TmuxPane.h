// A program running in a pane of its own tmux server (private socket, 80 × 24, UTF-8), for tests
// of the terminal backend: keys in, the screen and its colours out. Every wait is bounded. The
// server is a child of the test (tests/support/ChildProcess.h): it is stopped when the pane goes,
// and ends with the test's thread whatever ends it, taking the programs in its pane with it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DisplayColumns.h"

namespace tavorix::test {

// One cell of a captured screen: its text (empty for the right half of a wide character) and its
// colours as the terminal was told them ("" when default).
struct CapturedCell {
  std::string text;
  std::string glyph;  // "rgb(255,0,0)", "index(9)" or ""
  std::string fill;
};

class TmuxPane {
 public:
  static bool Available();

  // Starts `command` (run by sh) in a new 80 × 24 pane, with `environment` added to its own.
  TmuxPane(const std::string& command, const std::vector<std::string>& environment);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Whether the server came up and runs the pane; a test whose pane did not start ends there.
  bool Started() const { return started_; }
  // The process that the pane runs (its shell); 0 when there is none.
  int PaneProcess();

  // tmux key names (send-keys), or literal text.
  void SendKeys(const std::vector<std::string>& keys);
  void SendText(const std::string& text);
  void Resize(int width, int height);
  // The screen's rows as text.
  std::vector<std::string> Screen();
  // The rows that scrolled off the top of the pane, then the screen's.
  std::vector<std::string> History();
  // The screen's rows as cells, with their colours.
  std::vector<std::vector<CapturedCell>> Cells();
  platform::Point Cursor();
  bool CursorShown();
  std::string Buffer();
  // Waits until `done` holds for the screen; false when it did not within the time.
  bool WaitForScreen(const std::function<bool(const std::vector<std::string>&)>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The cell where `text` first shows on the screen; nothing when it does not.
  std::optional<platform::Point> Find(const std::string& text);
  // A click of the left or right button at a cell (counted from 0), as the terminal reports it
  // with SGR mouse reporting on.
  void Click(platform::Point cell, bool right = false);
  // Runs tmux with these arguments on this server; its standard output.
  std::string Tmux(const std::vector<std::string>& arguments);

 private:
  std::filesystem::path directory_;
  std::string socket_;
  std::unique_ptr<ChildProcess> server_;
  bool started_ = false;
};

// A program run in a pane by a shell that notes the terminal's modes (stty -g) before and after
// it, and its exit status. The shell prints "started" before and "finished" after, and stays, so
// that the pane shows what the program left behind. "%DIR%" in the command line and environment
// stands for a directory of the run's own.
class ProgramInPane {
 public:
  ProgramInPane(const std::string& commandLine, const std::vector<std::string>& environment);
  ~ProgramInPane();

  TmuxPane& Pane() { return *pane_; }
  bool Started() const { return pane_->Started(); }
  const std::filesystem::path& Directory() const { return directory_; }
  // The exit status once the program has ended; nullopt when it did not end in time.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The terminal's modes after the program are those before it.
  bool ModesRestored() const;
  // The process id of the running program whose command name is `name`; 0 when there is none.
  int ProgramProcess(const std::string& name);
  // Sends `signal` to `pid` when it is a process that the pane runs (never to anything else, and
  // never to a group); false when it is not one or the signal could not be sent.
  bool Signal(int pid, int signal);
  // The screen as text, for failure messages.
  std::string Dump();

 private:
  std::filesystem::path directory_;
  std::unique_ptr<TmuxPane> pane_;
};

std::string ReadFile(const std::filesystem::path& path);

// Whether every frame line of a box or menu on the screen is closed: each corner or tee is
// followed by a run of line pieces up to the opposite corner or tee, broken at most by a title.
bool FramesAreClosed(const std::vector<std::string>& screen);

// Waits until `done` holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace tavorix::test
