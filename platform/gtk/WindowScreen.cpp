/*
 * Keeps a widget on the display in step with an offscreen canvas and the overlays drawn over it.
 * Drawing, moves and overlay changes widen one pending rectangle, and a move is also held back as
 * a copy still to be made. ShowPending makes that copy first, then composes the pending rectangle
 * either straight into the X11 window or through a draw queued with GTK, which comes back in Draw.
 * The X11 route is made on first use and caches the window's place, scale and size, so Forget has
 * to be called when any of these change.
 */
#include "platform/gtk/WindowScreen.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/gtk/CellFont.h"
#include "platform/gtk/ImageSurface.h"

namespace tavorix::platform::desktop {

namespace {

Rect Shifted(Rect r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool Meet(const Rect& a, const Rect& b) {
  return !Intersect(a, b).IsEmpty();
}

}  // namespace

// The window's own X11 drawable, where the client area's pixels are; and what moves them there.
struct WindowScreen::Route {
  // Holds a reference, so the window object still exists when Forget takes the event filter off
  // it.
  GdkWindow* toplevel = nullptr;
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  cairo_surface_t* target = nullptr;
  // Counted before scaling: an offset of 30 at scale 2 is 60 device pixels.
  Point offset;  // the client area's place in the X window, in pixels
  int scale = 1;

