// What the Windows backend keeps for each window, surface and font, and the native events it
// keeps until the program's loop takes them. Only the backend's own files use this.
#pragma once

#include "platform/win32/WindowsApi.h"

#include <cstdint>
#include <map>
#include <string>

#include "platform/Platform.h"
#include "platform/win32/Win32Backend.h"

namespace tavorix::platform::win32 {

// A picture in memory with its drawing context: a window's kept client area, or a surface.
struct MemoryPicture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  Size size;

  bool Make(Size pictureSize);
  void Release();
  // The bitmap no longer belongs to the picture (the clipboard took it).
  HBITMAP TakeBitmap();
};

struct NativeWindow {
  WindowHandle handle = 0;
  HWND hwnd = nullptr;
  MemoryPicture picture;  // the client area as last drawn
  bool drawn = false;     // something was drawn into the picture since the window was shown
};

struct NativeSurface {
  MemoryPicture picture;
};

struct NativeFont {
  HFONT font = nullptr;
  Size cell;
  LOGFONTW description{};
};

// A native event, kept from inside the window procedure until it can become a message.
struct KeptEvent {
  enum class Kind : std::uint8_t {
    Character,
    Key,
    Resize,
    Focus,
    Activate,
    Close,
    Scroll,
    Mouse,
    SysCommand,
    Help
  };
  Kind kind = Kind::Character;
  WindowHandle window = 0;
  std::uint32_t code = 0;  // byte, virtual key, size kind, scroll request, message kind, command
  bool flag = false;       // key down, focus gained, window activated
  bool system = false;     // a system key
  ScrollBar bar = ScrollBar::Vertical;
  Point point;      // client size, mouse position, thumb position (x)
  Size windowSize;  // Resize: the whole window
};

// The open help windows, one for each help file.
struct Win32Backend::HelpWindows {
  std::map<std::string, HWND> byFile;
  bool classRegistered = false;
};

COLORREF ToColorRef(Rgb color);
RECT ToRect(Rect area);

}  // namespace tavorix::platform::win32
