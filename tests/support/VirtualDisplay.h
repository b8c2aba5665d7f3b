// An X display of a test's own: an Xvfb server on a display number that the server picks itself
// (so parallel tests never clash), programs started on it, keys typed into it, its windows found,
// grabbed, resized and closed, and its clipboard read. Every wait is bounded. Each process started
// here is a child of the test, stopped by its id when its object goes (and killed by the kernel if
// the test itself dies); the server goes last.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/PngPicture.h"

namespace tavorix::test {

// An X window's id.
using WindowId = unsigned long;

struct CommandResult {
  bool timedOut = false;
  // The exit status, 128 + the signal's number when a signal ended it, -1 when it did not end.
  int status = -1;
  // Standard output and standard error, in the order written.
  std::string output;
};

struct WindowInfo {
  WindowId id = 0;
  std::string instance;   // WM_CLASS, first part
  std::string className;  // WM_CLASS, second part
  std::string title;      // _NET_WM_NAME, else WM_NAME
  int pid = 0;            // _NET_WM_PID, 0 when not set
  bool mapped = false;
  int x = 0, y = 0, width = 0, height = 0;  // on the screen, inside its border
  int border = 0;
};

class VirtualDisplay {
 public:
  struct Screen {
    int width = 1280;
    int height = 1024;
    int depth = 24;
  };

  // Xvfb, xdotool and xclip are on PATH.
  static bool Available();

  VirtualDisplay() : VirtualDisplay(Screen{}) {}
  explicit VirtualDisplay(Screen screen);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // The server answers; otherwise Failure() says why.
  bool Started() const { return !name_.empty(); }
  const std::string& Failure() const { return failure_; }
  // ":N", the value of DISPLAY for it.
  const std::string& Name() const { return name_; }
  pid_t ServerPid() const { return server_ ? server_->Pid() : -1; }
  // A directory of this display's own, removed with it.
  const std::filesystem::path& Directory() const { return directory_; }

  // This process's environment for a client of the display: DISPLAY set, no Wayland display, no
  // accessibility bus, GTK's settings in memory and its own simple input method; and `extra`
  // ("NAME=value") added or put in place of any of these.
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
  // Runs a command on the display to its end; killed after `limit`.
  CommandResult Run(const std::vector<std::string>& argv,
                    std::chrono::milliseconds limit = std::chrono::seconds(10),
                    const std::vector<std::string>& extra = {}) const;
  // Starts a program on the display, left running; it is stopped when the object goes.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& extra = {},
                                      const std::filesystem::path& input = {}) const;

  // The top-level windows, bottom to top (under a window manager, the windows in its frames).
  std::vector<WindowInfo> Windows() const;
  // The first mapped top-level window for which `wanted` holds, once there is one.
  std::optional<WindowInfo> WaitForWindow(
      const std::function<bool(const WindowInfo&)>& wanted,
      std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  std::optional<WindowInfo> Inspect(WindowId id) const;
  // The icons that the window offers (_NET_WM_ICON), each as a picture.
  std::vector<Picture> WindowIcons(WindowId window) const;

  // Gives the window the keyboard focus and waits until it has it (there is no window manager).
  bool Focus(WindowId window) const;
  // Types text (any Unicode, through the focused window's keyboard) or presses keys by their X
  // names ("Return", "ctrl+c", "F1") into the focused window.
  bool Type(const std::string& text,
            std::chrono::milliseconds delay = std::chrono::milliseconds(12)) const;
  bool Key(const std::vector<std::string>& keys,
           std::chrono::milliseconds delay = std::chrono::milliseconds(12)) const;
  // Moves the pointer to (x, y) of the screen and clicks `button` `count` times (1 left, 3 right).
  bool Click(int x, int y, int button = 1, int count = 1) const;
  // Moves the pointer to (x, y) of the screen, through the points in between.
  bool MovePointer(int x, int y) const;
  // Asks for a new size or place, as a window manager would; the window may refuse.
  bool Resize(WindowId window, int width, int height) const;
  bool Move(WindowId window, int x, int y) const;
  // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close box does.
  bool Close(WindowId window) const;

  // What the screen shows: the whole of it, or one window's part of it.
  std::optional<Picture> Grab() const;
  std::optional<Picture> Grab(WindowId window) const;
  bool Screenshot(const std::filesystem::path& png) const;
  bool Screenshot(WindowId window, const std::filesystem::path& png) const;

  // The clipboard's contents in a target ("UTF8_STRING", "image/png", "TARGETS"); nullopt when
  // nobody offers it, or the owner does not answer within `limit`.
  std::optional<std::string> Clipboard(
      const std::string& target = "UTF8_STRING",
      std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

 private:
  std::filesystem::path directory_;
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
  std::string failure_;
};

}  // namespace tavorix::test
