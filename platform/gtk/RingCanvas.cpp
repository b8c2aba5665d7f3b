#include "platform/gtk/RingCanvas.h"

#include <cstring>

#include "platform/gtk/ImageSurface.h"

namespace tavorix::platform::desktop {

RingCanvas::~RingCanvas() {
  if (image_ != nullptr) cairo_surface_destroy(image_);
}

cairo_surface_t* RingCanvas::NewPicture(Size size, int scale) const {
  if (maker_) {
    if (cairo_surface_t* image = maker_(size, scale)) return image;
  }
  return NewImage(size, scale);
}

bool RingCanvas::Resize(Size size, int scale) {
  if (size == size_ && scale == scale_ && image_ != nullptr) return true;
  cairo_surface_t* image = NewPicture(size, scale);
  const bool copied = image != nullptr && image_ != nullptr && !inked_.IsEmpty();
  if (copied) CopyInto(image);
  if (image_ != nullptr) cairo_surface_destroy(image_);
  image_ = image;
  size_ = image != nullptr ? size : Size{};
  inked_ = copied ? Rect{0, 0, size_.width, size_.height} : Rect{};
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

Rect RingCanvas::Blacken(Rect imagePart) {
  const Rect write = Intersect(imagePart, inked_);
  if (write == inked_) inked_ = {};
  return write;
}

void RingCanvas::Straighten() {
  if (image_ == nullptr || top_ == 0) return;
  if (inked_.IsEmpty()) {
    // Black all over: turned straight as it is.
    top_ = 0;
    ++generation_;
    return;
  }
  inked_ = {0, 0, size_.width, size_.height};
  cairo_surface_t* image = NewPicture(size_, scale_);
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
  // Pixels may now be other than black wherever the move wrote.
  if (!inked_.IsEmpty()) inked_ = whole;
  if (dx != 0 || rows == 0 || rows >= size_.height || area != whole) {
    Straighten();
    if (image_ != nullptr) MoveImagePixels(image_, area, dx, dy);
    return;
  }
  // Not waited for: a shared image that the server reads late shows pixels newer than it was
  // asked to, and they are shown again as they stand once they are drawn. A turn of the ring
  // leaves every pixel where it was but those of the rows it uncovers, and the same turn moves
  // what the window shows of those rows out of its view before anything shown later.
  cairo_surface_flush(image_);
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
