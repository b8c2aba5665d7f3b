/*
 * Puts copied text and pictures on the desktop's clipboard through GTK. Text is converted by
 * ClipboardUtf8; a picture is taken from the drawing backend as a cairo surface and copied into a
 * pixbuf. A copy handed to GTK sets owned_, without which the destructor stores nothing.
 */
#include "platform/gtk/DesktopClipboard.h"

#include <gtk/gtk.h>

#include "platform/gtk/GtkDrawing.h"
#include "platform/gtk/ImageSurface.h"
#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {

namespace {

::GtkClipboard* Desktop() {
  return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

// The picture's own pixels (device pixels, so a scaled display's sharp picture stays sharp).
GdkPixbuf* PixbufOf(cairo_surface_t* picture) {
  // The loop below reads the surface's memory directly, so cairo must first finish any pending
  // drawing.
  cairo_surface_flush(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (pixbuf == nullptr || data == nullptr) return pixbuf;
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    guchar* to = pixels + y * rowstride;
    for (int x = 0; x < width; ++x) {
      // Red sits in bits 16 to 23: 0x00336699 gives the bytes 0x33, 0x66, 0x99. The top byte is
      // dropped, as the pixbuf has no alpha.
      const std::uint32_t pixel = from[x];
      to[x * 3] = static_cast<guchar>(pixel >> 16);
      to[x * 3 + 1] = static_cast<guchar>(pixel >> 8);
      to[x * 3 + 2] = static_cast<guchar>(pixel);
    }
  }
  return pixbuf;
}

}  // namespace

std::string ClipboardUtf8(std::string_view cp932, TextConversion& conversion) {
  if (const auto end = cp932.find('\0'); end != std::string_view::npos)
    cp932 = cp932.substr(0, end);
  std::string lines;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    // "a\r\nb" becomes "a\nb"; a lone carriage return stays. Testing bytes before conversion works
    // because the second byte of a code page 932 character is never below 0x40.
    if (cp932[i] == '\r' && i + 1 < cp932.size() && cp932[i + 1] == '\n') continue;
    lines += cp932[i];
  }
  return conversion.ToUtf8(lines);
}

DesktopClipboard::~DesktopClipboard() {
  if (!owned_) return;
  // A null list lets GTK store every form on offer; it must be set before the store request.
  gtk_clipboard_set_can_store(Desktop(), nullptr, 0);
  gtk_clipboard_store(Desktop());
}

void DesktopClipboard::SetClipboardText(std::string bytes) {
  const std::string text = ClipboardUtf8(bytes, conversion_);
  gtk_clipboard_set_text(Desktop(), text.c_str(), static_cast<gint>(text.size()));
  owned_ = true;
}

void DesktopClipboard::SetClipboardPicture(SurfaceHandle picture) {
  cairo_surface_t* surface = drawing_.TakeSurface(picture);
  if (surface == nullptr) return;
  GdkPixbuf* pixbuf = PixbufOf(surface);
  cairo_surface_destroy(surface);
  if (pixbuf == nullptr) return;
  // The desktop offers it in every form the picture library writes: PNG, BMP and others.
  gtk_clipboard_set_image(Desktop(), pixbuf);
  // The clipboard holds its own reference by now.
  g_object_unref(pixbuf);
  owned_ = true;
}

}  // namespace tavorix::platform::desktop
