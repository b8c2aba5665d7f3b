// Drawing in the backend's pixels: text runs of code page 932 bytes, filled rectangles,
// off-screen surfaces and block copies between canvases, moving pixels within a window, and the
// nearest colour the display shows; and the interface each backend draws them through. In the
// terminal and headless backends one cell is one pixel, so the same rendering serves every backend.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"

namespace tavorix::platform {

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

// One piece of a row of text: `count` bytes of the row from `first` on, drawn at x in `glyph`,
// over `fill` where opaque.
struct TextRun {
  std::int32_t x;
  std::uint16_t first;
  std::uint16_t count;
  Rgb glyph;
  Rgb fill;
  bool opaque;
};

// What the area of a row of text shows before the text is drawn over it: the pixels of a surface
// from `sourceOrigin` on, or without a surface the colour `color`.
struct Underlay {
  Rect area;
  SurfaceHandle surface = 0;
  Point sourceOrigin;
  Rgb color;
};

// A row of text drawn in one call: the underlay first, when there is one, then each run at y,
// its bytes taken from `bytes`.
struct TextRowDrawing {
  Canvas canvas;
  FontHandle font = 0;
  const Underlay* underlay = nullptr;
  std::int32_t y = 0;
  std::string_view bytes;
  std::span<const TextRun> runs;
};

// The backend's pixels: the canvases of windows and surfaces, and the system's fixed font.
class DrawingBackend {
 public:
  virtual ~DrawingBackend() = default;
  virtual FontHandle SystemFixedFont() = 0;
  virtual Size TextExtent(FontHandle font, std::string_view bytes) = 0;
  virtual std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes,
                                Rgb glyph, Rgb fill, bool opaque) = 0;
  // A row of text: the underlay (copied from its surface, or filled), then each run drawn as
  // DrawText draws it. The default makes exactly those calls; a backend that can draw the row at
  // once more cheaply does so, with the same result.
  virtual void DrawTextRow(const TextRowDrawing& row) {
    if (const Underlay* underlay = row.underlay) {
      if (underlay->surface != 0) {
        CopyPixels(row.canvas, underlay->area, {Canvas::Kind::Surface, underlay->surface},
                   underlay->sourceOrigin);
      } else {
        FillRect(row.canvas, underlay->area, underlay->color);
      }
    }
    for (const TextRun& run : row.runs) {
      DrawText(row.canvas, row.font, {run.x, row.y}, row.bytes.substr(run.first, run.count),
               run.glyph, run.fill, run.opaque);
    }
  }
  virtual void FillRect(Canvas canvas, Rect area, Rgb color) = 0;
  // Returns false when the surface cannot be made.
  virtual bool CreateSurface(SurfaceHandle surface, Size size) = 0;
  virtual void DestroySurface(SurfaceHandle surface) = 0;
  virtual void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) = 0;
  virtual void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) = 0;
  virtual Rgb NearestColor(Rgb color) const = 0;
  // False where nothing drawn is ever seen (a pipe run keeps its screen as text): the program then
  // need not draw while it writes.
  virtual bool DrawingSeen() const { return true; }
  // What was drawn into windows so far is to be on the screen now. A backend may gather its
  // drawing and show it when asked, as a window system batches a thread's drawing calls; it shows
  // it also whenever the program looks at its queue. The default shows everything at once.
  virtual void Flush() {}
  // Whether Flush does anything: a backend that gathers its drawing says so, and the program
  // asks once instead of calling Flush after every write for nothing.
  virtual bool GathersDrawing() const { return false; }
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
  // A row of text in one call, as CopyPixels or FillRect and one DrawText per run would draw it.
  // Inline: drawing a row is the most frequent drawing call, and this layer adds nothing to it.
  void DrawTextRow(const TextRowDrawing& row) { backend_.DrawTextRow(row); }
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
