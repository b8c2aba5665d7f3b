/*
 * Keeps one invalid rectangle and one erase flag per window: Invalidate adds to them, and
 * BeginPaint or Validate clears them. Update dispatches a Paint at once instead of leaving it to
 * the message queue. Each change of the invalid area goes through the window table's SetInvalid
 * rather than straight into the state.
 */
#include "platform/WindowPainting.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

void WindowPainting::Invalidate(WindowHandle window, const Rect* area, bool erase) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  const Rect client = state->ClientRect();
  const Rect added = area ? Intersect(*area, client) : client;
  // An area wholly outside the client area adds nothing, and its erase request is dropped with it.
  if (added.IsEmpty()) return;
  windows_.SetInvalid(*state, Union(state->invalid, added));
  // Once asked for, an erase stays due: a later call with erase false does not withdraw it.
  state->erase = state->erase || erase;
}

void WindowPainting::InvalidateUncovered(WindowHandle window, Rect area, std::int32_t dx,
                                         std::int32_t dy) {
  const WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  const Rect shown = Intersect(area, state->ClientRect());
  if (shown.IsEmpty()) return;
  // The shown pixels moved to `shown` offset by dx, dy; the rest of `shown` got nothing.
  Rect strip = shown;
  // For a shown area from 0 to 100 and dy of -20, the strip runs from 80 to 100. With dy of -150
  // the max stops it at 0, so the whole area is invalidated.
  if (dy < 0) strip.top = std::max(shown.top, shown.bottom + dy);
  if (dy > 0) strip.bottom = std::min(shown.bottom, shown.top + dy);
  if (dy != 0) Invalidate(window, &strip, true);
  // Started again from the full area, so the side strip has its whole height when the pixels moved
  // both ways.
  strip = shown;
  if (dx < 0) strip.left = std::max(shown.left, shown.right + dx);
  if (dx > 0) strip.right = std::min(shown.right, shown.left + dx);
  if (dx != 0) Invalidate(window, &strip, true);
}

void WindowPainting::Update(WindowHandle window) {
  const WindowState* state = windows_.Find(window);
  if (state == nullptr || state->invalid.IsEmpty() || !state->Visible()) return;
  platform_.Messages().Dispatch({window, MessageKind::Paint, 0, 0});
}

bool WindowPainting::UpdatePaints(WindowHandle window, Rect area) const {
  const WindowState* state = windows_.Find(window);
  if (state == nullptr || state->invalid.IsEmpty() || !state->Visible()) return false;
  const Rect shown = Intersect(area, state->ClientRect());
  // True only when the invalid area holds the whole shown part; a mere overlap is not enough.
  return !shown.IsEmpty() && Intersect(shown, state->invalid) == shown;
}

void WindowPainting::Redraw(WindowHandle window) {
  if (windows_.Find(window) == nullptr) return;
  backend_.FrameChanged(window);
  // A window that is not visible keeps this invalid area, as Update then returns without painting.
  Invalidate(window, nullptr, true);
  Update(window);
}

PaintContext WindowPainting::BeginPaint(WindowHandle window) {
  // The update area is taken before the steps below clear it, so the caller still learns what to
  // paint.
  PaintContext context{GetWindowCanvas(window), GetUpdateRect(window)};
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return context;
  backend_.PaintBegun(window, context.updateArea);
  if (state->erase) {
    // Cleared before the message, so a BeginPaint made while erasing does not send EraseBackground
    // again.
    state->erase = false;
    platform_.Messages().Send(window, MessageKind::EraseBackground, window);
    // The procedure may have destroyed the window while erasing.
    state = windows_.Find(window);
    if (state == nullptr) return context;
  }
  // Cleared only after the erase, so the procedure can still read the update area while erasing;
  // whatever it invalidates during that time is cleared too.
  windows_.SetInvalid(*state, {});
  return context;
}

void WindowPainting::EndPaint(WindowHandle window, const PaintContext& /*context*/) {
  if (windows_.Find(window) != nullptr) backend_.PaintEnded(window);
}

Rect WindowPainting::GetUpdateRect(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->invalid : Rect{};
}

void WindowPainting::Validate(WindowHandle window) {
  if (WindowState* state = windows_.Find(window)) {
    windows_.SetInvalid(*state, {});
    state->erase = false;
  }
}

}  // namespace tavorix::platform
