// Any bytes from the terminal through the key decoder, split into reads at any point, with the
// Escape timeout passing between any two: every event it makes is well formed, and decoding the
// same bytes in one read gives the same typed text as long as no pause came between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/Cell.h"
#include "platform/terminal/KeyDecoder.h"
#include "runtime/ProcessReset.h"

namespace {

using namespace tavorix::platform;
using namespace tavorix::platform::terminal;

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireWellFormed(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::Character:
      // A single byte, or a lead byte and a trail byte of code page 932.
      Require(event.code <= 0xFF || (IsLeadByte(static_cast<std::uint8_t>(event.code >> 8)) &&
                                     (event.code & 0xFF) >= 0x40));
      break;
    case InputKind::Key: Require(event.code != 0 && event.modifiers <= 7); break;
    case InputKind::Wheel:
      Require(event.code == static_cast<std::uint16_t>(ScrollRequest::LineUp) ||
              event.code == static_cast<std::uint16_t>(ScrollRequest::LineDown));
      break;
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
      Require(event.code <= static_cast<std::uint16_t>(MouseButton::Right));
      break;
    case InputKind::SystemMenu:
    case InputKind::Unconvertible: break;
  }
}

const char* const kCodesets[] = {"UTF-8", "EUC-JP", "SHIFT_JIS"};

}  // namespace

// The first byte picks the terminal's character set; then each byte below 0x10 ends a read, and
// 0x10 marks a pause; every other byte is input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  tavorix::ResetProcess();
  KeyDecoder split(kCodesets[data[0] % 3]);
  KeyDecoder whole(kCodesets[data[0] % 3]);
  KeyDecoder::Clock::time_point now{};
  std::vector<InputEvent> events;
  std::string read, all;
  bool paused = false;
  for (std::size_t i = 1; i <= size; ++i) {
    const bool end = i == size;
    const std::uint8_t byte = end ? 0 : data[i];
    if (byte > 0x10) {
      read += static_cast<char>(byte);
      all += static_cast<char>(byte);
      continue;
    }
    now += std::chrono::milliseconds(1);
    split.Feed(read, now, events);
    read.clear();
    if (byte == 0x10 || end) {
      paused = paused || byte == 0x10;
      now += KeyDecoder::kEscapeTimeout;
      split.Expire(now, events);
    }
  }
  for (const InputEvent& event : events) RequireWellFormed(event);
  if (!paused) {
    std::vector<InputEvent> once;
    whole.Feed(all, {}, once);
    whole.Expire(KeyDecoder::Clock::time_point{} + KeyDecoder::kEscapeTimeout, once);
    Require(once == events);
  }
  return 0;
}
