/*
 * Paints the window from the stored cells: the area to paint is first filled from the surface or
 * the brush, then the rows it touches are drawn over it at full width. Erasing the background uses
 * the same brush, and setting a font with redraw sends the whole window through painting again. A
 * window without a text screen still gets its BeginPaint and EndPaint pair, and its erase message
 * goes to the default procedure.
 */
#include <algorithm>

#include "screen/CellDrawing.h"
#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"

namespace tavorix {

namespace {

// Rounds down where C++ division rounds toward zero: -1 by 16 gives -((1 + 15) / 16) = -1, not 0.
// The row bounds need this when the area begins above the grid's origin. The divisor must be
// positive.
std::int32_t FloorDivide(std::int32_t value, std::int32_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

void PaintScreen(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  const platform::PaintContext context = platform.Painting().BeginPaint(window);
  if (TextScreen* screen = FindTextScreen(window)) {
    ScreenState& state = screen->state;
    const platform::Rect client = platform.Windows().GetClientRect(window);
    // Only what is to be painted: the rows that cross the update area (all of the client area
    // when none was given).
    const platform::Rect area =
        context.updateArea.IsEmpty() ? client : Intersect(context.updateArea, client);
    const platform::Point origin = WindowGridOrigin(state);
    // At least 1, so that a cell height of 0 cannot cause a division by zero below.
    const std::int32_t height = std::max(state.cellSize.height, 1);
    // Rows before viewOrigin.row are left out even when the area reaches above them.
    const std::int32_t firstRow =
        std::max(state.viewOrigin.row, FloorDivide(area.top - origin.y, height));
    // Adding height - 1 rounds up, so a row cut by the area's bottom edge is drawn too: with
    // height 16 and a bottom 33 pixels below the origin, 48 / 16 gives end row 3, and row 2 is the
    // last one drawn.
    const std::int32_t endRow =
        std::min(state.rows, FloorDivide(area.bottom - origin.y + height - 1, height));
    // Without a surface the brush stands in for it, so no glyph painted before shows through.
    if (screen->surface != 0) {
      // The surface is addressed from the grid's origin, so the source point is the window
      // position less that origin.
      platform.Drawing().CopyPixels(context.canvas, area,
                                    {platform::Canvas::Kind::Surface, screen->surface},
                                    {area.left - origin.x, area.top - origin.y});
    } else {
      platform.Drawing().FillRect(context.canvas, area, screen->backgroundBrush);
    }
    for (std::int32_t row = firstRow; row < endRow; ++row) {
      DrawCellRuns(*screen, context.canvas, origin, row, 0, state.columns);
    }
    // Called after the last row is drawn, since the cells have by then covered the cursor's mark.
    if (screen->callbacks.painted) screen->callbacks.painted(*screen);
    state.scrolled = false;
  }
  platform.Painting().EndPaint(window, context);
}

void RepaintScreen(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  platform.Painting().Invalidate(window, nullptr, true);
  platform.Painting().Update(window);
}

std::intptr_t HandleEraseBackground(platform::WindowHandle window, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  platform::Platform& platform = platform::ThePlatform();
  const TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) {
    return platform.Messages().DefaultProcedure(window, platform::MessageKind::EraseBackground,
                                                wParam, lParam);
  }
  platform.Drawing().FillRect(platform.Painting().GetWindowCanvas(window),
                              platform.Painting().GetUpdateRect(window), screen->backgroundBrush);
  // A nonzero answer says that the background is erased, so the system does not ask for it again
  // when painting begins.
  return 1;
}

std::intptr_t HandleSetFont(platform::WindowHandle window, platform::FontHandle font, bool redraw) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) return 0;
  screen->font = font;
  if (redraw) RepaintScreen(window);
  return 0;
}

std::intptr_t HandleGetFont(platform::WindowHandle window) {
  const TextScreen* screen = FindTextScreen(window);
  return screen ? static_cast<std::intptr_t>(screen->font) : 0;
}

}  // namespace tavorix
