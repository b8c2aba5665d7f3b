// What the desktop windows share: the platform they report to, the event pump, the grid font,
// the text conversion, the program's icon and class, the desktop's caret blink and the report of
// the first frame.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/Message.h"

namespace tavorix::platform {
class Platform;
}

namespace tavorix::platform::desktop {

class CellFont;
class DesktopWindow;
class EventPump;
class TextConversion;

// How the desktop blinks a caret: on and off times, and how long after the last key it goes on
// blinking before it stays on. No blinking at all when `blinks` is false.
struct CaretBlink {
  bool blinks = true;
  int onMs = 800;
  int offMs = 400;
  int timeoutMs = 10000;
};

struct DesktopContext {
  Platform* platform = nullptr;
  EventPump* events = nullptr;
  CellFont* font = nullptr;
  TextConversion* conversion = nullptr;
  CaretBlink blink;
  // The open window of a handle; nullptr when it is gone.
  std::function<DesktopWindow*(WindowHandle)> find;
  // Told once a window has shown its first frame.
  std::function<void(GtkWidget*)> firstFrame;
  std::function<void()> beep;
};

}  // namespace tavorix::platform::desktop
