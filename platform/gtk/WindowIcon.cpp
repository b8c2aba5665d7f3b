#include "platform/gtk/WindowIcon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gtk/MainIcon.h"

namespace tavorix::platform::desktop {

namespace {

// Items of the icon property sent in one request at most.
constexpr std::size_t kItemsPerRequest = 2048;

// A picture as the toolkit's own (non-premultiplied RGBA bytes); the caller owns it.
GdkPixbuf* NewPixbuf(const EmbeddedPicture& picture) {
  const int size = picture.size;
  GdkPixbuf* made = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
  if (made == nullptr) return nullptr;
  const int stride = gdk_pixbuf_get_rowstride(made);
  guchar* pixels = gdk_pixbuf_get_pixels(made);
  for (int y = 0; y < size; ++y) {
    guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    const std::uint32_t* from = picture.argb + static_cast<std::ptrdiff_t>(y) * size;
    for (int x = 0; x < size; ++x) {
      const std::uint32_t argb = from[x];
      row[4 * x] = static_cast<guchar>(argb >> 16);
      row[4 * x + 1] = static_cast<guchar>(argb >> 8);
      row[4 * x + 2] = static_cast<guchar>(argb);
      row[4 * x + 3] = static_cast<guchar>(argb >> 24);
    }
  }
  return made;
}

// The pictures are read once, when they go into the property: their pages are given back as they
// are read (they are read again from the program's file should they be needed), so that the
// icon's pixels do not stay in the program's memory. Gives back the pages of `picture` up to the
// last one that `end` completes (with `last`, up to the one `end` is in: a picture's last page
// holds nothing else). Always from the picture's start: reading a page maps its neighbours in
// the program's file too, also pages given back before.
void ReleasePages(const EmbeddedPicture& picture, const std::uint32_t* end, bool last) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(picture.argb);
  auto stop = reinterpret_cast<std::uintptr_t>(end);
  stop = last && page <= kPicturePage ? (stop + page - 1) / page * page : stop / page * page;
  if (from % page == 0 && from < stop) {
    madvise(reinterpret_cast<void*>(from), stop - from, MADV_DONTNEED);
  }
}

// Appends `picture` to the window's _NET_WM_ICON: its width, its height, then its pixels as
// non-premultiplied ARGB, a row at a time into requests of a bounded size.
void AppendToIconProperty(Display* display, ::Window window, Atom property,
                          const EmbeddedPicture& picture, bool first) {
  const auto size = static_cast<std::size_t>(picture.size);
  // Xlib takes the items of a 32-bit property as longs.
  std::vector<long> items{picture.size, picture.size};
  items.reserve(std::max(kItemsPerRequest, size + 2));
  int mode = first ? PropModeReplace : PropModeAppend;
  const auto send = [&] {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    mode = PropModeAppend;
    items.clear();
  };
  for (std::size_t y = 0; y < size; ++y) {
    const std::uint32_t* row = picture.argb + y * size;
    if (items.size() + size > kItemsPerRequest) {
      send();
      ReleasePages(picture, row, false);
    }
    items.insert(items.end(), row, row + size);
  }
  if (!items.empty()) send();
  ReleasePages(picture, picture.argb + size * size, true);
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
    AppendToIconProperty(display, GDK_WINDOW_XID(window), property, kMainIcon[i], first);
    first = false;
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
    if (GdkPixbuf* picture = NewPixbuf(kMainIcon[i])) pictures = g_list_append(pictures, picture);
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
  GdkPixbuf* picture = NewPixbuf(kMainIcon[chosen]);
  if (picture == nullptr ||
      (gdk_pixbuf_get_width(picture) == size && gdk_pixbuf_get_height(picture) == size)) {
    return picture;
  }
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, size, size, GDK_INTERP_BILINEAR);
  g_object_unref(picture);
  return scaled;
}

}  // namespace tavorix::platform::desktop
