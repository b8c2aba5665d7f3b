#include "platform/gtk/WindowIcon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include "platform/gtk/MainIcon.h"

namespace tavorix::platform::desktop {

namespace {

// Items of the icon property sent in one request at most.
constexpr std::size_t kItemsPerRequest = 2048;

// The pictures are PNG files: they are read as such, without looking up their type in the
// desktop's file-type database (which would be loaded for it).
GdkPixbuf* DecodePng(const EmbeddedPicture& picture) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* decoded = nullptr;
  if (gdk_pixbuf_loader_write(loader, picture.png, picture.length, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    decoded = gdk_pixbuf_loader_get_pixbuf(loader);
    if (decoded != nullptr) g_object_ref(decoded);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return decoded;
}

// Appends `picture` to the window's _NET_WM_ICON: its width, its height, then its pixels as
// non-premultiplied ARGB, a row at a time into requests of a bounded size.
void AppendToIconProperty(Display* display, ::Window window, Atom property, GdkPixbuf* picture,
                          bool first) {
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const bool alpha = gdk_pixbuf_get_has_alpha(picture) != FALSE;
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  // Xlib takes the items of a 32-bit property as longs.
  std::vector<long> items{width, height};
  items.reserve(std::max<std::size_t>(kItemsPerRequest, static_cast<std::size_t>(width) + 2));
  int mode = first ? PropModeReplace : PropModeAppend;
  const auto send = [&] {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    mode = PropModeAppend;
    items.clear();
  };
  for (int y = 0; y < height; ++y) {
    if (items.size() + static_cast<std::size_t>(width) > kItemsPerRequest) send();
    const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const guchar* p = row + static_cast<std::ptrdiff_t>(x) * channels;
      const unsigned long a = alpha ? p[3] : 0xFF;
      items.push_back(static_cast<long>(a << 24 | static_cast<unsigned long>(p[0]) << 16 |
                                        static_cast<unsigned long>(p[1]) << 8 | p[2]));
    }
  }
  if (!items.empty()) send();
}

// The pictures up to this size go into the property when the window is realized, the larger
// ones (most of the pixels, for a desktop's switcher and overviews) once its first frame is shown.
constexpr int kFirstIconSizes = 64;

// Writes the pictures of the icon whose sizes are within [smallest, largest] into the property,
// after what it holds (or in place of it, with `replace`).
void WriteIconPictures(GdkWindow* window, int smallest, int largest, bool replace) {
  Display* display = GDK_WINDOW_XDISPLAY(window);
  const Atom property =
      gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_WM_ICON");
  bool first = replace;
  for (std::size_t i = 0; i < kMainIconCount; ++i) {
    if (kMainIcon[i].size < smallest || kMainIcon[i].size > largest) continue;
    GdkPixbuf* picture = DecodePng(kMainIcon[i]);
    if (picture == nullptr) continue;
    AppendToIconProperty(display, GDK_WINDOW_XID(window), property, picture, first);
    first = false;
    g_object_unref(picture);
  }
}

gboolean WriteLargerPictures(gpointer toplevel) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(toplevel));
  if (window != nullptr) WriteIconPictures(window, kFirstIconSizes + 1, G_MAXINT, false);
  g_object_unref(toplevel);
  return G_SOURCE_REMOVE;
}

void FirstFrameShown(GdkFrameClock* clock, GtkWidget* toplevel) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(FirstFrameShown),
                                       toplevel);
  g_idle_add(WriteLargerPictures, g_object_ref(toplevel));
}

void Realized(GtkWidget* toplevel, gpointer /*unused*/) {
  GdkWindow* window = gtk_widget_get_window(toplevel);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return;
  WriteIconPictures(window, 0, kFirstIconSizes, true);
  if (GdkFrameClock* clock = gdk_window_get_frame_clock(window)) {
    g_signal_connect_object(clock, "after-paint", G_CALLBACK(FirstFrameShown), toplevel,
                            static_cast<GConnectFlags>(0));
  }
}

}  // namespace

void SetWindowIcon(GtkWidget* toplevel) {
  if (GDK_IS_X11_DISPLAY(gtk_widget_get_display(toplevel))) {
    g_signal_connect_after(toplevel, "realize", G_CALLBACK(Realized), nullptr);
    if (gtk_widget_get_realized(toplevel)) Realized(toplevel, nullptr);
    return;
  }
  GList* pictures = nullptr;
  for (std::size_t i = 0; i < kMainIconCount; ++i) {
    if (GdkPixbuf* picture = DecodePng(kMainIcon[i])) pictures = g_list_append(pictures, picture);
  }
  gtk_window_set_icon_list(GTK_WINDOW(toplevel), pictures);
  g_list_free_full(pictures, g_object_unref);
}

GdkPixbuf* IconPicture(int size) {
  if (kMainIconCount == 0) return nullptr;
  std::size_t chosen = kMainIconCount - 1;
  for (std::size_t i = 0; i < kMainIconCount; ++i) {
    if (kMainIcon[i].size >= size) {
      chosen = i;
      break;
    }
  }
  GdkPixbuf* picture = DecodePng(kMainIcon[chosen]);
  if (picture == nullptr ||
      (gdk_pixbuf_get_width(picture) == size && gdk_pixbuf_get_height(picture) == size)) {
    return picture;
  }
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, size, size, GDK_INTERP_BILINEAR);
  g_object_unref(picture);
  return scaled;
}

}  // namespace tavorix::platform::desktop
