#include "screen/ImmediateDrawing.h"

#include "screen/CellDrawing.h"

namespace tavorix {

namespace {

bool Hidden(const TextScreen& screen) {
  return platform::ThePlatform().IsMinimized(screen.window);
}

// Restores a block of cells from the DrawingSurface, or without one fills it with the background
// brush, so that no glyph drawn there before shows through.
void RestoreCells(const TextScreen& screen, std::int32_t column, std::int32_t row,
                  std::int32_t columns, std::int32_t rows) {
  const ScreenState& state = screen.state;
  const CellSize& cell = state.cellSize;
  const platform::Point origin = WindowGridOrigin(state);
  const platform::Rect area{origin.x + column * cell.width, origin.y + row * cell.height,
                            origin.x + (column + columns) * cell.width,
                            origin.y + (row + rows) * cell.height};
  platform::Platform& platform = platform::ThePlatform();
  const platform::Canvas canvas = platform.GetWindowCanvas(screen.window);
  if (screen.surface != 0) {
    platform.CopyPixels(canvas, area, {platform::Canvas::Kind::Surface, screen.surface},
                        {column * cell.width, row * cell.height});
  } else {
    platform.FillRect(canvas, area, screen.backgroundBrush);
  }
}

}  // namespace

void ShowCells(const TextScreen& screen, std::int32_t row, std::int32_t column,
               std::int32_t count) {
  if (count <= 0 || Hidden(screen)) return;
  // A double-byte character cut by either end is restored and drawn whole.
  const CellSpan span = WholeCharacters(screen, row, column, column + count);
  RestoreCells(screen, span.first, row, span.end - span.first, 1);
  DrawCellRuns(screen, platform::ThePlatform().GetWindowCanvas(screen.window),
               WindowGridOrigin(screen.state), row, span.first, span.end);
}

void ShowRows(const TextScreen& screen, std::int32_t first, std::int32_t count) {
  if (count <= 0 || Hidden(screen)) return;
  RestoreCells(screen, 0, first, screen.state.columns, count);
  const platform::Canvas canvas = platform::ThePlatform().GetWindowCanvas(screen.window);
  for (std::int32_t row = first; row < first + count; ++row) {
    DrawCellRuns(screen, canvas, WindowGridOrigin(screen.state), row, 0, screen.state.columns);
  }
}

void ShowScrollUp(const TextScreen& screen) {
  if (Hidden(screen)) return;
  const ScreenState& state = screen.state;
  const ScrollRegion& region = state.scrollRegion;
  const platform::Point origin = WindowGridOrigin(state);
  platform::Platform& platform = platform::ThePlatform();
  if (region.count > 1) {
    platform.ScrollPixels(screen.window,
                          {origin.x, origin.y + region.first * state.cellSize.height,
                           origin.x + state.columns * state.cellSize.width,
                           origin.y + (region.first + region.count) * state.cellSize.height},
                          0, -state.cellSize.height);
  }
  ShowRows(screen, region.first + region.count - 1, 1);
  platform.UpdateWindow(screen.window);
}

}  // namespace tavorix
