// Drawing on the desktop: the canvases of windows (their WindowScreen) and offscreen surfaces are
// cairo pictures; text is drawn character by character at its cells from the grid font's masks.
// A surface that holds one colour over all of it (as a window's background surface does) keeps
// just that colour until something else is drawn into it.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/Backend.h"
#include "platform/gtk/CellFont.h"
#include "platform/gtk/RingCanvas.h"
#include "platform/gtk/WindowScreen.h"

namespace tavorix::platform::desktop {

class GtkDrawing final : public DrawingBackend {
 public:
  using ScreenOf = std::function<WindowScreen*(WindowHandle)>;

  // `screens` finds a window's screen (nullptr for no window); `scale` is the display's number
  // of device pixels per pixel, for new surfaces.
  GtkDrawing(CellFont& font, ScreenOf screens, std::function<int()> scale)
      : font_(font), screens_(std::move(screens)), scale_(std::move(scale)) {}
  ~GtkDrawing() override;

  // What Flush does: the windows show what was drawn.
  void SetFlush(std::function<void()> flush) { flush_ = std::move(flush); }

  // A surface's picture, for the clipboard, taken out of the backend's keeping; nullptr when
  // there is no such surface.
  cairo_surface_t* TakeSurface(SurfaceHandle surface);

  FontHandle SystemFixedFont() override { return kSystemFont; }
  Size TextExtent(FontHandle font, std::string_view bytes) override;
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque) override;
  void FillRect(Canvas canvas, Rect area, Rgb color) override;
  bool CreateSurface(SurfaceHandle surface, Size size) override;
  void DestroySurface(SurfaceHandle surface) override;
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) override;
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  // The display shows every colour.
  Rgb NearestColor(Rgb color) const override { return color; }
  void Flush() override {
    if (flush_) flush_();
  }
  bool GathersDrawing() const override { return true; }

 private:
  static constexpr FontHandle kSystemFont = 1;

  // Where drawing on a canvas goes: the image and the canvas's size; for a window's canvas, its
  // screen and the ring its rows wrap around in.
  struct Target {
    cairo_surface_t* image = nullptr;
    Size size;
    WindowScreen* screen = nullptr;
    RingCanvas* ring = nullptr;
  };
  // The bands of `shown` in the image (one for a surface); how many.
  static int Bands(const Target& target, Rect shown, RingCanvas::Band bands[2]);
  struct Surface {
    Size size;
    int scale = 1;
    cairo_surface_t* image = nullptr;  // made when more than one colour is drawn
    Rgb color;                         // all of the surface while it has no image
  };
  // The picture of a surface, made now from its colour when it has none yet.
  static cairo_surface_t* Picture(Surface& surface);
  // Where drawing goes; for a surface, its picture is made.
  std::optional<Target> TargetOf(Canvas canvas);
  // What of `area` is drawn: the part on the canvas, inside a paint's area.
  static Rect Shown(const Target& target, Rect area);
  // Fills `shown` of the canvas straight in its pixels.
  void Fill(const Target& target, Rect shown, Rgb color);
  // What was drawn is shown.
  static void End(const Target& target, Rect shown);
  // The glyphs of `bytes` from `at`, each at its cells, within `shown`, straight into the pixels.
  void DrawGlyphs(const Target& target, Rect shown, Point at, std::string_view bytes, Rgb color);

  CellFont& font_;
  ScreenOf screens_;
  std::function<int()> scale_;
  std::function<void()> flush_;
  std::map<SurfaceHandle, Surface> surfaces_;
  std::vector<std::uint8_t> runMask_;  // the masks of a run's glyphs side by side
  // The last fill of a window's canvas with nothing drawn there since: the same fill again (a
  // paint's erase, then its restore from a one-colour surface) changes nothing.
  struct LastFill {
    const RingCanvas* ring = nullptr;
    std::uint64_t generation = 0;
    Rect shown;
    Rgb color;
  };
  std::optional<LastFill> lastFill_;
};

}  // namespace tavorix::platform::desktop
