/*
 * Turns bytes read from a descriptor into key events, one character at a time. Wait loops over
 * signals, queued events, buffered bytes and, last, a read bounded by the deadline; Poll hands out
 * only what is already queued or a close asked for from outside. TakeCharacter moves bytes from
 * the input buffer to the event queue, and the count of consumed bytes marks how far it has got.
 * An end of input still lets the buffered bytes be typed before the close.
 */
#include "platform/headless/StdinEvents.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include "platform/LocaleText.h"
#include "platform/PipeSignals.h"

namespace tavorix::platform {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kBreak = 0x03;

}  // namespace

StdinEvents::StdinEvents(int descriptor, std::function<void()> beep)
    : stream_(descriptor), beep_(std::move(beep)), fallback_(InputFallbackAvailable()) {}

std::optional<NativeEvent> StdinEvents::Wait(const Deadline& deadline) {
  for (;;) {
    // Checked again on every round, since a signal can end the read early without bringing any
    // data.
    TakeSignal();
    if (!pending_.empty() || TakeCharacter()) return Poll();
    if (endOfInput_) {
      if (closed_) return std::nullopt;
      closed_ = true;
      return NativeEvent::Close();
    }
    // When the read finds the end of input, the loop goes round once more even if the deadline has
    // passed, so that a cut-off character and the close are still dealt with.
    if (!Fill(deadline) && !endOfInput_ && deadline.Passed()) return std::nullopt;
  }
}

std::optional<NativeEvent> StdinEvents::Poll() {
  TakeSignal();
  if (pending_.empty()) return CloseNow();
  const NativeEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

void StdinEvents::EndInput() {
  // The per-line counts describe bytes in the buffer, so they are reset together with it.
  input_.clear();
  consumed_ = 0;
  localeLeft_ = fallbackLeft_ = 0;
  endOfInput_ = true;
  closeNow_ = true;
}

std::optional<NativeEvent> StdinEvents::CloseNow() {
  // An ordinary end of input leaves closeNow_ unset, so only Wait reports that close; closed_ is
  // shared by both paths and keeps it to one.
  if (!closeNow_ || closed_) return std::nullopt;
  closed_ = true;
  return NativeEvent::Close();
}

void StdinEvents::TakeSignal() {
  const int signal = TakePipeSignal();
  if (signal == 0) return;
  pending_.clear();
  if (signal != SIGINT) {
    EndInput();
    return;
  }
  // The break first; the window closes at the next wait, which is the break's pause.
  pending_.push_back(NativeEvent::Char(kBreak));
  input_.clear();
  consumed_ = 0;
  localeLeft_ = fallbackLeft_ = 0;
  // closeNow_ stays unset here, so Poll can deliver the break but not the close.
  endOfInput_ = true;
}

bool StdinEvents::Fill(const Deadline& deadline) {
  if (endOfInput_) return false;
  if (beforeWaiting_) beforeWaiting_();
  if (consumed_ > 0) {
    input_.erase(0, consumed_);
    consumed_ = 0;
  }
  switch (stream_.Read(deadline, input_)) {
    case InputStream::Result::Data: return true;
    case InputStream::Result::Nothing: return false;
    case InputStream::Result::End: endOfInput_ = true; return false;
  }
  return false;
}

bool StdinEvents::TakeCharacter() {
  while (consumed_ < input_.size()) {
    const std::string_view rest = std::string_view(input_).substr(consumed_);
    const char first = rest.front();
    if (first == kLineFeed || first == kCarriageReturn) {
      // "\r\n" gives one Enter, "\n\n" two. The flag outlives the call, so a pair split between
      // two reads still counts once.
      const bool sameEnter = first == kLineFeed && afterCarriageReturn_;
      afterCarriageReturn_ = first == kCarriageReturn;
      ++consumed_;
      if (sameEnter) continue;
      pending_.push_back(NativeEvent::Char(kEnter));
      return true;
    }
    afterCarriageReturn_ = false;
    // The choice is made at a line's first byte of 0x80 or above; ASCII before it is typed without
    // waiting for the line's end.
    if (fallback_ && localeLeft_ == 0 && fallbackLeft_ == 0 &&
        static_cast<unsigned char>(first) >= 0x80 && !ChooseCharset(rest)) {
      return false;  // the rest of the line has not come yet
    }
    if (fallbackLeft_ > 0) {
      const std::optional<std::size_t> length =
          FallbackCharacterLength(rest.substr(0, fallbackLeft_));
      const std::size_t take = length.value_or(1);
      const std::optional<std::string> bytes =
          length ? FallbackCharacterToCp932(rest.substr(0, take)) : std::nullopt;
      consumed_ += take;
      fallbackLeft_ -= take;
      if (Type(bytes)) return true;
      continue;
    }
    const std::optional<std::size_t> length = LocaleCharacterLength(rest);
    const bool incomplete = length && *length == 0;
    // With two bytes of a three-byte character buffered, nothing is consumed until more arrives;
    // at the end of input both go together with a single beep.
    if (incomplete && !endOfInput_) return false;  // the rest has not come yet
    // An invalid byte is skipped alone; a character cut off by the end of input goes whole.
    const std::size_t take = !length ? 1 : incomplete ? rest.size() : *length;
    const std::optional<std::string> bytes =
        length && !incomplete ? LocaleCharacterToCp932(rest.substr(0, take)) : std::nullopt;
    consumed_ += take;
    // The count is 0 when no choice was made for the line; the minimum keeps the unsigned value
    // from wrapping.
    localeLeft_ -= std::min(take, localeLeft_);
    if (Type(bytes)) return true;
  }
  return false;
}

bool StdinEvents::ChooseCharset(std::string_view rest) {
  const std::size_t end = rest.find_first_of("\r\n");
  if (end == std::string_view::npos && !endOfInput_) return false;
  const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
  // A character cut off by the end of the input is still one of the locale's; one cut off by the
  // end of its line is not.
  bool valid = true;
  for (std::string_view left = line; valid && !left.empty();) {
    const std::optional<std::size_t> length = LocaleCharacterLength(left);
    valid = length && (*length != 0 || end == std::string_view::npos);
    left.remove_prefix(length && *length != 0 ? *length : left.size());
  }
  (valid ? localeLeft_ : fallbackLeft_) = line.size();
  return true;
}

// A two-byte character queues two events: Wait returns the first, and the second is there for
// Poll. False sends TakeCharacter on to the next character.
bool StdinEvents::Type(const std::optional<std::string>& bytes) {
  if (!bytes || bytes->empty()) {
    if (beep_) beep_();
    return false;
  }
  for (const char byte : *bytes)
    pending_.push_back(NativeEvent::Char(static_cast<std::uint8_t>(byte)));
  return true;
}

}  // namespace tavorix::platform
