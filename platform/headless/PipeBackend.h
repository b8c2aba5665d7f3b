// The headless display of a pipe run: keys come from standard input, message boxes are written to
// standard error and answered OK. Nothing that is drawn is seen: the program keeps the screen as
// text for standard output instead.
#pragma once

#include <cstdio>
#include <functional>

#include "platform/headless/HeadlessBackend.h"

namespace tavorix::platform {

class StdinEvents;

class PipeBackend : public HeadlessBackend {
 public:
  // Reads keys from `input`; `errors` receives the message boxes in the locale's character set.
  PipeBackend(int input, std::FILE* errors);

  // Nothing more is typed: the window closes at the next look at the events, as a user leaving.
  void EndInput();
  // Called before each time the backend waits for standard input.
  void SetBeforeWaiting(std::function<void()> beforeWaiting);

  bool DrawingSeen() const override { return false; }
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;

 private:
  PipeBackend(std::unique_ptr<StdinEvents> events, std::FILE* errors);

  StdinEvents* events_;
  std::FILE* errors_;
};

}  // namespace tavorix::platform
