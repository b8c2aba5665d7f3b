// The key buffer of a window: typed bytes and editing-key codes, queued until a reader takes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/Break.h"
#include "base/WindowRecord.h"
#include "platform/Platform.h"
#include "text/TextString.h"

namespace tavorix {

// Codes that editing keys without a character queue; typed text shares the same byte values.
enum KeyCode : std::uint8_t {
  kCodeBreak = 0x03,
  kCodeDelete = 0x04,
  kCodeEraseToEnd = 0x05,
  kCodeBackspace = 0x08,
  kCodeHome = 0x0B,
  kCodeClear = 0x0C,
  kCodeEnter = 0x0D,
  kCodeInsert = 0x12,
  kCodeCancel = 0x18,
  kCodeRight = 0x1C,
  kCodeLeft = 0x1D,
  kCodeUp = 0x1E,
  kCodeDown = 0x1F,
  kCodeRubOut = 0x7F,
};

// A ring of 256 slots; it holds at most 255 bytes so that equal positions always mean empty.
struct KeyBuffer {
  std::uint8_t readPosition = 0;
  std::uint8_t writePosition = 0;
  std::uint16_t shiftFlag = 0;  // bit 0: Shift is down, as the window's own key messages tell
  std::array<std::uint8_t, 256> ring{};

  bool Empty() const { return readPosition == writePosition; }
  bool Full() const { return static_cast<std::uint8_t>(writePosition + 1) == readPosition; }
  // Takes the oldest byte; the buffer is not empty.
  std::uint8_t Take() { return ring[readPosition++]; }
};

// Gives the window an empty key buffer in its record (replacing one it had); false when the
// window has no record or the storage cannot be had.
bool CreateKeyBuffer(platform::WindowHandle window);
void ReleaseKeyBuffer(platform::WindowHandle window);
// The window's key buffer, or nullptr when it has none.
inline KeyBuffer* FindKeyBuffer(platform::WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr ? record->keys.get() : nullptr;
}

namespace key_buffer_detail {

constexpr std::uint16_t kShiftDown = 0x0001;

// The beep of a full buffer, out of the way of the bytes that fit.
void BeepFull();

// Queues one byte; a full buffer beeps and drops it.
inline void PutByte(KeyBuffer& buffer, std::uint8_t byte) {
  if (buffer.Full()) {
    BeepFull();
    return;
  }
  buffer.ring[buffer.writePosition++] = byte;
}

// The code an editing key queues, or nothing for keys that type no code.
inline std::optional<std::uint8_t> EditingKeyCode(std::uint16_t virtualKey, bool shift) {
  switch (virtualKey) {
    case platform::kKeyHome: return shift ? kCodeClear : kCodeHome;
    case platform::kKeyClear: return kCodeClear;
    case platform::kKeyExecute: return kCodeEnter;
    case platform::kKeyInsert: return kCodeInsert;
    case platform::kKeyDelete: return kCodeDelete;
    case platform::kKeyRight: return kCodeRight;
    case platform::kKeyLeft: return kCodeLeft;
    case platform::kKeyUp: return kCodeUp;
    case platform::kKeyDown: return kCodeDown;
    default: return std::nullopt;
  }
}

}  // namespace key_buffer_detail

// The window procedure's handlers of the three keyboard messages. Inline: every typed key comes
// through one or two of them.
inline void HandleKeyDown(platform::WindowHandle window, std::uint16_t virtualKey) {
  KeyBuffer* buffer = FindKeyBuffer(window);
  if (buffer == nullptr) return;
  if (virtualKey == platform::kKeyShift) {
    buffer->shiftFlag |= key_buffer_detail::kShiftDown;
    return;
  }
  if (auto code = key_buffer_detail::EditingKeyCode(
          virtualKey, (buffer->shiftFlag & key_buffer_detail::kShiftDown) != 0)) {
    key_buffer_detail::PutByte(*buffer, *code);
  }
}
inline void HandleKeyUp(platform::WindowHandle window, std::uint16_t virtualKey) {
  if (virtualKey != platform::kKeyShift) return;
  if (KeyBuffer* buffer = FindKeyBuffer(window))
    buffer->shiftFlag &= ~key_buffer_detail::kShiftDown;
}

// Queues one byte; a full buffer beeps and drops it.
inline void PutKeyByte(platform::WindowHandle window, std::uint8_t byte) {
  if (KeyBuffer* buffer = FindKeyBuffer(window)) key_buffer_detail::PutByte(*buffer, byte);
}

inline void HandleCharacter(platform::WindowHandle window, std::uintptr_t code) {
  const auto byte = static_cast<std::uint8_t>(code & 0xFF);
  if (byte == kCodeBreak) RaiseBreak();
  PutKeyByte(window, byte);
}
void ClearKeyBuffer(platform::WindowHandle window);
bool KeyBufferHasKeys(platform::WindowHandle window);

// The next key byte, serving the window's messages while the buffer is empty; nothing when the
// quit message arrived or the window is gone (a typed byte 0 comes back as 0). Inline: the line
// editor waits here for every key.
[[gnu::always_inline]] inline std::optional<std::uint8_t> WaitKey(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  const platform::WindowManager& windows = platform.Windows();
  platform::MessageQueue& messages = platform.Messages();
  if (!windows.IsWindow(window)) return std::nullopt;
  KeyBuffer* buffer = FindKeyBuffer(window);
  platform::Message message;
  while (buffer == nullptr || buffer->Empty()) {
    if (!messages.Get(message)) return std::nullopt;
    messages.Dispatch(message);
    // The message may have released or replaced the buffer, or closed the window; a window
    // with its record is still there, so only a window without one is looked for again.
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr && !windows.IsWindow(window)) return std::nullopt;
    buffer = record != nullptr ? record->keys.get() : nullptr;
  }
  const std::uint8_t byte = buffer->Take();
  if (byte == kCodeBreak) HandleBreak();
  return byte;
}
// The next key byte without waiting, 0 when none is queued; ends the program when the window is
// gone.
std::uint8_t TakeKey(platform::WindowHandle window);
// One typed byte as a text, or the empty text; device 0 is the main window. An empty poll returns
// at once, unless it follows other empty polls with nothing in between: then it first waits for
// a message, longer each time (up to 100 ms), and ends the wait as soon as one arrives.
TextString PollKey(int device);
// Forgets the streak of empty polls (process reset).
void ResetIdlePolls();

}  // namespace tavorix
