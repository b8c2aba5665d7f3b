/*
 * Plays back queued events in the order they were added. Wait takes the front step whatever its
 * release, but Poll only one marked OnPoll, so any other step at the front also holds back those
 * behind it.
 */
#include "platform/headless/EventSource.h"

namespace tavorix::platform {

ScriptedEvents& ScriptedEvents::Add(NativeEvent event, Release release) {
  steps_.push_back({event, release});
  return *this;
}

ScriptedEvents& ScriptedEvents::Type(std::string_view bytes, Release release) {
  for (const char byte : bytes) Add(NativeEvent::Char(static_cast<std::uint8_t>(byte)), release);
  return *this;
}

ScriptedEvents& ScriptedEvents::Press(std::uint16_t virtualKey, Release release) {
  Add(NativeEvent::KeyDown(virtualKey), release);
  return Add(NativeEvent::KeyUp(virtualKey), release);
}

std::optional<NativeEvent> ScriptedEvents::Wait(const Deadline& /*deadline*/) {
  // An exhausted script gives nothing at once, without waiting for the deadline.
  if (steps_.empty()) return std::nullopt;
  const NativeEvent event = steps_.front().event;
  steps_.pop_front();
  return event;
}

std::optional<NativeEvent> ScriptedEvents::Poll() {
  if (steps_.empty() || steps_.front().release != Release::OnPoll) return std::nullopt;
  return Wait(Deadline::After(0));
}

}  // namespace tavorix::platform
