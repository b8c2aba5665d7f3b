// The process's session with the desktop: the toolkit started on the display under the program's
// class (the X11 WM_CLASS and the application id), the desktop's settings that the windows follow
// (the caret's blink), and the report of the first frame that a measuring script may ask for.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/gtk/DesktopContext.h"

namespace tavorix::platform::desktop {

class GtkSession {
 public:
  // Starts the toolkit; nullptr with `failure` set when the display cannot be opened.
  static std::unique_ptr<GtkSession> Open(std::string_view programClass, std::string& failure);
  ~GtkSession();
  GtkSession(const GtkSession&) = delete;
  GtkSession& operator=(const GtkSession&) = delete;

  CaretBlink Blink() const;
  // Device pixels per pixel on the display's first monitor.
  int Scale() const;
  // A window drew a frame. With TAVORIX4_FIRST_PAINT_FD naming a descriptor, the first one is
  // reported there in one line once it has reached the X server, and the descriptor is closed.
  void FrameDrawn(GtkWidget* widget);

 private:
  GtkSession() = default;
  static void FramePainted(GdkFrameClock* clock, gpointer session);

  int firstPaintFd_ = -1;
  bool watching_ = false;
};

}  // namespace tavorix::platform::desktop
