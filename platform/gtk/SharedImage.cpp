#include "platform/gtk/SharedImage.h"

// Xlib first: the extension's header builds on it.
#include <X11/Xlib.h>

#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace tavorix::platform::desktop {

namespace {

// What a shared picture holds besides its image.
struct Shared {
  Display* display = nullptr;
  XShmSegmentInfo segment{};
  Pixmap pixmap = 0;
  cairo_surface_t* shown = nullptr;  // the pixmap's surface
};

const cairo_user_data_key_t kSharedKey{};

void Release(void* data) {
  auto* shared = static_cast<Shared*>(data);
  if (shared->shown != nullptr) cairo_surface_destroy(shared->shown);
  // The server draws what it was asked to from the pixmap before it frees it, and keeps its own
  // hold on the memory until it detaches it.
  if (shared->pixmap != 0) XFreePixmap(shared->display, shared->pixmap);
  XShmDetach(shared->display, &shared->segment);
  XFlush(shared->display);
  shmdt(shared->segment.shmaddr);
  delete shared;
}

Shared* SharedOf(cairo_surface_t* image) {
  return image != nullptr ? static_cast<Shared*>(cairo_surface_get_user_data(image, &kSharedKey))
                          : nullptr;
}

// Whether the server's pixmaps of the default visual hold pixels as cairo's 24-bit images do.
bool PixmapsMatchImages(Display* display) {
  // One question to the server: the format is given only where the extension is there and makes
  // shared pixmaps.
  if (XShmPixmapFormat(display) != ZPixmap) return false;
  const int screen = DefaultScreen(display);
  const Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
    return false;
  }
  const bool littleEndian = [] {
    const std::uint16_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
  }();
  if (ImageByteOrder(display) != (littleEndian ? LSBFirst : MSBFirst)) return false;
  int formats = 0;
  XPixmapFormatValues* values = XListPixmapFormats(display, &formats);
  bool thirtyTwoBits = false;
  for (int i = 0; i < formats; ++i) {
    if (values[i].depth == 24) thirtyTwoBits = values[i].bits_per_pixel == 32;
  }
  if (values != nullptr) XFree(values);
  return thirtyTwoBits;
}

cairo_surface_t* NewSharedImage(GdkDisplay* gdkDisplay, Size size, int scale) {
  if (size.width <= 0 || size.height <= 0 || scale < 1) return nullptr;
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const int width = size.width * scale, height = size.height * scale;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  auto* shared = new Shared;
  shared->display = display;
  shared->segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(stride) * height, IPC_CREAT | 0600);
  if (shared->segment.shmid < 0) {
    delete shared;
    return nullptr;
  }
  shared->segment.shmaddr = static_cast<char*>(shmat(shared->segment.shmid, nullptr, 0));
  shared->segment.readOnly = False;
  if (shared->segment.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    delete shared;
    return nullptr;
  }
  // A server that cannot reach the memory (not on this machine) refuses it: once per picture, the
  // answer is waited for.
  gdk_x11_display_error_trap_push(gdkDisplay);
  const Bool attached = XShmAttach(display, &shared->segment);
  XSync(display, False);
  const bool refused = gdk_x11_display_error_trap_pop(gdkDisplay) != 0 || !attached;
  // The memory goes away once both sides have let go of it.
  shmctl(shared->segment.shmid, IPC_RMID, nullptr);
  if (refused) {
    shmdt(shared->segment.shmaddr);
    delete shared;
    return nullptr;
  }
  const int screen = DefaultScreen(display);
  shared->pixmap = XShmCreatePixmap(display, RootWindow(display, screen), shared->segment.shmaddr,
                                    &shared->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 24);
  shared->shown = cairo_xlib_surface_create(display, shared->pixmap, DefaultVisual(display, screen),
                                            width, height);
  cairo_surface_set_device_scale(shared->shown, scale, scale);
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shared->segment.shmaddr),
                                          CAIRO_FORMAT_RGB24, width, height, stride);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(shared->shown) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(image, &kSharedKey, shared, Release) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    Release(shared);
    return nullptr;
  }
  cairo_surface_set_device_scale(image, scale, scale);
  return image;
}

}  // namespace

ImageMaker SharedImages(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display) ||
      !PixmapsMatchImages(GDK_DISPLAY_XDISPLAY(display))) {
    return {};
  }
  return [display](Size size, int scale) { return NewSharedImage(display, size, scale); };
}

cairo_surface_t* ShownSurface(cairo_surface_t* image) {
  const Shared* shared = SharedOf(image);
  return shared != nullptr ? shared->shown : image;
}

void WaitForReads(cairo_surface_t* image) {
  if (const Shared* shared = SharedOf(image)) XSync(shared->display, False);
}

}  // namespace tavorix::platform::desktop
