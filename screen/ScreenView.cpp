/*
 * Keeps the view's first row and column within the grid while the window changes size or its
 * scroll bars are used. Both handlers describe the direction concerned as an Axis, so rows and
 * columns share one calculation. An Axis refers to the origin inside the window's ScreenState, and
 * writing it moves the view itself. The client rectangle has to be stored before an Axis is made,
 * because the number of visible cells comes from it.
 */
#include <algorithm>

#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"

namespace tavorix {

namespace {

// One direction of the view: rows against the vertical bar, columns against the horizontal one.
struct Axis {
  // The extents are pixels, while total and origin count cells.
  std::int32_t clientExtent, cellExtent, total, fullWindowExtent, windowExtent;
  std::int32_t& origin;

  // Counts whole cells only: 250 pixels at 16 per cell show 15 rows, so for 24 rows the largest
  // origin is 9. A cell extent of 0 counts everything as visible, which avoids dividing by zero.
  std::int32_t Visible() const { return cellExtent > 0 ? clientExtent / cellExtent : total; }
  // The largest origin shows the grid's last cells fully.
  std::int32_t LargestOrigin() const { return std::max(total - Visible(), 0); }
};

Axis AxisOf(platform::WindowHandle window, ScreenState& state, platform::ScrollBar bar) {
  const platform::Rect windowRect = platform::ThePlatform().Windows().GetWindowRect(window);
  if (bar == platform::ScrollBar::Vertical) {
    return {state.clientRect.Height(),     state.cellSize.height, state.rows,
            state.fullWindowRect.Height(), windowRect.Height(),   state.viewOrigin.row};
  }
  return {state.clientRect.Width(),     state.cellSize.width, state.columns,
          state.fullWindowRect.Width(), windowRect.Width(),   state.viewOrigin.column};
}

void FitScrollBar(platform::WindowHandle window, ScreenState& state, platform::ScrollBar bar) {
  platform::Platform& platform = platform::ThePlatform();
  Axis axis = AxisOf(window, state, bar);
  const std::int32_t largest = axis.LargestOrigin();
  // A grown window shows more cells, so an origin that was valid before may now be too large.
  axis.origin = std::min(axis.origin, largest);
  // A window short of the full size by one cell or less gets no scroll range.
  if (axis.fullWindowExtent - axis.windowExtent > axis.cellExtent) {
    platform.Frame().SetScrollRange(window, bar, 0, largest);
  } else {
    // Without a scroll bar the view could not be moved back, so it shows the grid from its start.
    axis.origin = 0;
    platform.Frame().SetScrollRange(window, bar, 0, 0);
  }
  platform.Frame().SetScrollPos(window, bar, axis.origin);
}

}  // namespace

std::intptr_t HandleSize(platform::WindowHandle window, platform::SizeKind kind, std::int32_t width,
                         std::int32_t height) {
  ScreenState* state = FindScreenState(window);
  // Minimizing keeps the last client rectangle and view origin.
  if (state == nullptr || kind == platform::SizeKind::Minimized) return 0;
  state->clientRect = {0, 0, width, height};
  platform::Platform& platform = platform::ThePlatform();
  const std::uint32_t style = platform.Windows().GetStyle(window);
  if ((style & platform::kStyleVScroll) != 0) {
    FitScrollBar(window, *state, platform::ScrollBar::Vertical);
  }
  if ((style & platform::kStyleHScroll) != 0) {
    FitScrollBar(window, *state, platform::ScrollBar::Horizontal);
  }
  platform.Painting().Redraw(window);
  return 0;
}

std::intptr_t HandleScroll(platform::WindowHandle window, platform::ScrollBar bar,
                           platform::ScrollRequest request, std::int32_t position) {
  ScreenState* state = FindScreenState(window);
  if (state == nullptr || state->scaleMode != 0) return 0;
  Axis axis = AxisOf(window, *state, bar);
  if (axis.Visible() >= axis.total) return 0;
  std::int32_t origin = axis.origin;
  switch (request) {
    case platform::ScrollRequest::LineUp: origin -= 1; break;
    case platform::ScrollRequest::LineDown: origin += 1; break;
    case platform::ScrollRequest::PageUp: origin -= axis.Visible(); break;
    case platform::ScrollRequest::PageDown: origin += axis.Visible(); break;
    // Requests not listed here, whatever their position, leave the view alone.
    case platform::ScrollRequest::ThumbPosition: origin = position; break;
    default: return 0;
  }
  // With 15 of 24 rows visible, a page down from row 5 asks for 20 and gets 9.
  origin = std::clamp(origin, 0, axis.LargestOrigin());
  platform::Platform& platform = platform::ThePlatform();
  const std::int32_t change = origin - axis.origin;
  if (change != 0) {
    // The picture moves against the view: from row 5 to 9 at 16 pixels per cell is -64, upwards.
    const std::int32_t pixels = -change * axis.cellExtent;
    const bool vertical = bar == platform::ScrollBar::Vertical;
    platform.Drawing().ScrollPixels(window, platform.Windows().GetClientRect(window),
                                    vertical ? 0 : pixels, vertical ? pixels : 0);
    axis.origin = origin;
  }
  // Set even without a change, so the bar shows the clamped origin.
  platform.Frame().SetScrollPos(window, bar, origin);
  if (change != 0) platform.Painting().Redraw(window);
  return 0;
}

}  // namespace tavorix
