// The picture of a window's client area, whose rows wrap around in its image: moving all of the
// area up or down, as the grid does when it scrolls, turns the ring by the rows moved instead of
// moving the pixels. Drawing and reading go through the area's own coordinates: a rectangle of the
// area lies in the image as at most two bands, one above the seam and one below it.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/Geometry.h"

namespace tavorix::platform::desktop {

class RingCanvas {
 public:
  // A part of a rectangle of the area, and what to add to its rows to find them in the image.
  struct Band {
    Rect part;
    int shift = 0;
  };

  RingCanvas() = default;
  // A canvas shown on the display of `display` (a surface of it, which the canvas takes over):
  // its image is made to be read by the display's server where it lies (see NewImage).
  explicit RingCanvas(cairo_surface_t* display);
  ~RingCanvas();
  RingCanvas(const RingCanvas&) = delete;
  RingCanvas& operator=(const RingCanvas&) = delete;

  // A new size or scale: what the area showed stays where both have pixels, the rest is black.
  // False when the image cannot be made (the canvas is then empty).
  bool Resize(Size size, int scale);
  bool Empty() const { return image_ == nullptr; }
  Size GetSize() const { return size_; }
  int Scale() const { return scale_; }
  cairo_surface_t* Image() const { return image_; }
  // Changes whenever pixels move in the image or it is made anew.
  std::uint64_t Generation() const { return generation_; }

  // The bands of `area` (cut to the canvas) in the image; returns how many (0 to 2).
  int Bands(Rect area, Band bands[2]) const;
  // Turns the ring back so that the area's first row is the image's first row, for reading the
  // image as one picture.
  void Straighten();
  // Moves the pixels of `area` by dx, dy within it; the pixels it uncovers keep what they showed.
  void Move(Rect area, std::int32_t dx, std::int32_t dy);
  // Pixels of the image are about to be written in place (then cairo_surface_mark_dirty).
  void BeginWrite();

 private:
  // Draws the area, its first row first, into `image` (of the area's size or another).
  void CopyInto(cairo_surface_t* image) const;
  // Copies device row `from` of the image to device row `to`.
  void CopyRow(int from, int to);

  cairo_surface_t* display_ = nullptr;
  cairo_surface_t* image_ = nullptr;
  Size size_;
  int scale_ = 1;
  int top_ = 0;  // the image row (in pixels) where the area's first row is
  std::uint64_t generation_ = 0;
};

}  // namespace tavorix::platform::desktop
