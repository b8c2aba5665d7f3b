/*
 * Draws text, solid fills and copied pixels into windows and off-screen surfaces. The usual path
 * turns a canvas into a Target, clips the wanted area, cuts it into bands of the image, paints
 * those and reports the area to the window's screen. A window's pixels lie in a ring, so one area
 * may be in two places of its image; a surface is a plain picture, made only once its single
 * colour no longer suffices. The last window fill is remembered so that an identical one can be
 * skipped, and glyphs and copies forget it because they change the pixels it left.
 */
#include "platform/gtk/GtkDrawing.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "platform/Cp932.h"
#include "platform/gtk/ImageSurface.h"

namespace tavorix::platform::desktop {

namespace {

bool Meets(const Rect& a, const Rect& b) {
  return !Intersect(a, b).IsEmpty();
}

// Where a band's part lies in its image.
Rect InImage(const RingCanvas::Band& band) {
  // Only rows are shifted: a part with rows 10 to 20 and a shift of 32 lies at image rows 42 to
  // 52. Units are still unscaled.
  return {band.part.left, band.part.top + band.shift, band.part.right,
          band.part.bottom + band.shift};
}

void SetColor(cairo_t* cr, Rgb color) {
  cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

}  // namespace

// Pixels a surface may have at most, far beyond any screen: a larger one cannot be made.
constexpr std::int64_t kLargestSurface = std::int64_t{1} << 26;

GtkDrawing::~GtkDrawing() {
  for (auto& [handle, surface] : surfaces_) {
    if (surface.image != nullptr) cairo_surface_destroy(surface.image);
  }
}

// Makes the picture on first need and paints it in the colour the surface has stood for until
// then. The scale is the one stored when the surface was created. Null means that no image could
// be made, so callers have to check.
cairo_surface_t* GtkDrawing::Picture(Surface& surface) {
  if (surface.image == nullptr) {
    surface.image = NewImage(surface.size, surface.scale);
    if (surface.image == nullptr) return nullptr;
    cairo_t* cr = cairo_create(surface.image);
    SetColor(cr, surface.color);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return surface.image;
}

// Hands the picture over to the caller, who must destroy it, and forgets the handle. A surface
// that is still one colour gets its picture here first. The entry is erased even when that fails.
cairo_surface_t* GtkDrawing::TakeSurface(SurfaceHandle surface) {
  const auto found = surfaces_.find(surface);
  if (found == surfaces_.end()) return nullptr;
  cairo_surface_t* picture = Picture(found->second);
  found->second.image = nullptr;
  surfaces_.erase(found);
  return picture;
}

// A Target borrows its pointers and serves one drawing call only: destroying the surface, or
// filling all of it with one colour, frees the image it points to. Surfaces have neither screen
// nor ring, which is how the later steps tell them from windows.
std::optional<GtkDrawing::Target> GtkDrawing::TargetOf(Canvas canvas) {
  if (canvas.kind == Canvas::Kind::Surface) {
    const auto found = surfaces_.find(canvas.id);
    if (found == surfaces_.end()) return std::nullopt;
    cairo_surface_t* picture = Picture(found->second);
    if (picture == nullptr) return std::nullopt;
    return Target{picture, found->second.size, nullptr, nullptr};
  }
  WindowScreen* screen = screens_(canvas.id);
  if (screen == nullptr || screen->Canvas().Empty()) return std::nullopt;
  RingCanvas& pixels = screen->Canvas();
  return Target{pixels.Image(), pixels.GetSize(), screen, &pixels};
}

Rect GtkDrawing::Shown(const Target& target, Rect area) {
  Rect shown = Intersect(area, {0, 0, target.size.width, target.size.height});
  // Inside a paint only its area is drawn, as a window system keeps a paint to its update region.
  if (target.screen != nullptr) {
    if (const std::optional<Rect>& paint = target.screen->PaintArea()) {
      shown = Intersect(shown, *paint);
    }
  }
  return shown;
}

// Gives the number of bands to draw, none for an empty area. A surface needs no shift, so its area
// is its one band.
int GtkDrawing::Bands(const Target& target, Rect shown, RingCanvas::Band bands[2]) {
  if (target.ring != nullptr) return target.ring->Bands(shown, bands);
  bands[0] = {shown, 0};
  return shown.IsEmpty() ? 0 : 1;
}

void GtkDrawing::Fill(const Target& target, Rect shown, Rgb color) {
  if (target.ring != nullptr) {
    const LastFill fill{target.ring, target.ring->Generation(), shown, color};
    // The same colour over the same area of an unchanged ring generation would alter nothing.
    // Surfaces are not remembered here, as they have no ring to compare.
    if (lastFill_ && lastFill_->ring == fill.ring && lastFill_->generation == fill.generation &&
        lastFill_->shown == shown && lastFill_->color == color) {
      return;
    }
    lastFill_ = fill;
  }
  const int scale = ImageScale(target.image);
  // Pixels are written behind cairo's back below, so its pending drawing must be flushed before
  // and the surface marked dirty after.
  cairo_surface_flush(target.image);
  // One opaque pixel as a 32-bit word: red 255, green 128, blue 0 gives 0xFFFF8000.
  const std::uint32_t pixel = 0xFF000000u | std::uint32_t{color.r} << 16 |
                              std::uint32_t{color.g} << 8 | std::uint32_t{color.b};
  const bool black = color == Rgb{0, 0, 0};
  RingCanvas::Band bands[2];
  for (int i = 0, count = Bands(target, shown, bands); i < count; ++i) {
    Rect part = InImage(bands[i]);
    if (target.ring != nullptr) {
      if (black) {
        // For black the ring answers with the part to paint, and an empty answer leaves nothing to
        // do in this band. Any other colour is reported to it as ink, in image coordinates.
        part = target.ring->Blacken(part);
        if (part.IsEmpty()) continue;
      } else {
        target.ring->Inked(part);
      }
    }
    // pixman counts the stride in 32-bit words, not bytes, and knows nothing of cairo's device
    // scale, so each coordinate is multiplied by hand.
    pixman_fill(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target.image)),
                cairo_image_surface_get_stride(target.image) / 4, 32, part.left * scale,
                part.top * scale, part.Width() * scale, part.Height() * scale, pixel);
  }
  cairo_surface_mark_dirty(target.image);
}

void GtkDrawing::End(const Target& target, Rect shown) {
  if (target.screen != nullptr) target.screen->Drawn(shown);
}

Size GtkDrawing::TextExtent(FontHandle /*font*/, std::string_view bytes) {
  const Size cell = font_.Cell();
  return {cell.width * static_cast<std::int32_t>(bytes.size()), cell.height};
}

// Gathers the run's glyphs in one 8-bit mask, then lays the colour through it band by band.
// Position follows the byte index: after a one-byte character, a two-byte one starts at cell 1 and
// covers cells 1 and 2. Characters outside the shown area stay blank in the mask.
void GtkDrawing::DrawGlyphs(const Target& target, Rect shown, Point at, std::string_view bytes,
                            Rgb color) {
  const Size cell = font_.Cell();
  const int scale = ImageScale(target.image);
  // The glyphs' masks side by side in one mask of the run, drawn in one go.
  const int maskWidth = static_cast<int>(bytes.size()) * cell.width * scale;
  // pixman wants rows in whole 32-bit words: three cells of 7 pixels at scale 1 make 21 bytes,
  // rounded up to 24.
  const int maskStride = (maskWidth + 3) & ~3;
  const int maskHeight = cell.height * scale;
  runMask_.assign(static_cast<std::size_t>(maskStride) * static_cast<std::size_t>(maskHeight), 0);
  bool inked = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = CharacterLength(bytes, i);
    const std::int32_t x = at.x + static_cast<std::int32_t>(i) * cell.width;
    const Rect cells{x, at.y, x + static_cast<std::int32_t>(length) * cell.width,
                     at.y + cell.height};
    if (Meets(cells, shown)) {
      const Glyph& glyph = font_.ForCode(CharacterCode(bytes.substr(i, length)));
      if (glyph.mask != nullptr) {
        const unsigned char* from = cairo_image_surface_get_data(glyph.mask);
        const int fromStride = cairo_image_surface_get_stride(glyph.mask);
        // A glyph wider than the cells left is cut at the end of the run, or its rows would spill
        // into the next row of the mask. Every glyph mask must have at least maskHeight rows.
        const int width = std::min(cairo_image_surface_get_width(glyph.mask),
                                   maskWidth - static_cast<int>(i) * cell.width * scale);
        for (int row = 0; row < maskHeight; ++row) {
          std::memcpy(&runMask_[static_cast<std::size_t>(row * maskStride) +
                                i * static_cast<std::size_t>(cell.width * scale)],
                      from + static_cast<std::ptrdiff_t>(row) * fromStride,
                      static_cast<std::size_t>(width));
        }
        inked = true;
      }
    }
    i += length;
  }
  // A run without ink leaves the remembered fill standing, so drawing the same blank text again
  // can skip its fill too.
  if (!inked) return;
  lastFill_.reset();
  cairo_surface_flush(target.image);
  pixman_image_t* pixels = pixman_image_create_bits_no_clear(
      PIXMAN_x8r8g8b8, cairo_image_surface_get_width(target.image),
      cairo_image_surface_get_height(target.image),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target.image)),
      cairo_image_surface_get_stride(target.image));
  // The mask image uses runMask_'s memory directly; the vector must not be resized before the
  // image is released.
  pixman_image_t* mask = pixman_image_create_bits_no_clear(
      PIXMAN_a8, maskWidth, maskHeight, reinterpret_cast<std::uint32_t*>(runMask_.data()),
      maskStride);
  // Multiplying by 257 stretches 8 bits to 16 exactly: 255 becomes 65535 and 0 stays 0.
  const pixman_color_t ink{static_cast<std::uint16_t>(color.r * 257),
                           static_cast<std::uint16_t>(color.g * 257),
                           static_cast<std::uint16_t>(color.b * 257), 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&ink);
  RingCanvas::Band bands[2];
  for (int i = 0, count = Bands(target, shown, bands); i < count; ++i) {
    const Rect& part = bands[i].part;
    if (target.ring != nullptr) target.ring->Inked(InImage(bands[i]));
    // The mask starts at the text's origin, the image at the canvas's: with text at x 10, a part
    // from x 20 and scale 2, the mask is read from 20 and the image written from 40.
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, pixels, 0, 0, (part.left - at.x) * scale,
                             (part.top - at.y) * scale, part.left * scale,
                             (part.top + bands[i].shift) * scale, part.Width() * scale,
                             part.Height() * scale);
  }
  pixman_image_unref(solid);
  pixman_image_unref(mask);
  pixman_image_unref(pixels);
  cairo_surface_mark_dirty(target.image);
}

