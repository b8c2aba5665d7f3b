// The platform layer: a small window system of our own, shaped like the one the program expects.
//
// `Platform` owns the backend and the parts of the window system, each a class of one job:
//
//   Messages()   MessageQueue     the queue, sending and dispatching, default processing, key state
//   Windows()    WindowManager    classes and windows, their data, places, showing, focus
//   Frame()      WindowFrame      title, scroll bars and system menu
//   Painting()   WindowPainting   invalid areas and the paint cycle
//   Drawing()    PixelDrawing     text, fills, surfaces and copies in the backend's pixels
//   Caret()      TextCaret        the caret and the input method's conversion window
//   Clipboard()  SystemClipboard  the clipboard
//   Dialogs()    UserDialogs      the bell, message boxes and the help viewer
//   Native()     NativeEvents     the backends' way in: native events become messages
//
// so that a call names the part it uses: `platform.Drawing().FillRect(...)`. Everything that needs
// a real display or terminal is asked of the backend's part of the same name (platform/Backend.h).
// Outside the window system proper, each with one implementation per operating system: the
// settings store (UserSettings.h), libraries (Libraries.h), the executable's path
// (ExecutablePath.h) and the locale's text (LocaleText.h).
//
// Pixels are the backend's: in the terminal and headless backends one cell is one pixel.
// All text handed to or from the platform is code page 932 bytes; only backends convert.
#pragma once

#include <memory>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/NativeEvents.h"
#include "platform/PixelDrawing.h"
#include "platform/SystemClipboard.h"
#include "platform/TextCaret.h"
#include "platform/UserDialogs.h"
#include "platform/WindowFrame.h"
#include "platform/WindowManager.h"
#include "platform/WindowPainting.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

class Backend;

class Platform {
 public:
  explicit Platform(std::unique_ptr<Backend> backend);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Backend& GetBackend() { return *backend_; }

  MessageQueue& Messages() { return messages_; }
  WindowManager& Windows() { return windows_; }
  WindowFrame& Frame() { return frame_; }
  WindowPainting& Painting() { return painting_; }
  PixelDrawing& Drawing() { return drawing_; }
  TextCaret& Caret() { return caret_; }
  SystemClipboard& Clipboard() { return clipboard_; }
  UserDialogs& Dialogs() { return dialogs_; }
  NativeEvents& Native() { return native_; }

 private:
  std::unique_ptr<Backend> backend_;
  WindowTable table_;
  MessageQueue messages_;
  WindowManager windows_;
  WindowFrame frame_;
  WindowPainting painting_;
  PixelDrawing drawing_;
  TextCaret caret_;
  SystemClipboard clipboard_;
  UserDialogs dialogs_;
  NativeEvents native_;
};

namespace detail {
// The installed platform. Constant-initialised, so that reaching it, which every layer does all
// the time, needs no guard; inline so that it costs a load.
extern constinit std::unique_ptr<Platform> installedPlatform;
[[noreturn]] void NoPlatformInstalled();
}  // namespace detail

// The process's platform, installed once at start-up (or by a test fixture). A platform that is
// removed or replaced destroys the windows it still has first, while it is still the installed
// one, so that each window's procedure releases what it keeps for its window.
inline Platform& ThePlatform() {
  if (!detail::installedPlatform) [[unlikely]]
    detail::NoPlatformInstalled();
  return *detail::installedPlatform;
}
inline bool HasPlatform() {
  return detail::installedPlatform != nullptr;
}
void InstallPlatform(std::unique_ptr<Platform> platform);
void RemovePlatform();

}  // namespace tavorix::platform
