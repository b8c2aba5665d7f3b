// Drawing in the backend's pixels: text runs of code page 932 bytes, filled rectangles,
// off-screen surfaces and block copies between canvases, moving pixels within a window, and the
// nearest colour the display shows. In the terminal and headless backends one cell is one pixel,
// so the same rendering serves every backend.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"

namespace tavorix::platform {

class DrawingBackend;
class WindowPainting;

using SurfaceHandle = std::uint32_t;  // 0: no surface
using FontHandle = std::uint32_t;     // 0: no font

// Where drawing goes: the client area of a window, or an off-screen surface.
struct Canvas {
  enum class Kind : std::uint8_t { Window, Surface };
  Kind kind = Kind::Window;
  std::uint32_t id = 0;  // WindowHandle or SurfaceHandle
  bool operator==(const Canvas&) const = default;
};

class PixelDrawing {
 public:
  PixelDrawing(DrawingBackend& backend, WindowPainting& painting)
      : backend_(backend), painting_(painting) {}

  FontHandle SystemFixedFont();
  Size TextExtent(FontHandle font, std::string_view bytes);
  // Draws the bytes as one piece of text at x, y; opaque fills the text's cells with `fill`.
  // Returns the drawn width in pixels.
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque);
  void FillRect(Canvas canvas, Rect area, Rgb color);
  // 0 when the surface cannot be made.
  SurfaceHandle CreateSurface(Size size);
  void DestroySurface(SurfaceHandle surface);
  Size SurfaceSize(SurfaceHandle surface) const;
  // The surface is the clipboard's now: it is no longer the program's to draw into or destroy.
  void HandOver(SurfaceHandle surface);
  // Copies `area.Width()` × `area.Height()` pixels from `source` at `sourceOrigin` to `area`.
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin);
  // Moves the pixels of `area` of the client area by dx, dy, within `area`. What the move
  // uncovers (where no pixel of the client area moved to, also where the pixels would have come
  // from outside the client area) is invalidated with its background, so the next update of the
  // window paints it; until then it keeps what it showed.
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy);
  Rgb NearestColor(Rgb color);
  // False where nothing drawn is ever seen (a pipe run keeps its screen as text).
  bool Seen() const;
  // Puts what was drawn into windows on the screen now (a backend may batch its drawing until
  // then, or until the program next looks at its queue).
  void Flush();
  // False where Flush does nothing: the backend shows each drawing call at once.
  bool GathersDrawing() const;

 private:
  DrawingBackend& backend_;
  WindowPainting& painting_;
  std::vector<std::pair<SurfaceHandle, Size>> surfaces_;
  SurfaceHandle nextSurface_ = 1;
};

}  // namespace tavorix::platform