// The full advance is returned even when nothing is drawn: three bytes in cells of 8 give 24,
// clipped or not.
std::int32_t GtkDrawing::DrawText(Canvas canvas, FontHandle /*font*/, Point at,
                                  std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  const Size cell = font_.Cell();
  const std::int32_t width = cell.width * static_cast<std::int32_t>(bytes.size());
  const std::optional<Target> target = TargetOf(canvas);
  if (!target) return width;
  const Rect shown = Shown(*target, {at.x, at.y, at.x + width, at.y + cell.height});
  if (shown.IsEmpty()) return width;
  if (opaque) Fill(*target, shown, fill);
  // Each character at its own cells: a byte is one cell, whatever its glyph's width.
  DrawGlyphs(*target, shown, at, bytes, glyph);
  End(*target, shown);
  return width;
}

void GtkDrawing::FillRect(Canvas canvas, Rect area, Rgb color) {
  if (canvas.kind == Canvas::Kind::Surface) {
    const auto found = surfaces_.find(canvas.id);
    if (found == surfaces_.end()) return;
    Surface& surface = found->second;
    if (Intersect(area, {0, 0, surface.size.width, surface.size.height}) ==
        Rect{0, 0, surface.size.width, surface.size.height}) {
      // One colour over all of it: the surface is that colour, with no picture of its own.
      if (surface.image != nullptr) cairo_surface_destroy(surface.image);
      surface.image = nullptr;
      surface.color = color;
      return;
    }
  }
  const std::optional<Target> target = TargetOf(canvas);
  if (!target) return;
  const Rect shown = Shown(*target, area);
  if (shown.IsEmpty()) return;
  Fill(*target, shown, color);
  End(*target, shown);
}

