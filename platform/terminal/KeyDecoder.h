// The terminal's input bytes become input events: typed text, the escape sequences of the editing
// and function keys (in the xterm, tmux, rxvt and Linux console forms, with modifiers, and keys
// sent in full with their modifiers), the mouse wheel and buttons in SGR form (and in the X10 form
// of terminals without it), bracketed paste (its printable text and line ends), and Escape alone
// once no sequence follows it in time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/InputEvent.h"
#include "platform/terminal/TypedText.h"

namespace tavorix::platform::terminal {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an Escape waits for the rest of a sequence before it counts as the key alone.
  static constexpr std::chrono::milliseconds kEscapeTimeout{50};

  explicit KeyDecoder(const std::string& codeset) : text_(codeset) {}

  void Feed(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out);
  // When an Escape or a cut-off sequence waits: the moment it is taken as it stands.
  std::optional<Clock::time_point> Deadline() const;
  // Takes a waiting Escape as the key once its deadline has passed.
  void Expire(Clock::time_point now, std::vector<InputEvent>& out);

 private:
  void FeedGround(char byte, std::vector<InputEvent>& out);
  void StartSequence();
  void FeedSequence(char byte, std::vector<InputEvent>& out);
  void FeedControlString(char byte);
  void FeedPaste(char byte, std::vector<InputEvent>& out);
  void PasteByte(char byte, std::vector<InputEvent>& out);
  void FlushText(std::vector<InputEvent>& out);
  void InterpretCsi(std::string_view body, char final, std::vector<InputEvent>& out);
  void InterpretSs3(std::string_view body, char final, std::vector<InputEvent>& out);
  void InterpretX10Mouse(std::string_view report, std::vector<InputEvent>& out);

  TypedText text_;
  std::string textRun_;   // typed text not yet converted
  std::string sequence_;  // an escape sequence being collected, from its Escape on
  Clock::time_point sequenceStart_;
  Clock::time_point now_;
  bool pasting_ = false;
  std::size_t pasteEndMatched_ = 0;  // bytes of the paste end marker seen so far
  bool pasteAfterReturn_ = false;
  int x10Pressed_ = 0;  // the button of the last X10 press, which its release does not name
};

}  // namespace tavorix::platform::terminal
