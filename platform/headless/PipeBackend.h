// The headless display of a pipe run: keys come from standard input, message boxes are written to
// standard error and answered OK, and the screen is kept as text for standard output at the end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessBackend.h"

namespace tavorix::platform {

class PipeBackend : public HeadlessBackend {
 public:
  // Reads keys from `input`; `errors` receives the message boxes in the locale's character set.
  PipeBackend(int input, std::FILE* errors);

  // Every row that scrolled off the top of the main window, then its last grid: code page 932,
  // trailing blanks and trailing empty rows removed. The rows stay in the backend, so writing them
  // out one by one needs no copy of the whole screen.
  std::vector<std::string_view> TranscriptRows() const;
  // The same rows as one text, one line each.
  std::string Transcript() const;

  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  void WindowDestroyed(WindowHandle window) override;
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;

 private:
  // The rows of the main window's pixels as text, from `first` to before `last`.
  std::vector<std::string> Rows(WindowHandle window, std::int32_t first, std::int32_t last) const;

  std::FILE* errors_;
  std::vector<std::string> scrolledOff_;
  std::vector<std::string> lastGrid_;
  bool gridKept_ = false;
};

}  // namespace tavorix::platform
