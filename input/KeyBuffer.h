// The key buffer of a window: typed bytes and editing-key codes, queued until a reader takes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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
};

// Gives the window an empty key buffer in its record (replacing one it had); false when the
// window has no record or the storage cannot be had.
bool CreateKeyBuffer(platform::WindowHandle window);
void ReleaseKeyBuffer(platform::WindowHandle window);
// The window's key buffer, or nullptr when it has none.
KeyBuffer* FindKeyBuffer(platform::WindowHandle window);

void HandleKeyDown(platform::WindowHandle window, std::uint16_t virtualKey);
void HandleKeyUp(platform::WindowHandle window, std::uint16_t virtualKey);
void HandleCharacter(platform::WindowHandle window, std::uintptr_t code);

// Queues one byte; a full buffer beeps and drops it.
void PutKeyByte(platform::WindowHandle window, std::uint8_t byte);
void ClearKeyBuffer(platform::WindowHandle window);
bool KeyBufferHasKeys(platform::WindowHandle window);

// The next key byte, serving the window's messages while the buffer is empty; nothing when the
// quit message arrived or the window is gone (a typed byte 0 comes back as 0).
std::optional<std::uint8_t> WaitKey(platform::WindowHandle window);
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
