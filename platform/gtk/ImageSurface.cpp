/*
 * Makes cairo image surfaces, reads back their size and scale, and moves a rectangle of pixels
 * inside one. The scale that NewImage stores as the surface's device scale is what the other
 * functions use to convert between pixels and device pixels, so it has to be set on an image
 * before they can measure it correctly.
 */
#include "platform/gtk/ImageSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/gtk/SharedImage.h"

namespace tavorix::platform::desktop {

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

cairo_surface_t* NewImage(Size size, int scale) {
  if (size.width <= 0 || size.height <= 0 || scale < 1) return nullptr;
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width * scale, size.height * scale);
  // On failure cairo returns a surface in an error state, not a null pointer, so the status must
  // be asked.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_surface_set_device_scale(image, scale, scale);
  return image;
}

int ImageScale(cairo_surface_t* image) {
  double x = 1, y = 1;
  cairo_surface_get_device_scale(image, &x, &y);
  // At least 1, since ImageSize divides by it.
  return std::max(static_cast<int>(x), 1);
}

Size ImageSize(cairo_surface_t* image) {
  const int scale = ImageScale(image);
  return {cairo_image_surface_get_width(image) / scale,
          cairo_image_surface_get_height(image) / scale};
}

void MoveImagePixels(cairo_surface_t* image, Rect area, std::int32_t dx, std::int32_t dy) {
  const Size size = ImageSize(image);
  area = Intersect(area, {0, 0, size.width, size.height});
  // The pixels that stay inside the area after the move, where they come from.
  const Rect from =
      Intersect(area, {area.left - dx, area.top - dy, area.right - dx, area.bottom - dy});
  // With area 0 to 10 across and dx 3, the source is 0 to 7 and lands on 3 to 10. A move as long
  // as the area or longer leaves nothing to copy.
  if (from.IsEmpty() || (dx == 0 && dy == 0)) return;
  const int scale = ImageScale(image);
  WaitForReads(image);
  // Cairo must finish its own drawing before the bytes are touched directly, and be told of the
  // change afterwards.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const std::size_t rowBytes = static_cast<std::size_t>(from.Width() * scale * kBytesPerPixel);
  const int rows = from.Height() * scale;
  const auto at = [&](int x, int y) {
    return data + static_cast<std::ptrdiff_t>(y) * stride +
           static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
  };
  const int fromX = from.left * scale, fromY = from.top * scale;
  const int toX = (from.left + dx) * scale, toY = (from.top + dy) * scale;
  // Rows are moved in the order that never overwrites one not yet moved.
  if (dy > 0) {
    // Going down 2 rows, the last row goes first; from the top, row 0 would overwrite row 2 before
    // it was copied. Overlap within a row, when dy is 0, is left to memmove.
    for (int row = rows - 1; row >= 0; --row) {
      std::memmove(at(toX, toY + row), at(fromX, fromY + row), rowBytes);
    }
  } else {
    for (int row = 0; row < rows; ++row) {
      std::memmove(at(toX, toY + row), at(fromX, fromY + row), rowBytes);
    }
  }
  cairo_surface_mark_dirty(image);
}

}  // namespace tavorix::platform::desktop
