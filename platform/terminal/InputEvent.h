// What the terminal's input means, decoded from its bytes: typed characters in code page 932,
// keys with their modifiers, the mouse wheel, and the system-menu key.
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
};

enum Modifier : std::uint8_t { kModifierShift = 1, kModifierAlt = 2, kModifierControl = 4 };

struct InputEvent {
  InputKind kind = InputKind::Character;
  std::uint16_t code = 0;
  std::uint8_t modifiers = 0;
  ScrollBar bar = ScrollBar::Vertical;

  static InputEvent Character(std::uint16_t code) { return {InputKind::Character, code}; }
  static InputEvent Key(std::uint16_t virtualKey, std::uint8_t modifiers = 0) {
    return {InputKind::Key, virtualKey, modifiers};
  }
  static InputEvent Wheel(ScrollBar bar, ScrollRequest request) {
    return {InputKind::Wheel, static_cast<std::uint16_t>(request), 0, bar};
  }
  static InputEvent SystemMenu() { return {InputKind::SystemMenu}; }
  static InputEvent Unconvertible() { return {InputKind::Unconvertible}; }

  bool operator==(const InputEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const InputEvent& event);

}  // namespace tavorix::platform::terminal
