#include "screen/ImmediateDrawing.h"

#include <algorithm>

#include "screen/CellDrawing.h"

namespace tavorix {

namespace {

bool Hidden(const TextScreen& screen) {
  return platform::ThePlatform().Windows().IsMinimized(screen.window);
}

// Draws the cells of rows `area` over their restored area, as a block: a double-byte character
// cut by either end of a row is restored and drawn whole.
[[gnu::noinline]] void ShowRowsDamage(const TextScreen& screen, CellArea area) {
  const platform::Canvas canvas = platform::WindowPainting::GetWindowCanvas(screen.window);
  const platform::Point origin = WindowGridOrigin(screen.state);
  CellSpan span = WholeCharacters(screen, area.firstRow, area.firstColumn, area.endColumn);
  for (std::int32_t row = area.firstRow + 1; row < area.endRow; ++row) {
    const CellSpan whole = WholeCharacters(screen, row, area.firstColumn, area.endColumn);
    span = {std::min(span.first, whole.first), std::max(span.end, whole.end)};
  }
  const platform::Underlay underlay =
      CellsUnderlay(screen, origin, span.first, area.firstRow, span.end - span.first,
                    area.endRow - area.firstRow);
  DrawWholeCellRuns(screen, canvas, origin, area.firstRow,
                    WholeCharacters(screen, area.firstRow, span.first, span.end), &underlay);
  for (std::int32_t row = area.firstRow + 1; row < area.endRow; ++row) {
    DrawCellRuns(screen, canvas, origin, row, span.first, span.end);
  }
}

// Draws the cells of `area` over their restored area. A double-byte character cut by either end
// of a row is restored and drawn whole. One row, the usual damage of a write, is restored and
// drawn in one call; a block of several rows is drawn by a function of its own, so that the
// one-row path keeps no registers that only the block needs.
void ShowDamage(const TextScreen& screen, CellArea area) {
  if (area.firstRow >= area.endRow || area.firstColumn >= area.endColumn || Hidden(screen)) return;
  if (area.endRow == area.firstRow + 1) {
    DrawRestoredCellRuns(screen, platform::WindowPainting::GetWindowCanvas(screen.window),
                         WindowGridOrigin(screen.state), area.firstRow, area.firstColumn,
                         area.endColumn);
    return;
  }
  ShowRowsDamage(screen, area);
}

// The shown rows of the region move up by one cell height, its last row is drawn new, and the
// window paints at once. Where that paint covers the uncovered last row, the paint alone draws it.
void ShowScrollUp(const TextScreen& screen, ScrollRegion region) {
  if (Hidden(screen)) return;
  const ScreenState& state = screen.state;
  const platform::Point origin = WindowGridOrigin(state);
  platform::Platform& platform = platform::ThePlatform();
  if (region.count > 1) {
    platform.Drawing().ScrollPixels(
        screen.window,
        {origin.x, origin.y + region.first * state.cellSize.height,
         origin.x + state.columns * state.cellSize.width,
         origin.y + (region.first + region.count) * state.cellSize.height},
        0, -state.cellSize.height);
  }
  const std::int32_t last = region.first + region.count - 1;
  const platform::Rect lastRow{origin.x, origin.y + last * state.cellSize.height,
                               origin.x + state.columns * state.cellSize.width,
                               origin.y + (last + 1) * state.cellSize.height};
  if (!platform.Painting().UpdatePaints(screen.window, lastRow)) {
    ShowDamage(screen, {last, last + 1, 0, state.columns});
  }
  platform.Painting().Update(screen.window);
}

}  // namespace

void ConnectImmediateDrawing(ScreenCallbacks& callbacks) {
  callbacks.damage = ShowDamage;
  callbacks.scrollUp = ShowScrollUp;
}

}  // namespace tavorix
