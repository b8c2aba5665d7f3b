// What a key of the desktop means to the window system: the virtual key of its key messages, and
// the character it types when the input method leaves it alone. Keys are the X keysyms that GDK
// reports (GDK_KEY_* has the same values).
#pragma once

#include <cstdint>
#include <optional>

namespace tavorix::platform::desktop {

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct TranslatedKey {
  std::uint16_t virtualKey = 0;  // 0: the key has no virtual key of its own
  // Pressed with Alt, or F10: the key messages are system keys, and no character is typed.
  bool system = false;
  // A control character the key types (Enter 13, Backspace 8, Tab 9, Escape 27, Ctrl+C 3 and
  // the other Ctrl+letter codes); nothing when it types none or only text.
  std::optional<std::uint8_t> control;
  // The Unicode character the key types as text when the input method did not take it; 0 for
  // none.
  std::uint32_t text = 0;
};

// `unicode` is the key's character as the keyboard layout gives it (gdk_keyval_to_unicode), or 0.
TranslatedKey TranslateKey(std::uint32_t keysym, std::uint32_t unicode, KeyModifiers modifiers);

}  // namespace tavorix::platform::desktop
