// Where the headless display's native events come from: a script for tests, or (added by the
// program's start-up) standard input for pipe runs.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/Deadline.h"
#include "platform/headless/NativeEvent.h"

namespace tavorix::platform {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event for a wait that ends at the deadline; nothing when none came in time or the
  // source has run dry.
  virtual std::optional<NativeEvent> Wait(const Deadline& deadline) = 0;
  // An event that is there already, for a look at the queue that does not wait.
  virtual std::optional<NativeEvent> Poll() = 0;
  // True when no event will ever come again.
  virtual bool Exhausted() const = 0;
};

// Events in a fixed order, released as a person would make them: one for each time the program
// waits for input. An event marked OnPoll is also released by a look at the queue, for a program
// that polls for a key while it computes instead of waiting.
class ScriptedEvents : public EventSource {
 public:
  enum class Release : bool { OnWait, OnPoll };

  ScriptedEvents& Add(NativeEvent event, Release release = Release::OnWait);
  // One character event per byte of the code page 932 text.
  ScriptedEvents& Type(std::string_view bytes, Release release = Release::OnWait);
  // A key pressed and released.
  ScriptedEvents& Press(std::uint16_t virtualKey, Release release = Release::OnWait);
  std::size_t Remaining() const { return steps_.size(); }

  std::optional<NativeEvent> Wait(const Deadline& deadline) override;
  std::optional<NativeEvent> Poll() override;
  bool Exhausted() const override { return steps_.empty(); }

 private:
  struct Step {
    NativeEvent event;
    Release release;
  };
  std::deque<Step> steps_;
};

}  // namespace tavorix::platform
