// The state of a window's text screen: cursor, colours, palettes, view and scroll region.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"

namespace tavorix {

// A colour number 0-15. With the initial attribute 0-7 are coloured glyphs, 8-15 reversed cells.
using ColorIndex = std::int32_t;

// TextAttribute values, and the forced-reverse mark that the colour statement adds when it turned
// 0/4 into 1/5 because the colour number is 8 or more. Cells keep only the low byte.
inline constexpr std::int32_t kAttributeNormal = 0;
inline constexpr std::int32_t kAttributeReverse = 1;
inline constexpr std::int32_t kAttributeBright = 4;
inline constexpr std::int32_t kAttributeBrightReverse = 5;
inline constexpr std::int32_t kForcedReverseMark = 0x8000;
inline constexpr std::int32_t kAttributeBits = 0x7FFF;

inline constexpr std::int32_t kColumns = 80;
inline constexpr std::int32_t kRows = 24;

using Palette = std::array<platform::Rgb, 16>;

inline constexpr Palette kForegroundPalette = {{{128, 128, 128},
                                                {0, 0, 128},
                                                {128, 0, 0},
                                                {128, 0, 128},
                                                {0, 128, 0},
                                                {0, 128, 128},
                                                {128, 128, 0},
                                                {192, 192, 192},
                                                {0, 0, 0},
                                                {0, 0, 255},
                                                {255, 0, 0},
                                                {255, 0, 255},
                                                {0, 255, 0},
                                                {0, 255, 255},
                                                {255, 255, 0},
                                                {255, 255, 255}}};
inline constexpr Palette kBackgroundPalette = {{{0, 0, 0},
                                                {128, 128, 128},
                                                {0, 0, 128},
                                                {0, 0, 255},
                                                {128, 0, 0},
                                                {255, 0, 0},
                                                {128, 0, 128},
                                                {255, 0, 255},
                                                {0, 128, 0},
                                                {0, 255, 0},
                                                {0, 128, 128},
                                                {0, 255, 255},
                                                {128, 128, 0},
                                                {255, 255, 0},
                                                {192, 192, 192},
                                                {255, 255, 255}}};

// First column and first row of the grid shown at the window's top-left corner.
struct ViewOrigin {
  std::int32_t column = 0;
  std::int32_t row = 0;
};

// The rows that scroll when the cursor passes the bottom of the region.
struct ScrollRegion {
  std::int32_t first = 0;
  std::int32_t count = kRows;
};

struct CellSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A lead byte held back because a write ended with it, and the cell at which it waits.
struct PendingLeadByte {
  std::uint8_t byte = 0;  // 0: none
  std::int32_t column = 0;
  std::int32_t row = 0;
};

struct ScreenState {
  platform::Rect clientRect;      // kept up to date by every size change
  platform::Rect fullWindowRect;  // the window rectangle that shows the whole grid, at 0,0
  std::int32_t gridWidth = 0;     // columns × cell width
  std::int32_t gridHeight = 0;    // rows × cell height
  ViewOrigin viewOrigin;
  ColorIndex foreground = 7;
  ColorIndex background = 0;  // selects the glyph colour of reversed cells
  ColorIndex thirdColor = 15;
  std::int32_t attribute = kAttributeBright;
  std::int32_t columns = kColumns;
  std::int32_t rows = kRows;
  std::int32_t printWidth = kColumns;
  std::int32_t cursorColumn = 0;
  std::int32_t cursorRow = 0;
  std::int32_t caretVisible = 0;  // the caret is wanted
  std::int32_t focus = 0;         // the window has the keyboard focus
  ScrollRegion scrollRegion;
  CellSize cellSize;
  platform::Rgb glyphColor;    // text written from now on is drawn in it
  std::int32_t scaleMode = 0;  // 0: the window works in character cells
  platform::Rgb thirdColorValue;
  platform::Rgb backgroundColorValue;
  Palette foregroundPalette = kForegroundPalette;
  Palette backgroundPalette = kBackgroundPalette;
  PendingLeadByte pendingLeadByte;
  bool scrolled = false;  // the grid scrolled since the window was last painted
};

// How a cell of colour number `color` and attribute `attribute` shows.
struct CellLook {
  std::int32_t index = 0;  // into the foreground palette
  bool reversed = false;   // filled with the palette colour, glyph in the background colour
  bool operator==(const CellLook&) const = default;
};

inline CellLook CellColors(ColorIndex color, std::int32_t attribute) {
  const std::int32_t a = attribute & kAttributeBits;
  if (color <= 7) {
    const bool bright = a == kAttributeBright || a == kAttributeBrightReverse;
    return {bright ? color + 8 : color, a == kAttributeReverse || a == kAttributeBrightReverse};
  }
  const bool dim = a == kAttributeNormal || a == kAttributeReverse;
  return {dim ? color - 8 : color, true};
}

}  // namespace tavorix