bool GtkDrawing::CreateSurface(SurfaceHandle surface, Size size) {
  const int scale = scale_();
  // Counted in scaled pixels and in 64 bits: 4096 by 4096 at scale 2 is exactly the limit and
  // still allowed.
  if (size.width <= 0 || size.height <= 0 ||
      std::int64_t{size.width} * size.height * scale * scale > kLargestSurface) {
    return false;
  }
  surfaces_[surface] = Surface{size, scale, nullptr, Rgb{0, 0, 0}};
  return true;
}

void GtkDrawing::DestroySurface(SurfaceHandle surface) {
  const auto found = surfaces_.find(surface);
  if (found == surfaces_.end()) return;
  if (found->second.image != nullptr) cairo_surface_destroy(found->second.image);
  surfaces_.erase(found);
}

void GtkDrawing::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  if (source.kind == Canvas::Kind::Surface) {
    const auto found = surfaces_.find(source.id);
    if (found == surfaces_.end()) return;
    const Surface& from = found->second;
    if (from.image == nullptr) {
      // A surface of one colour: its pixels, where the source has pixels, are that colour.
      const Rect sourceThere{area.left - sourceOrigin.x, area.top - sourceOrigin.y,
                             area.left - sourceOrigin.x + from.size.width,
                             area.top - sourceOrigin.y + from.size.height};
      FillRect(destination, Intersect(area, sourceThere), from.color);
      return;
    }
  }
  // A window's canvas read as one picture: its ring is turned straight first.
  if (source.kind == Canvas::Kind::Window) {
    if (WindowScreen* screen = screens_(source.id)) screen->Canvas().Straighten();
  }
  const std::optional<Target> from = TargetOf(source);
  const std::optional<Target> to = TargetOf(destination);
  if (!from || !to) return;
  const Rect shown = Shown(*to, area);
  if (shown.IsEmpty()) return;
  // Within one picture the pixels may overlap: they are taken out first.
  cairo_surface_t* picture = from->image;
  // Where the source's own top left corner falls on the destination.
  double x = area.left - sourceOrigin.x, y = area.top - sourceOrigin.y;
  cairo_surface_t* copy = nullptr;
  if (from->image == to->image) {
    const int scale = ImageScale(from->image);
    // The copy holds just the wanted area, so it is drawn from the area's corner instead of the
    // source's origin.
    copy = cairo_surface_create_similar_image(from->image, CAIRO_FORMAT_RGB24, area.Width() * scale,
                                              area.Height() * scale);
    cairo_surface_set_device_scale(copy, scale, scale);
    cairo_t* take = cairo_create(copy);
    cairo_set_source_surface(take, from->image, -sourceOrigin.x, -sourceOrigin.y);
    cairo_set_operator(take, CAIRO_OPERATOR_SOURCE);
    cairo_paint(take);
    cairo_destroy(take);
    picture = copy;
    x = area.left;
    y = area.top;
  }
  lastFill_.reset();
  RingCanvas::Band bands[2];
  for (int i = 0, count = Bands(*to, shown, bands); i < count; ++i) {
    const Rect& part = bands[i].part;
    if (to->ring != nullptr) to->ring->Inked(InImage(bands[i]));
    cairo_t* cr = cairo_create(to->image);
    // Clip and source both stay in canvas coordinates; the translation carries them to the band's
    // rows in the image.
    cairo_translate(cr, 0, bands[i].shift);
    cairo_rectangle(cr, part.left, part.top, part.Width(), part.Height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  End(*to, shown);
  if (copy != nullptr) cairo_surface_destroy(copy);
}

// Moves the pixels within the ring, then tells the screen of the move rather than reporting the
// area as drawn.
void GtkDrawing::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) {
  WindowScreen* screen = screens_(window);
  if (screen == nullptr || screen->Canvas().Empty()) return;
  screen->Canvas().Move(area, dx, dy);
  screen->Moved(area, dx, dy);
}

}  // namespace tavorix::platform::desktop
