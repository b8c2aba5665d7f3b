// Colours as the terminal can show them: 24-bit colour where it says it has it, otherwise the
// nearest of its 256 or 16 palette colours.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tavorix::platform::terminal {

enum class ColorDepth : std::uint8_t { Direct, Palette256, Palette16 };

// From the values of COLORTERM and TERM (either may be null).
ColorDepth ChooseColorDepth(const char* colorTerm, const char* term);

// The palette colour the terminal shows for `color`, or `color` itself with 24-bit colour.
Rgb NearestColor(ColorDepth depth, Rgb color);

// Appends the parameters of a select-graphic-rendition sequence that set the glyph colour (or
// the fill colour), without separators around them.
void AppendColorParameters(std::string& out, ColorDepth depth, Rgb color, bool fill);

}  // namespace tavorix::platform::terminal
