// The picture of a window's client area, whose rows wrap around in its image: moving all of the
// area up or down, as the grid does when it scrolls, turns the ring by the rows moved instead of
// moving the pixels. Drawing and reading go through the area's own coordinates: a rectangle of the
// area lies in the image as at most two bands, one above the seam and one below it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <utility>

#include "platform/Geometry.h"
#include "platform/gtk/SharedImage.h"

namespace tavorix::platform::desktop {

class RingCanvas {
 public:
  // A part of a rectangle of the area, and what to add to its rows to find them in the image.
  struct Band {
    Rect part;
    int shift = 0;
  };

  RingCanvas() = default;
  // A canvas whose images `maker` makes where it can (NewImage where it cannot).
  explicit RingCanvas(ImageMaker maker) : maker_(std::move(maker)) {}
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
  // The surface to draw the image from (see ShownSurface).
  cairo_surface_t* Source() const { return ShownSurface(image_); }
  // Changes whenever pixels move in the image or it is made anew.
  std::uint64_t Generation() const { return generation_; }

  // The bands of `area` (cut to the canvas) in the image; returns how many (0 to 2).
  int Bands(Rect area, Band bands[2]) const;
  // Turns the ring back so that the area's first row is the image's first row, for reading the
  // image as one picture.
  void Straighten();
  // Moves the pixels of `area` by dx, dy within it; the pixels it uncovers keep what they showed.
  void Move(Rect area, std::int32_t dx, std::int32_t dy);

  // A new image is black all over, and it stays black outside what was drawn in it: a fill in
  // black writes only where pixels may be other than black, so that the pages of memory that
  // the canvas never drew in are never touched. Rectangles here are the image's own, in pixels
  // (a band's part moved by its shift).
  // Pixels of `imagePart` were drawn in.
  void Inked(Rect imagePart) { inked_ = Union(inked_, imagePart); }
  // The part of `imagePart` that a fill in black must write; the fill makes it black again.
  Rect Blacken(Rect imagePart);

 private:
  // Draws the area, its first row first, into `image` (of the area's size or another).
  void CopyInto(cairo_surface_t* image) const;
  // Copies device row `from` of the image to device row `to`.
  void CopyRow(int from, int to);

  cairo_surface_t* NewPicture(Size size, int scale) const;

  ImageMaker maker_;
  cairo_surface_t* image_ = nullptr;
  Size size_;
  int scale_ = 1;
  int top_ = 0;  // the image row (in pixels) where the area's first row is
  Rect inked_;   // outside it the image is black
  std::uint64_t generation_ = 0;
};

}  // namespace tavorix::platform::desktop
