// The terminal device: raw input with signals off, the screen modes the program runs in, and the
// way back to how the user had the terminal on every road out, signals and crashes included.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace tavorix::platform::terminal {

class TerminalSession {
 public:
  // Opens the controlling terminal; nullptr when the process has none.
  static std::unique_ptr<TerminalSession> Open();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal: raw mode, `setup` written, and from now until Leave the terminal is
  // handed back with `restore` whatever ends the process. Returns false when it cannot.
  bool Enter(std::string_view setup, std::string_view restore);
  // Gives the terminal back: `restore` written, the saved modes set again, then `afterwards` on
  // the user's screen and what the program wrote to standard error meanwhile; the signals as they
  // were. Also done at exit, by the destructor and by every signal that ends the process.
  void Leave(std::string_view afterwards = {});

  int InputDescriptor() const { return fd_; }
  int SignalDescriptor() const;
  // Writes all of it; false once the terminal is gone (hung up).
  bool Write(std::string_view bytes);
  bool Gone() const { return gone_; }
  // Reads what is waiting, at most kReadSize bytes in one read; empty with `ended` set when
  // input has ended.
  std::string Read(bool& ended);
  static constexpr std::size_t kReadSize = 4096;
  // The signals that arrived since the last call, oldest first.
  std::vector<int> TakeSignals();
  // The terminal's size in cells, at most kLargestScreen in each direction.
  Size QuerySize() const;
  // Far beyond any screen's rows and columns, short of a picture that exhausts memory (each
  // canvas of the terminal is a cell for each of them): a terminal said to be larger is used up
  // to this size.
  static constexpr Size kLargestScreen{1024, 512};

 private:
  explicit TerminalSession(int fd) : fd_(fd) {}

  int fd_;
  bool entered_ = false;
  bool gone_ = false;
};

}  // namespace tavorix::platform::terminal
