// The colour statement: the colour numbers and attribute with which later text is written.
#pragma once

#include <cstdint>

#include "screen/ScreenState.h"

namespace tavorix {

// Bits of the colour statement's mask: which arguments were given.
inline constexpr std::uint16_t kColorForeground = 1;
inline constexpr std::uint16_t kColorBackground = 2;
inline constexpr std::uint16_t kColorThird = 4;
inline constexpr std::uint16_t kColorAttribute = 8;

// Raises 1000 without MainWindow, 27 when its screen state cannot be read, 5 for a colour number
// above 15 or an attribute other than 0, 1, 4 or 5; an error leaves the colours as they were.
void SetTextColor(std::int16_t device, std::uint16_t foreground, std::uint16_t background,
                  std::uint16_t third, std::uint16_t attribute, std::uint16_t mask);

// Derives the attribute and the glyph colour value from the foreground colour number: a number
// of 8 or more forces the reverse attribute and marks it so that a later number of 7 or less
// undoes it.
void ResolveTextColor(ScreenState& state);

}  // namespace tavorix
