#include "platform/gtk/RingCanvas.h"

#include <cstring>

#include "platform/gtk/ImageSurface.h"

namespace tavorix::platform::desktop {

RingCanvas::RingCanvas(cairo_surface_t* display) : display_(display) {}

RingCanvas::~RingCanvas() {
  if (image_ != nullptr) cairo_surface_destroy(image_);
  if (display_ != nullptr) cairo_surface_destroy(display_);
}

void RingCanvas::BeginWrite() {
  // An image shared with the server is not waited for: flushing it would wait for the server to
  // have read what it was last asked to show, a round trip for every write. Read late, it shows
  // pixels newer than asked for, and those are shown again as they stand once written. A ring
  // turn leaves every pixel where it was except the rows it uncovers, which the same turn moves
  // out of the window's view before anything shown later; only the moves that do move pixels in
  // the image (Straighten, MoveImagePixels) wait for the server.
  if (display_ == nullptr) cairo_surface_flush(image_);
}

bool RingCanvas::Resize(Size size, int scale) {
  if (size == size_ && scale == scale_ && image_ != nullptr) return true;
  cairo_surface_t* image = NewImage(size, scale, display_);
  if (image != nullptr && image_ != nullptr) CopyInto(image);
  if (image_ != nullptr) cairo_surface_destroy(image_);
  image_ = image;
  size_ = image != nullptr ? size : Size{};
  scale_ = scale;
  top_ = 0;
  ++generation_;
  return image != nullptr;
}

void RingCanvas::CopyInto(cairo_surface_t* image) const {
  cairo_t* cr = cairo_create(image);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  Band bands[2];
  for (int i = 0, count = Bands({0, 0, size_.width, size_.height}, bands); i < count; ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, bands[i].part.left, bands[i].part.top, bands[i].part.Width(),
                    bands[i].part.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, image_, 0, -bands[i].shift);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}

int RingCanvas::Bands(Rect area, Band bands[2]) const {
  area = Intersect(area, {0, 0, size_.width, size_.height});
  if (area.IsEmpty()) return 0;
  // The area's rows from `seam` on lie at the top of the image.
  const int seam = size_.height - top_;
  int count = 0;
  if (area.top < seam) {
    bands[count++] = {{area.left, area.top, area.right, std::min(area.bottom, seam)}, top_};
  }
  if (area.bottom > seam) {
    bands[count++] = {{area.left, std::max(area.top, seam), area.right, area.bottom},
                      top_ - size_.height};
  }
  return count;
}

void RingCanvas::CopyRow(int from, int to) {
  unsigned char* data = cairo_image_surface_get_data(image_);
  const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(image_));
  std::memcpy(data + static_cast<std::size_t>(to) * stride,
              data + static_cast<std::size_t>(from) * stride, stride);
}

void RingCanvas::Straighten() {
  if (image_ == nullptr || top_ == 0) return;
  cairo_surface_t* image = NewImage(size_, scale_, display_);
  if (image == nullptr) return;
  CopyInto(image);
  cairo_surface_destroy(image_);
  image_ = image;
  top_ = 0;
  ++generation_;
}

void RingCanvas::Move(Rect area, std::int32_t dx, std::int32_t dy) {
  if (image_ == nullptr) return;
  ++generation_;
  const Rect whole{0, 0, size_.width, size_.height};
  area = Intersect(area, whole);
  const int rows = dy < 0 ? -dy : dy;
  if (dx != 0 || rows == 0 || rows >= size_.height || area != whole) {
    Straighten();
    if (image_ != nullptr) MoveImagePixels(image_, area, dx, dy);
    return;
  }
  BeginWrite();
  const int height = size_.height * scale_;
  const int moved = rows * scale_;
  const int top = top_ * scale_;
  const auto at = [&](int row) { return ((row % height) + height) % height; };
  if (dy < 0) {
    // The area's last rows are uncovered: they keep what the last rows showed, which now lie
    // where the first rows were.
    for (int row = 0; row < moved; ++row) CopyRow(at(top + height - moved + row), at(top + row));
    top_ = (top_ + rows) % size_.height;
  } else {
    for (int row = 0; row < moved; ++row) CopyRow(at(top + row), at(top - moved + row));
    top_ = (top_ - rows + size_.height) % size_.height;
  }
  cairo_surface_mark_dirty(image_);
}

}  // namespace tavorix::platform::desktop
