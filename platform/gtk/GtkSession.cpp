#include "platform/gtk/GtkSession.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <malloc.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace tavorix::platform::desktop {

namespace {

constexpr char kFirstPaintVariable[] = "TAVORIX4_FIRST_PAINT_FD";

// The atoms that the toolkit asks the X server for one at a time while it makes, frames and shows
// the first window, each question waiting for its answer. Asked for together beforehand, they are
// one wait: the X library keeps the answers, and the toolkit's questions are answered from them.
// (One missing here is asked for as before; one the toolkit does not ask for only costs a name.)
// Atoms the toolkit asks for only if they exist are left out: asking would make them.
const char* const kFirstWindowAtoms[] = {
    "_NET_SUPPORTING_WM_CHECK",
    "_MOTIF_WM_HINTS",
    "_NET_WM_OPAQUE_REGION",
    "WM_STATE",
    "XdndAware",
    "XdndProxy",
    "_GTK_THEME_VARIANT",
    "_GTK_HIDE_TITLEBAR_WHEN_MAXIMIZED",
    "_GTK_EDGE_CONSTRAINTS",
};

void AskForFirstWindowAtoms() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  constexpr int kCount = static_cast<int>(std::size(kFirstWindowAtoms));
  Atom atoms[kCount];
  XInternAtoms(GDK_DISPLAY_XDISPLAY(display), const_cast<char**>(kFirstWindowAtoms), kCount, False,
               atoms);
}

}  // namespace

std::unique_ptr<GtkSession> GtkSession::Open(std::string_view programClass, std::string& failure) {
  // X11 first, also under Wayland (through its X server): there each drawing call is on the
  // screen before it returns. A Wayland display alone is taken where there is no X11.
  gdk_set_allowed_backends("x11,*");
  // Everything is drawn with cairo: without this, the look-up of the visual for the frame the
  // window draws itself would load the whole GL stack (tens of megabytes, tens of milliseconds).
  // A user's own setting is kept.
  g_setenv("GDK_GL", "disable", FALSE);
  const std::string name(programClass);
  if (!name.empty()) g_set_prgname(name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* named = display != nullptr && *display != '\0' ? display : wayland;
    // A window forced without a display to open names none.
    failure = named != nullptr && *named != '\0' ? std::string("cannot open the display ") + named
                                                 : "no display is set (DISPLAY, WAYLAND_DISPLAY)";
    return nullptr;
  }
  if (!name.empty()) gdk_set_program_class(name.c_str());
  // The font map starts reading the font configuration on a thread of its own when it is made:
  // made now, that reading goes on while the toolkit reads its settings and theme, before the
  // grid's font is first needed. Two heaps: the main thread's, and one that the other threads
  // (that reading, the toolkit's few workers) share. With one heap for all, the two readings wait
  // on each other's allocations; with a heap for each thread, a third of a megabyte more is
  // resident for the same data.
  mallopt(M_ARENA_MAX, 2);
  pango_cairo_font_map_get_default();
  AskForFirstWindowAtoms();
  std::unique_ptr<GtkSession> session(new GtkSession);
  if (const char* fd = std::getenv(kFirstPaintVariable); fd != nullptr && *fd != '\0') {
    session->firstPaintFd_ = std::atoi(fd);
  }
  // The variable is for this program only, not for what it may start.
  g_unsetenv(kFirstPaintVariable);
  return session;
}

GtkSession::~GtkSession() {
  if (firstPaintFd_ >= 0) close(firstPaintFd_);
}

CaretBlink GtkSession::Blink() const {
  gboolean blinks = TRUE;
  gint time = 1200;
  gint timeout = 10;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blinks, "gtk-cursor-blink-time",
               &time, "gtk-cursor-blink-timeout", &timeout, nullptr);
  CaretBlink blink;
  blink.blinks = blinks != FALSE && time > 0;
  // On for two thirds of the cycle and off for one, as the toolkit's own text fields.
  blink.onMs = std::max(time * 2 / 3, 1);
  blink.offMs = std::max(time / 3, 1);
  blink.timeoutMs = timeout * 1000;
  return blink;
}

int GtkSession::Scale() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display != nullptr ? gdk_display_get_monitor(display, 0) : nullptr;
  return monitor != nullptr ? std::max(gdk_monitor_get_scale_factor(monitor), 1) : 1;
}

void GtkSession::FrameDrawn(GtkWidget* widget) {
  if (firstPaintFd_ < 0 || watching_) return;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
  if (clock == nullptr) return;
  watching_ = true;
  g_signal_connect(clock, "after-paint", G_CALLBACK(FramePainted), this);
}

void GtkSession::FramePainted(GdkFrameClock* clock, gpointer data) {
  auto* session = static_cast<GtkSession*>(data);
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(FramePainted), data);
  gdk_display_sync(gdk_display_get_default());
  static const char kLine[] = "painted\n";
  if (write(session->firstPaintFd_, kLine, sizeof kLine - 1) < 0) {
    // Nobody is listening any more; the program goes on all the same.
  }
  close(session->firstPaintFd_);
  session->firstPaintFd_ = -1;
}

}  // namespace tavorix::platform::desktop
