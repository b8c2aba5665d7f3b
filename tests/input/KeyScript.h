// Scripted keys for the input tests, one released each time the program waits, with checks in
// between that run when the program next waits: after it has acted on every key before them.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/headless/EventSource.h"

namespace tavorix {

class KeyScript : public platform::EventSource {
 public:
  using Check = std::function<void()>;

  KeyScript& Add(const platform::NativeEvent& event) {
    steps_.emplace_back(event);
    return *this;
  }
  // One character event per byte of the code page 932 text.
  KeyScript& Type(std::string_view bytes) {
    for (const char byte : bytes) Add(platform::NativeEvent::Char(static_cast<std::uint8_t>(byte)));
    return *this;
  }
  // A key pressed and released.
  KeyScript& Press(std::uint16_t virtualKey) {
    Add(platform::NativeEvent::KeyDown(virtualKey));
    return Add(platform::NativeEvent::KeyUp(virtualKey));
  }
  KeyScript& Then(Check check) {
    steps_.emplace_back(std::move(check));
    return *this;
  }
  bool Done() const { return steps_.empty(); }

  std::optional<platform::NativeEvent> Wait(const platform::Deadline& /*deadline*/) override {
    while (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (auto* event = std::get_if<platform::NativeEvent>(&step)) return *event;
      std::get<Check>(step)();
    }
    return std::nullopt;
  }
  std::optional<platform::NativeEvent> Poll() override { return std::nullopt; }
  bool Exhausted() const override { return steps_.empty(); }

 private:
  using Step = std::variant<platform::NativeEvent, Check>;
  std::deque<Step> steps_;
};

}  // namespace tavorix