  ~Route() {
    if (target != nullptr) cairo_surface_destroy(target);
    if (gc != nullptr) XFreeGC(display, gc);
    if (toplevel != nullptr) g_object_unref(toplevel);
  }
};

// On X11 the canvas lies in memory shared with the server: showing it sends no copy of it.
WindowScreen::WindowScreen(GtkWidget* area, CellFont& font)
    : area_(area), font_(font), canvas_(SharedImages(area)) {}

// The event filter carries a pointer to this object, so it has to come off before the object is
// gone.
WindowScreen::~WindowScreen() {
  Forget();
}

// --- The canvas --------------------------------------------------------------------------------

void WindowScreen::Resize(Size client, int scale) {
  if (client == client_ && !canvas_.Empty() && canvas_.Scale() == scale) return;
  client_ = client;
  canvas_.Resize(client, scale);
  gtk_widget_queue_draw(area_);
}

void WindowScreen::BeginPaint(Rect area) {
  paint_ = Intersect(area, {0, 0, client_.width, client_.height});
}

void WindowScreen::EndPaint() {
  paint_.reset();
}

void WindowScreen::Drawn(Rect area) {
  // During a paint the canvas keeps drawing to the paint's area, so nothing outside it needs
  // showing.
  Pending(paint_ ? Intersect(area, *paint_) : area);
}

void WindowScreen::ShowPending() {
  // Nothing is shown halfway through a paint; what has gathered waits for the first call after
  // EndPaint.
  if (paint_) return;
  // The move goes first because, where it cannot be copied, it adds its whole area to what is
  // pending.
  ApplyMove();
  if (pending_.IsEmpty()) return;
  const Rect pending = pending_;
  pending_ = {};
  Show(pending);
}

// Records a move the canvas has already made. For an area of rows 0 to 100 moved by dy = -10, rows
// 0 to 90 are kept and the strip 90 to 100 becomes pending. A second such move shifts that strip
// to 80 to 90 and adds 90 to 100 again, which matches the single copy by -20 that the two become.
void WindowScreen::Moved(Rect area, int dx, int dy) {
  area = Intersect(area, {0, 0, client_.width, client_.height});
  if (area.IsEmpty() || (dx == 0 && dy == 0)) return;
  // What is still to be shown of the moved pixels is shown where they go, and what the move
  // uncovers is shown as the canvas has it.
  if (Meet(pending_, area)) {
    Pending(Intersect(Shifted(Intersect(pending_, area), dx, dy), area));
  }
  const Rect kept = Intersect(area, Shifted(area, dx, dy));
  // The move is at least as long as the area, so no pixel of it survives.
  if (kept.IsEmpty()) {
    Pending(area);
  } else {
    if (dy < 0) Pending({area.left, kept.bottom, area.right, area.bottom});
    if (dy > 0) Pending({area.left, area.top, area.right, kept.top});
    if (dx < 0) Pending({kept.right, area.top, area.right, area.bottom});
    if (dx > 0) Pending({area.left, area.top, kept.left, area.bottom});
  }
  // The caret and the composition are not in the canvas: where the move carries their pixels, and
  // where they stand, the window is drawn again.
  const auto redraw = [&](const Rect& overlay) {
    if (!Meet(overlay, area)) return;
    Pending(overlay);
    Pending(Intersect(Shifted(overlay, dx, dy), area));
  };
  if (caret_) redraw(*caret_);
  for (const CompositionCell& cell : composition_) redraw(cell.area);
  // Vertical moves of one same area add up into a single copy. Any other earlier move is made on
  // the window before the new one is recorded, since the copies must follow the canvas's order.
  if (move_ && move_->area == area && move_->dx == 0 && dx == 0) {
    move_->dy += dy;
    return;
  }
  ApplyMove();
  move_ = Move{area, dx, dy};
}

void WindowScreen::ApplyMove() {
  if (!move_) return;
  const Move move = *move_;
  move_.reset();
  Route* route = DirectRoute();
  const Rect visible = Intersect(move.area, Visible());
  // The source is cut so that both it and its destination are visible. With rows 0 to 100 and dy =
  // -10 it is rows 10 to 100, which land on 0 to 90.
  const Rect from = Intersect(visible, Shifted(visible, -move.dx, -move.dy));
  if (route == nullptr || from.IsEmpty()) {
    Pending(move.area);
    return;
  }
  // Xlib counts in device pixels: with offset 30, top 10 and scale 2 the copy starts at row 80.
  // Source and destination may overlap, which XCopyArea allows.
  const int s = route->scale;
  XCopyArea(route->display, route->window, route->window, route->gc,
            (route->offset.x + from.left) * s, (route->offset.y + from.top) * s,
            static_cast<unsigned>(from.Width() * s), static_cast<unsigned>(from.Height() * s),
            (route->offset.x + from.left + move.dx) * s,
            (route->offset.y + from.top + move.dy) * s);
}

// --- Over the canvas ---------------------------------------------------------------------------

void WindowScreen::SetCaret(std::optional<Rect> bar, bool lit) {
  const bool shownBefore = caret_ && caretLit_;
  const std::optional<Rect> before = caret_;
  caret_ = bar;
  caretLit_ = lit;
  const bool shownNow = caret_ && caretLit_;
  // The old bar needs repainting if it was lit and has gone dark, vanished or moved; a call that
  // changes nothing adds nothing.
  if (shownBefore && (!shownNow || *before != *caret_)) Pending(*before);
  if (shownNow && (!shownBefore || *before != *caret_)) Pending(*caret_);
}

void WindowScreen::SetComposition(std::vector<CompositionCell> cells) {
  Rect changed;
  // The old cells are gathered before they are replaced, or characters that are gone would stay on
  // the window.
  for (const CompositionCell& cell : composition_) changed = Union(changed, cell.area);
  composition_ = std::move(cells);
  for (const CompositionCell& cell : composition_) changed = Union(changed, cell.area);
  Pending(changed);
}

// --- Showing -----------------------------------------------------------------------------------

Rect WindowScreen::Visible() const {
  return {0, 0, gtk_widget_get_allocated_width(area_), gtk_widget_get_allocated_height(area_)};
}

bool WindowScreen::OverlaysMeet(Rect area) const {
  if (caret_ && caretLit_ && Meet(*caret_, area)) return true;
  return std::any_of(composition_.begin(), composition_.end(),
                     [&](const CompositionCell& cell) { return Meet(cell.area, area); });
}

void WindowScreen::Show(Rect area) {
  area = Intersect(area, Visible());
  if (area.IsEmpty() || !gtk_widget_get_mapped(area_)) return;
  Route* route = DirectRoute();
  if (route == nullptr) {
    // GTK calls back into Draw later, which composes the same canvas and overlays.
    gtk_widget_queue_draw_area(area_, area.left, area.top, area.Width(), area.Height());
    return;
  }
  cairo_t* cr = cairo_create(route->target);
  cairo_translate(cr, route->offset.x, route->offset.y);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  // What is drawn over the canvas reaches the window together with it, never after it.
  const bool grouped = OverlaysMeet(area);
  if (grouped) cairo_push_group(cr);
  Compose(cr, area);
  if (grouped) {
    cairo_pop_group_to_source(cr);
    // The finished group replaces the window's pixels in one step, so the bare canvas does not
    // flash through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  // Xlib buffers its requests; without the flush the change could sit there until something else
  // sends it.
  gdk_display_flush(gdk_window_get_display(route->toplevel));
}

void WindowScreen::Compose(cairo_t* cr, Rect area) {
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const Rect canvas{0, 0, canvas_.GetSize().width, canvas_.GetSize().height};
  if (canvas_.Empty() || Intersect(area, canvas) != area) {
    // Where the widget is larger than the client area (a maximised window), it is black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  RingCanvas::Band bands[2];
  // The canvas is a ring, so an area can lie in two pieces of its surface. Client row y is read
  // from surface row y + shift: with a shift of 30, row 5 comes from row 35.
  for (int i = 0, count = canvas_.Bands(area, bands); i < count; ++i) {
    const Rect& part = bands[i].part;
    cairo_set_source_surface(cr, canvas_.Source(), 0, -bands[i].shift);
    cairo_rectangle(cr, part.left, part.top, part.Width(), part.Height());
    cairo_fill(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const Size cell = font_.Cell();
  for (const CompositionCell& character : composition_) {
    if (!Meet(character.area, area)) continue;
    const Rect& at = character.area;
    // Highlighted text is black on white, other composed text white on black.
    const double ink = character.highlighted ? 0.0 : 1.0;
    cairo_set_source_rgb(cr, 1 - ink, 1 - ink, 1 - ink);
    cairo_rectangle(cr, at.left, at.top, at.Width(), at.Height());
    cairo_fill(cr);
    const Glyph& glyph = character.code ? font_.ForCode(*character.code)
                                        : font_.ForText(character.utf8, character.cells);
    cairo_set_source_rgb(cr, ink, ink, ink);
    if (glyph.mask != nullptr) cairo_mask_surface(cr, glyph.mask, at.left, at.top);
    // The composition is underlined along its whole length.
    cairo_rectangle(cr, at.left, at.top + cell.height - 1, at.Width(), 1);
    cairo_fill(cr);
  }
  if (caret_ && caretLit_ && Meet(*caret_, area)) {
    // The caret turns the pixels under it over, so it shows on any colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    // The difference with white is the inverse: black turns white, and white turns black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, caret_->left, caret_->top, caret_->Width(), caret_->Height());
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void WindowScreen::Draw(cairo_t* cr) {
  GdkRectangle clip;
  // False means that the clip is empty and there is nothing to draw.
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return;
  Compose(cr, {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
}

// --- The way to the window's pixels ------------------------------------------------------------

// Pixels that the X server could not copy, because they were covered, are drawn again.
GdkFilterReturn WindowScreen::Uncopied(GdkXEvent* native, GdkEvent* /*event*/, gpointer data) {
  const auto* event = static_cast<XEvent*>(native);
  auto* screen = static_cast<WindowScreen*>(data);
  if (event->type != GraphicsExpose || screen->route_ == nullptr) return GDK_FILTER_CONTINUE;
  const XGraphicsExposeEvent& exposed = event->xgraphicsexpose;
  const Route& route = *screen->route_;
  const int s = route.scale;
  // Device pixels are turned back into client pixels, rounded outwards. At scale 2 with no offset,
  // x = 5 and width 4 cover device pixels 5 to 8: left is 2, and the rounded width alone would end
  // at 4, losing device pixel 8, so one more is added. The area is only marked here and appears
  // with the next ShowPending.
  const int left = exposed.x / s - route.offset.x;
  const int top = exposed.y / s - route.offset.y;
  screen->Pending(
      {left, top, left + (exposed.width + s - 1) / s + 1, top + (exposed.height + s - 1) / s + 1});
  return GDK_FILTER_CONTINUE;
}

WindowScreen::Route* WindowScreen::DirectRoute() {
  if (route_ != nullptr) return route_;
  if (!gtk_widget_get_mapped(area_)) return nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(area_);
  GdkWindow* window = gtk_widget_get_window(toplevel);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return nullptr;
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(area_, toplevel, 0, 0, &x, &y)) return nullptr;
  auto* route = new Route;
  route->toplevel = GDK_WINDOW(g_object_ref(window));
  route->display = GDK_WINDOW_XDISPLAY(window);
  route->window = GDK_WINDOW_XID(window);
  route->scale = gdk_window_get_scale_factor(window);
  route->offset = {x, y};
  XGCValues values{};
  // Makes the server report the parts of a copy whose source was not available; Uncopied depends
  // on these events.
  values.graphics_exposures = True;
  route->gc = XCreateGC(route->display, route->window, GCGraphicsExposures, &values);
  route->target = cairo_xlib_surface_create(
      route->display, route->window, GDK_VISUAL_XVISUAL(gdk_window_get_visual(window)),
      gdk_window_get_width(window) * route->scale, gdk_window_get_height(window) * route->scale);
  // Lets Show and Compose draw in client pixels on the scaled window.
  cairo_surface_set_device_scale(route->target, route->scale, route->scale);
  gdk_window_add_filter(window, Uncopied, this);
  route_ = route;
  return route_;
}

void WindowScreen::Forget() {
  // The filter comes off before the route is deleted, because the route's destructor gives up the
  // reference to the window. A repeated call does nothing, and the next DirectRoute builds a new
  // route.
  if (route_ != nullptr) gdk_window_remove_filter(route_->toplevel, Uncopied, this);
  delete route_;
  route_ = nullptr;
}

}  // namespace tavorix::platform::desktop
