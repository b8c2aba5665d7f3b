// The messages of the window system: their kinds, what their parameters carry, and the window
// procedure that receives them. The keys and requests named here are what those parameters hold.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace tavorix::platform {

using WindowHandle = std::uint32_t;  // 0: no window

enum class MessageKind : std::uint16_t {
  Create,  // lParam: const CreateParams*; result -1 refuses the creation
  Destroy,
  Close,  // wParam: 0 the user closes the window, 1 the program's shut-down closes it
  QueryEndSession,
  Size,           // wParam: SizeKind; lParam: MakeLong(client width, client height)
  GetMinMaxInfo,  // lParam: MinMaxInfo*
  Activate,       // wParam: 0 deactivated, 1 activated
  SetFocus,
  KillFocus,
  Paint,
  EraseBackground,  // wParam: the Canvas::id of the window canvas; GetUpdateRect gives the area
  SetFont,          // wParam: FontHandle; lParam: non-zero asks for a redraw
  GetFont,          // result: FontHandle
  HScroll,          // wParam: MakeLong(ScrollRequest, thumb position)
  VScroll,
  Copy,
  SysCommand,  // wParam: command number (SysCommandClose for the close item)
  KeyDown,     // wParam: VirtualKey
  KeyUp,
  SysKeyDown,  // a key pressed with Alt, and F10
  SysKeyUp,
  Character,  // wParam: one byte of code page 932 text (a double-byte character is two)
  Help,
  Compacting,
  MouseMove,  // lParam: MakeLong(x, y) in client pixels
  LButtonDown,
  LButtonUp,
  LButtonDoubleClick,
  RButtonDown,
  RButtonUp,
  RButtonDoubleClick,
  Cut,
  Paste,
  Clear,
  Undo,
  Command,
  InitMenuPopup,
  SettingChange,
  DeviceModeChange,
  Quit,  // wParam: the quit code
};

struct Message {
  WindowHandle window = 0;
  MessageKind kind = MessageKind::Quit;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

constexpr std::intptr_t MakeLong(std::int32_t low, std::int32_t high) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(low & 0xFFFF));
}
constexpr std::uint16_t LowWord(std::uintptr_t v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint16_t HighWord(std::uintptr_t v) {
  return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}

using WindowProcedure = std::intptr_t (*)(WindowHandle, MessageKind, std::uintptr_t wParam,
                                          std::intptr_t lParam);

// Virtual keys, with the values the keyboard layer of the program's home platform gives them.
enum VirtualKey : std::uint16_t {
  kKeyBack = 0x08,
  kKeyTab = 0x09,
  kKeyClear = 0x0C,
  kKeyReturn = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyMenu = 0x12,  // Alt
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPrior = 0x21,
  kKeyNext = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyExecute = 0x2B,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyF1 = 0x70,
  kKeyF10 = 0x79,
  kKeyF12 = 0x7B,
};

enum class SizeKind : std::uint16_t { Restored = 0, Minimized = 1, Maximized = 2 };

// How a window is shown: asked of the window manager and the backend, and kept per window.
enum class ShowState : std::uint8_t { Hide, Normal, Minimized, Maximized, Default };

enum class ScrollRequest : std::uint16_t {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7,
  EndScroll = 8,
};

enum class ScrollBar : std::uint8_t { Horizontal = 0, Vertical = 1 };

// The commands of the system menu (SysCommand's wParam).
constexpr std::uint32_t kSysCommandSize = 0xF000;
constexpr std::uint32_t kSysCommandMove = 0xF010;
constexpr std::uint32_t kSysCommandMinimize = 0xF020;
constexpr std::uint32_t kSysCommandMaximize = 0xF030;
constexpr std::uint32_t kSysCommandClose = 0xF060;
// The system menu is to be opened from the keyboard (F10 released: lParam 0; Alt+Space: lParam
// ' '); default processing asks the backend to open it.
constexpr std::uint32_t kSysCommandKeyMenu = 0xF100;
constexpr std::uint32_t kSysCommandRestore = 0xF120;

// What a window procedure fills in on GetMinMaxInfo.
struct MinMaxInfo {
  Size maxTrackSize;
  Size minTrackSize;
};

}  // namespace tavorix::platform
