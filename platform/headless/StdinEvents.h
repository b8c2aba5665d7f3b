// Standard input as the headless display's keyboard, for pipe runs: the text is typed as a person
// would type it, one character each time the program waits for input.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/InputStream.h"
#include "platform/headless/EventSource.h"

namespace tavorix::platform {

// Each character of the locale's character set becomes its code page 932 bytes; a line feed (or a
// carriage return, or both together) is Enter and byte 0x03 is Ctrl+C. A character without a code
// page 932 form beeps and types nothing. The end of the input closes the window, once.
class StdinEvents : public EventSource {
 public:
  StdinEvents(int descriptor, std::function<void()> beep);

  std::optional<NativeEvent> Wait(const Deadline& deadline) override;
  // Only the second byte of a character already begun; a new character waits for a wait.
  std::optional<NativeEvent> Poll() override;
  bool Exhausted() const override { return closed_ && pending_.empty(); }

 private:
  // Reads what standard input has by the deadline; false when nothing came.
  bool Fill(const Deadline& deadline);
  // Turns the next whole character of the input into pending events; false when none is whole.
  bool TakeCharacter();

  InputStream stream_;
  std::function<void()> beep_;
  std::string input_;                // bytes read and not yet typed
  std::deque<NativeEvent> pending_;  // the bytes of the character being typed
  bool endOfInput_ = false;
  bool closed_ = false;               // the close event was handed out
  bool afterCarriageReturn_ = false;  // a line feed right after it is the same Enter
};

}  // namespace tavorix::platform
