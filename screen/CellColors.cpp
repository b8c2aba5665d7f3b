/*
 * Maps a cell's colour number and attribute to a palette index and to whether the cell is drawn
 * reversed.
 */
#include "screen/ScreenState.h"

namespace tavorix {

CellLook CellColors(ColorIndex color, std::int32_t attribute) {
  const std::int32_t a = attribute & kAttributeBits;
  if (color <= 7) {
    const bool bright = a == kAttributeBright || a == kAttributeBrightReverse;
    return {bright ? color + 8 : color, a == kAttributeReverse || a == kAttributeBrightReverse};
  }
  // Colour 12 gives index 4 when normal, 12 when bright, reversed both times.
  const bool dim = a == kAttributeNormal || a == kAttributeReverse;
  return {dim ? color - 8 : color, true};
}

}  // namespace tavorix
