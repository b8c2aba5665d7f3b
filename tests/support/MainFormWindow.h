// The main form on the installed platform as start-up makes it, with the class's real window
// procedure: state and key buffer from its creation, shown, with its TextBuffer and
// DrawingSurface. Shared by the screen and input tests, the benchmarks and the editor fuzz target.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/EventSource.h"
#include "runtime/MainForm.h"
#include "screen/TextScreen.h"

namespace tavorix {

// A fixed list of events, one for each wait, for runs that check nothing in between.
class EventList : public platform::EventSource {
 public:
  explicit EventList(std::vector<platform::NativeEvent> events)
      : events_(std::move(events)), next_(events_.data()), end_(next_ + events_.size()) {}
  std::optional<platform::NativeEvent> Wait(const platform::Deadline& /*deadline*/) override {
    if (next_ == end_) return std::nullopt;
    return *next_++;
  }
  std::optional<platform::NativeEvent> Poll() override { return std::nullopt; }
  bool Exhausted() const override { return next_ == end_; }

 private:
  std::vector<platform::NativeEvent> events_;
  // The next event and the end of the list: a run of typing takes one event a key, and no count
  // is worked out for it.
  const platform::NativeEvent* next_;
  const platform::NativeEvent* end_;
};

// Registers the main form's class (once per platform), creates the form (it becomes the
// MainWindow), shows it in `show` and serves the messages that showing sent, so that it is active
// and has the focus unless hidden or minimised. 0 when something could not be made.
inline platform::WindowHandle OpenMainForm(platform::ShowState show = platform::ShowState::Normal) {
  platform::Platform& platform = platform::ThePlatform();
  RegisterMainClass();
  CreationFailure failure;
  const platform::WindowHandle window = CreateMainForm(failure);
  if (window == 0) return 0;
  ShowMainForm(window, show);
  if (!CreateTextBuffer(window) || !CreateDrawingSurface(window)) return 0;
  platform::Message message;
  while (platform.Messages().Peek(message, true) && message.kind != platform::MessageKind::Quit) {
    platform.Messages().Dispatch(message);
  }
  return window;
}

}  // namespace tavorix
