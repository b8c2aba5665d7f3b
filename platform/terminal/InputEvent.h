// What the terminal's input means, decoded from its bytes: typed characters in code page 932,
// keys with their modifiers, the mouse wheel, presses and releases of the mouse buttons, and the
// system-menu key.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/Platform.h"

namespace tavorix::platform::terminal {

enum class InputKind : std::uint8_t {
  Character,      // code: a byte, or lead byte << 8 | trail byte
  Key,            // code: the virtual key; modifiers
  Wheel,          // code: the ScrollRequest (a line up or down); bar
  SystemMenu,     // Alt+Space
  Unconvertible,  // a typed character with no code page 932 form
  ButtonDown,     // code: the MouseButton; column, row
  ButtonUp,       // code: the MouseButton; column, row
};

enum class MouseButton : std::uint8_t { Left, Right };

enum Modifier : std::uint8_t { kModifierShift = 1, kModifierAlt = 2, kModifierControl = 4 };

struct InputEvent {
  InputKind kind = InputKind::Character;
  std::uint16_t code = 0;
  std::uint8_t modifiers = 0;
  ScrollBar bar = ScrollBar::Vertical;
  // Of a button: the terminal cell under the mouse, counted from 0.
  std::int32_t column = 0;
  std::int32_t row = 0;

  static InputEvent Character(std::uint16_t code) {
    return {.kind = InputKind::Character, .code = code};
  }
  static InputEvent Key(std::uint16_t virtualKey, std::uint8_t modifiers = 0) {
    return {.kind = InputKind::Key, .code = virtualKey, .modifiers = modifiers};
  }
  static InputEvent Wheel(ScrollBar bar, ScrollRequest request) {
    return {.kind = InputKind::Wheel, .code = static_cast<std::uint16_t>(request), .bar = bar};
  }
  static InputEvent Button(MouseButton button, bool down, Point cell) {
    return {.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp,
            .code = static_cast<std::uint16_t>(button),
            .column = cell.x,
            .row = cell.y};
  }
  static InputEvent SystemMenu() { return {.kind = InputKind::SystemMenu}; }
  static InputEvent Unconvertible() { return {.kind = InputKind::Unconvertible}; }

  Point Cell() const { return {column, row}; }

  bool operator==(const InputEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const InputEvent& event);

}  // namespace tavorix::platform::terminal
