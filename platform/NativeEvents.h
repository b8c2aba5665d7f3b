// The backends' way in: each native event becomes the message a window procedure expects, posted
// to the queue. Backends call these and never the runtime; events for a window that does not
// exist, or (for input) is disabled, are dropped.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

class Platform;

class NativeEvents {
 public:
  NativeEvents(Platform& platform, WindowTable& windows, MessageQueue& messages)
      : platform_(platform), windows_(windows), messages_(messages) {}

  // One byte of typed code page 932 text (a double-byte character is two calls), and a key
  // pressed or released. False when the window does not exist. Inline: each typed key comes
  // this way.
  bool Character(WindowHandle window, std::uint8_t byte) {
    const WindowState* state = windows_.Find(window);
    if (state == nullptr) return false;
    if (state->enabled) messages_.Post({window, MessageKind::Character, byte, 0});
    return true;
  }
  bool Key(WindowHandle window, std::uint16_t virtualKey, bool down, bool system) {
    const WindowState* state = windows_.Find(window);
    if (state == nullptr) return false;
    if (!state->enabled) return true;
    const MessageKind kind = system ? (down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp)
                                    : (down ? MessageKind::KeyDown : MessageKind::KeyUp);
    messages_.Post({window, kind, virtualKey, 0});
    return true;
  }
  // The client area has the size now; the window procedure may limit it (GetMinMaxInfo). A
  // backend whose frame holds more than the caption and border (shown scroll bars) gives the
  // whole window's size too.
  void Resize(WindowHandle window, Size client, SizeKind kind,
              std::optional<Size> windowSize = std::nullopt);
  // The smallest and largest window rectangle the user may give the window, as its procedure
  // answers GetMinMaxInfo (kept as the window's track limits), for a backend that tells its
  // window system; nothing for no window.
  std::optional<MinMaxInfo> TrackLimits(WindowHandle window);
  void Focus(WindowHandle window, bool gained);
  void Activate(WindowHandle window, bool active);
  // The user asks to close the window.
  void Close(WindowHandle window);
  void Scroll(WindowHandle window, ScrollBar bar, ScrollRequest request, std::int32_t pos);
  // `kind` is one of the mouse messages; the position is in client pixels.
  void Mouse(WindowHandle window, MessageKind kind, Point position);
  void SysCommand(WindowHandle window, std::uint32_t command);
  void Help(WindowHandle window);
  // The backend lost pixels of the client area (uncovered, restored): they are to be painted.
  void Expose(WindowHandle window, Rect area);

 private:
  Platform& platform_;
  WindowTable& windows_;
  MessageQueue& messages_;
};

}  // namespace tavorix::platform
