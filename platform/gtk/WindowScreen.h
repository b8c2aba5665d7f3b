// What one desktop window shows in its client area: the canvas that the program draws into (an
// offscreen picture of the client area), and over it the caret and the text being composed. What
// changes is gathered and shown when the program asks (at the end of each write and of each
// paint) and whenever it looks at its queue: on X11 the changed pixels go straight to the window
// and moved pixels are moved by the X server at once. Elsewhere (a Wayland display without X11)
// the toolkit shows them at its next frame. GTK's own draws of the window copy from the canvas.
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gtk/RingCanvas.h"

namespace tavorix::platform::desktop {

class CellFont;

// One character of the text being composed, placed in its cells.
struct CompositionCell {
  Rect area;  // client pixels
  std::string utf8;
  std::optional<std::uint16_t> code;  // its code page 932 form, when it has one
  int cells = 1;
  bool highlighted = false;  // the part the input method is converting
};

class WindowScreen {
 public:
  // `area` is the widget that shows the client area.
  WindowScreen(GtkWidget* area, CellFont& font);
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // --- The canvas ------------------------------------------------------------------------------
  RingCanvas& Canvas() { return canvas_; }
  Size ClientSize() const { return client_; }
  // A new size of the client area, or a new scale of the display: the new canvas keeps what the
  // old one showed where both have pixels; the rest is black.
  void Resize(Size client, int scale);
  // A paint begins: until it ends, drawing is kept to `area`.
  void BeginPaint(Rect area);
  void EndPaint();
  const std::optional<Rect>& PaintArea() const { return paint_; }
  // Pixels of the canvas were drawn: they are shown with the next ShowPending.
  void Drawn(Rect area);
  // The canvas's pixels of `area` were moved by dx, dy within it: the window's are moved alike
  // (on X11 by the X server, moves of the same area one after the other as one), and what is
  // still to be shown moves with them.
  void Moved(Rect area, int dx, int dy);
  // Shows what was drawn since the last time.
  void ShowPending();

  // --- Over the canvas -------------------------------------------------------------------------
  // The caret's bar in client pixels, or none; `lit` is the blink's phase.
  void SetCaret(std::optional<Rect> bar, bool lit);
  // The text being composed, drawn underlined at its cells over the canvas.
  void SetComposition(std::vector<CompositionCell> cells);
  const std::vector<CompositionCell>& Composition() const { return composition_; }

  // --- The toolkit -----------------------------------------------------------------------------
  // GTK draws the widget (it was uncovered, or the frame was drawn again).
  void Draw(cairo_t* cr);
  // The window's place or size on the display changed, or it was mapped or unmapped: the way to
  // its pixels is looked up again.
  void Forget();

 private:
  struct Route;

  static GdkFilterReturn Uncopied(GdkXEvent* native, GdkEvent* event, gpointer screen);

  // Shows `area` of the client area now.
  void Show(Rect area);
  void Pending(Rect area) { pending_ = Union(pending_, area); }
  // Has the X server move the window's pixels as the canvas's were moved since the last time.
  void ApplyMove();
  // Draws the canvas, the composition and the caret within `area` into `cr` (client pixels).
  void Compose(cairo_t* cr, Rect area);
  bool OverlaysMeet(Rect area) const;
  Rect Visible() const;
  // The way to the window's pixels on X11; nullptr when there is none (not shown, not X11).
  Route* DirectRoute();

  GtkWidget* area_;
  CellFont& font_;
  RingCanvas canvas_;
  Size client_;
  std::optional<Rect> paint_;
  Rect pending_;
  struct Move {
    Rect area;
    int dx = 0, dy = 0;
  };
  std::optional<Move> move_;  // a move of the canvas not yet made on the window
  std::optional<Rect> caret_;
  bool caretLit_ = false;
  std::vector<CompositionCell> composition_;
  Route* route_ = nullptr;
};

}  // namespace tavorix::platform::desktop
