#include "platform/gtk/KeyTranslation.h"

#include "platform/Message.h"

namespace tavorix::platform::desktop {

namespace {

struct KeyName {
  std::uint32_t keysym;
  std::uint16_t virtualKey;
  std::uint8_t control;  // 0xFF: none
};

constexpr std::uint8_t kNone = 0xFF;
constexpr std::uint16_t kKeyCancel = 0x03;  // Ctrl+Break
constexpr std::uint16_t kKeyPause = 0x13;

// The keys of the keyboard's editing block, the keypad without Num Lock, the function keys and
// the modifiers, by their keysyms.
constexpr KeyName kKeys[] = {
    {0xFF08, kKeyBack, 8},       {0xFF09, kKeyTab, 9},         {0xFE20, kKeyTab, 9},
    {0xFF0D, kKeyReturn, 13},    {0xFF8D, kKeyReturn, 13},     {0xFF1B, kKeyEscape, 27},
    {0xFF0B, kKeyClear, kNone},  {0xFF9D, kKeyClear, kNone},   {0xFF62, kKeyExecute, kNone},
    {0xFF50, kKeyHome, kNone},   {0xFF95, kKeyHome, kNone},    {0xFF51, kKeyLeft, kNone},
    {0xFF96, kKeyLeft, kNone},   {0xFF52, kKeyUp, kNone},      {0xFF97, kKeyUp, kNone},
    {0xFF53, kKeyRight, kNone},  {0xFF98, kKeyRight, kNone},   {0xFF54, kKeyDown, kNone},
    {0xFF99, kKeyDown, kNone},   {0xFF55, kKeyPrior, kNone},   {0xFF9A, kKeyPrior, kNone},
    {0xFF56, kKeyNext, kNone},   {0xFF9B, kKeyNext, kNone},    {0xFF57, kKeyEnd, kNone},
    {0xFF9C, kKeyEnd, kNone},    {0xFF63, kKeyInsert, kNone},  {0xFF9E, kKeyInsert, kNone},
    {0xFFFF, kKeyDelete, kNone}, {0xFF9F, kKeyDelete, kNone},  {0xFFE1, kKeyShift, kNone},
    {0xFFE2, kKeyShift, kNone},  {0xFFE3, kKeyControl, kNone}, {0xFFE4, kKeyControl, kNone},
    {0xFFE9, kKeyMenu, kNone},   {0xFFEA, kKeyMenu, kNone},    {0xFF13, kKeyPause, kNone},
    {0xFF6B, kKeyCancel, 3},     {0x0020, kKeySpace, kNone},
};

constexpr std::uint32_t kF1 = 0xFFBE;
constexpr std::uint32_t kF12 = 0xFFC9;

}  // namespace

TranslatedKey TranslateKey(std::uint32_t keysym, std::uint32_t unicode, KeyModifiers modifiers) {
  TranslatedKey key;
  std::uint8_t control = kNone;
  for (const KeyName& name : kKeys) {
    if (name.keysym == keysym) {
      key.virtualKey = name.virtualKey;
      control = name.control;
    }
  }
  if (keysym >= kF1 && keysym <= kF12) {
    key.virtualKey = static_cast<std::uint16_t>(kKeyF1 + (keysym - kF1));
  }
  // Letters and digits have their upper-case character as their virtual key.
  if (keysym >= 'a' && keysym <= 'z') key.virtualKey = static_cast<std::uint16_t>(keysym - 0x20);
  if ((keysym >= 'A' && keysym <= 'Z') || (keysym >= '0' && keysym <= '9')) {
    key.virtualKey = static_cast<std::uint16_t>(keysym);
  }
  key.system = modifiers.alt || key.virtualKey == kKeyF10 || key.virtualKey == kKeyMenu;
  if (key.system) return key;
  if (modifiers.control) {
    // Ctrl with a letter or one of @ [ \ ] ^ _ types the control character below it; Ctrl with
    // Pause is the break.
    if (keysym >= 'a' && keysym <= 'z') control = static_cast<std::uint8_t>(keysym - 'a' + 1);
    if (keysym >= '@' && keysym <= '_') control = static_cast<std::uint8_t>(keysym - '@');
    if (keysym == 0xFF13) control = 3;
  }
  if (control != kNone) {
    key.control = control;
  } else if (!modifiers.control && unicode >= 0x20 && unicode != 0x7F) {
    key.text = unicode;
  }
  return key;
}

}  // namespace tavorix::platform::desktop
