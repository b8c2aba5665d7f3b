/*
 * Passes drawing calls on to the backend and keeps the list of off-screen surfaces the program
 * owns, with their sizes. A surface enters the list when the backend has made it and leaves it by
 * being destroyed or handed over. Scrolling also tells the painting part what the move uncovered.
 */
#include "platform/PixelDrawing.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/WindowPainting.h"

namespace tavorix::platform {

FontHandle PixelDrawing::SystemFixedFont() {
  return backend_.SystemFixedFont();
}

Size PixelDrawing::TextExtent(FontHandle font, std::string_view bytes) {
  return backend_.TextExtent(font, bytes);
}

std::int32_t PixelDrawing::DrawText(Canvas canvas, FontHandle font, Point at,
                                    std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  return backend_.DrawText(canvas, font, at, bytes, glyph, fill, opaque);
}

void PixelDrawing::FillRect(Canvas canvas, Rect area, Rgb color) {
  backend_.FillRect(canvas, area, color);
}

SurfaceHandle PixelDrawing::CreateSurface(Size size) {
  if (size.width <= 0 || size.height <= 0) return 0;
  // The number is used up even if the backend then refuses, so a failed surface 1 is followed by
  // 2.
  const SurfaceHandle surface = nextSurface_++;
  if (!backend_.CreateSurface(surface, size)) return 0;
  surfaces_.emplace_back(surface, size);
  return surface;
}

void PixelDrawing::DestroySurface(SurfaceHandle surface) {
  const auto before = surfaces_.size();
  std::erase_if(surfaces_, [&](const auto& s) { return s.first == surface; });
  // A shorter list means the handle was owned here; 0, a second destroy or a surface handed over
  // never reaches the backend.
  if (surfaces_.size() != before) backend_.DestroySurface(surface);
}

Size PixelDrawing::SurfaceSize(SurfaceHandle surface) const {
  for (const auto& [handle, size] : surfaces_) {
    if (handle == surface) return size;
  }
  // Surfaces without area are never created, so SetPicture can read this default size as "not
  // owned".
  return {};
}

void PixelDrawing::HandOver(SurfaceHandle surface) {
  // Only the entry goes; the backend keeps the pixels for the new owner.
  std::erase_if(surfaces_, [&](const auto& s) { return s.first == surface; });
}

void PixelDrawing::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  backend_.CopyPixels(destination, area, source, sourceOrigin);
}

void PixelDrawing::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) {
  backend_.ScrollPixels(window, area, dx, dy);
  painting_.InvalidateUncovered(window, area, dx, dy);
}

bool PixelDrawing::Seen() const {
  return backend_.DrawingSeen();
}

Rgb PixelDrawing::NearestColor(Rgb color) {
  return backend_.NearestColor(color);
}

void PixelDrawing::Flush() {
  backend_.Flush();
}

bool PixelDrawing::GathersDrawing() const {
  return backend_.GathersDrawing();
}

}  // namespace tavorix::platform
