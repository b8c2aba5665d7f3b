// Standard input as the headless display's keyboard, for pipe runs: the text is typed as a person
// would type it, one character each time the program waits for input.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/InputStream.h"
#include "platform/headless/EventSource.h"

namespace tavorix::platform {

// Each character of the locale's character set becomes its code page 932 bytes; a line feed (or a
// carriage return, or both together) is Enter and byte 0x03 is Ctrl+C. A character without a code
// page 932 form beeps and types nothing. Where the system has a second character set for input
// (LocaleText.h), a line that is not valid in the locale's is read in that one, whole: such a line
// is typed once it has come to its end. The end of the input closes the window, once.
//
// The signals of a pipe run (PipeSignals.h) come in as events too, also to a look at the queue
// while the program computes: SIGINT types Ctrl+C and ends the input (the window closes at the
// next wait, the break's pause), SIGTERM and SIGHUP close the window at once; what was not typed
// yet is dropped.
class StdinEvents : public EventSource {
 public:
  StdinEvents(int descriptor, std::function<void()> beep);

  std::optional<NativeEvent> Wait(const Deadline& deadline) override;
  // The second byte of a character already begun, or what a signal or EndInput asks for; a new
  // character waits for a wait.
  std::optional<NativeEvent> Poll() override;
  bool Exhausted() const override { return closed_ && pending_.empty(); }

  // Nothing more is typed: the window closes at the next look at the queue.
  void EndInput();
  // Called before each time the events wait for standard input.
  void SetBeforeWaiting(std::function<void()> beforeWaiting) {
    beforeWaiting_ = std::move(beforeWaiting);
  }

 private:
  // Reads what standard input has by the deadline; false when nothing came.
  bool Fill(const Deadline& deadline);
  // Turns the next whole character of the input into pending events; false when none is whole.
  bool TakeCharacter();
  // Decides in which character set the line from `rest` on is read; false when it has not come
  // to its end yet.
  bool ChooseCharset(std::string_view rest);
  // Makes pending events of a character's bytes, or beeps when it has none; whether it had some.
  bool Type(const std::optional<std::string>& bytes);
  // Acts on a signal that came.
  void TakeSignal();
  // The close, once, when the input ended by a signal or EndInput.
  std::optional<NativeEvent> CloseNow();

  InputStream stream_;
  std::function<void()> beep_;
  std::function<void()> beforeWaiting_;
  std::string input_;  // bytes read; those from `consumed_` on are not typed yet
  std::size_t consumed_ = 0;
  bool closeNow_ = false;            // the input was ended from outside
  std::deque<NativeEvent> pending_;  // the bytes of the character being typed
  bool endOfInput_ = false;
  bool closed_ = false;               // the close event was handed out
  bool afterCarriageReturn_ = false;  // a line feed right after it is the same Enter
  bool fallback_;                     // the system has a second character set for input
  std::size_t localeLeft_ = 0;        // bytes of the line still to type in the locale's set
  std::size_t fallbackLeft_ = 0;      // bytes of the line still to type in the second set
};

}  // namespace tavorix::platform
