// A native event of the headless display: what a person does to a window, as data, so that a
// script (or standard input) can stand in for the keyboard, the mouse and the window manager.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace tavorix::platform {

struct NativeEvent {
  enum class Kind : std::uint8_t {
    Character,   // code: one byte of code page 932 text
    Key,         // code: virtual key; down; system (pressed with Alt, or F10)
    Resize,      // point: the new client width and height; code: SizeKind
    Focus,       // down: gained
    Activate,    // down: activated
    Close,       // the close box
    Scroll,      // bar; code: ScrollRequest; point.x: thumb position
    Mouse,       // code: the mouse MessageKind; point: client position
    SysCommand,  // code: command number of the system menu
    Help,        // F1 or a help button
  };

  // The one-byte fields together, so that an event takes 20 bytes: a script of typing is long.
  Kind kind = Kind::Character;
  bool down = false;
  bool system = false;
  ScrollBar bar = ScrollBar::Vertical;
  WindowHandle window = 0;  // 0: the main window, the oldest window still open
  std::uint32_t code = 0;
  Point point;

  static NativeEvent Char(std::uint8_t byte) { return Make(Kind::Character, byte); }
  static NativeEvent KeyDown(std::uint16_t key, bool system = false) {
    return Make(Kind::Key, key, true, system);
  }
  static NativeEvent KeyUp(std::uint16_t key, bool system = false) {
    return Make(Kind::Key, key, false, system);
  }
  static NativeEvent Resize(Size client, SizeKind kind = SizeKind::Restored) {
    return Make(Kind::Resize, static_cast<std::uint32_t>(kind), false, false,
                {client.width, client.height});
  }
  static NativeEvent Focus(bool gained) { return Make(Kind::Focus, 0, gained); }
  static NativeEvent Activate(bool active) { return Make(Kind::Activate, 0, active); }
  static NativeEvent Close() { return Make(Kind::Close); }
  static NativeEvent Scroll(ScrollBar bar, ScrollRequest request, std::int32_t position = 0) {
    NativeEvent event =
        Make(Kind::Scroll, static_cast<std::uint32_t>(request), false, false, {position, 0});
    event.bar = bar;
    return event;
  }
  // `kind` is one of the mouse messages.
  static NativeEvent Mouse(MessageKind kind, Point at) {
    return Make(Kind::Mouse, static_cast<std::uint32_t>(kind), false, false, at);
  }
  static NativeEvent DoubleClick(Point at, bool right = false) {
    const MessageKind kind =
        right ? MessageKind::RButtonDoubleClick : MessageKind::LButtonDoubleClick;
    return Make(Kind::Mouse, static_cast<std::uint32_t>(kind), false, false, at);
  }
  static NativeEvent SysCommand(std::uint32_t command) { return Make(Kind::SysCommand, command); }
  static NativeEvent Help() { return Make(Kind::Help); }

  // The same event aimed at another window than the main one.
  NativeEvent To(WindowHandle target) const {
    NativeEvent event = *this;
    event.window = target;
    return event;
  }

 private:
  static NativeEvent Make(Kind kind, std::uint32_t code = 0, bool down = false, bool system = false,
                          Point point = {}) {
    NativeEvent event;
    event.kind = kind;
    event.code = code;
    event.down = down;
    event.system = system;
    event.point = point;
    return event;
  }
};

}  // namespace tavorix::platform
