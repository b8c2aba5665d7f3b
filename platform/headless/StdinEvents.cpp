#include "platform/headless/StdinEvents.h"

#include <utility>

#include "platform/LocaleText.h"

namespace tavorix::platform {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr std::uint8_t kEnter = 0x0D;

}  // namespace

StdinEvents::StdinEvents(int descriptor, std::function<void()> beep)
    : stream_(descriptor), beep_(std::move(beep)) {}

std::optional<NativeEvent> StdinEvents::Wait(const Deadline& deadline) {
  for (;;) {
    if (!pending_.empty() || TakeCharacter()) return Poll();
    if (endOfInput_) {
      if (closed_) return std::nullopt;
      closed_ = true;
      return NativeEvent::Close();
    }
    if (!Fill(deadline) && !endOfInput_ && deadline.Passed()) return std::nullopt;
  }
}

std::optional<NativeEvent> StdinEvents::Poll() {
  if (pending_.empty()) return std::nullopt;
  const NativeEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

bool StdinEvents::Fill(const Deadline& deadline) {
  if (endOfInput_) return false;
  switch (stream_.Read(deadline, input_)) {
    case InputStream::Result::Data: return true;
    case InputStream::Result::Nothing: return false;
    case InputStream::Result::End: endOfInput_ = true; return false;
  }
  return false;
}

bool StdinEvents::TakeCharacter() {
  while (!input_.empty()) {
    const char first = input_.front();
    if (first == kLineFeed || first == kCarriageReturn) {
      const bool sameEnter = first == kLineFeed && afterCarriageReturn_;
      afterCarriageReturn_ = first == kCarriageReturn;
      input_.erase(0, 1);
      if (sameEnter) continue;
      pending_.push_back(NativeEvent::Char(kEnter));
      return true;
    }
    afterCarriageReturn_ = false;
    const std::optional<std::size_t> length = LocaleCharacterLength(input_);
    const bool incomplete = length && *length == 0;
    if (incomplete && !endOfInput_) return false;  // the rest has not come yet
    // An invalid byte is skipped alone; a character cut off by the end of input goes whole.
    const std::size_t take = !length ? 1 : incomplete ? input_.size() : *length;
    const std::optional<std::string> bytes =
        length && !incomplete ? LocaleCharacterToCp932(input_.substr(0, take)) : std::nullopt;
    input_.erase(0, take);
    if (!bytes || bytes->empty()) {
      if (beep_) beep_();
      continue;
    }
    for (const char byte : *bytes)
      pending_.push_back(NativeEvent::Char(static_cast<std::uint8_t>(byte)));
    return true;
  }
  return false;
}

}  // namespace tavorix::platform
