/*
 * Maps 24-bit colours to what the terminal can show and writes them as escape sequence parameters.
 * ChooseColorDepth settles the depth that the other two functions take; with a palette depth both
 * go through the same nearest-colour search, so the colour reported by NearestColor is the one the
 * written parameters select. Each call searches again, since nothing is stored.
 */
#include "platform/terminal/TerminalColor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavorix::platform::terminal {
namespace {

// The 16 system colours of the classic text console, in the terminal's palette order.
constexpr std::array<Rgb, 16> kSystemColors = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
// Levels of the 6 × 6 × 6 colour cube of the 256-colour palette.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

Rgb PaletteColor(int index) {
  if (index < 16) return kSystemColors[static_cast<std::size_t>(index)];
  if (index < 232) {
    // Red counts in steps of 36, green of 6, blue of 1: index 208 gives 192, so levels 5, 2 and 0,
    // which is {255, 135, 0}.
    const int i = index - 16;
    return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 36)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 6 % 6)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i % 6)])};
  }
  const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

// The squared distance is enough for comparing; its maximum, 3 × 255², fits an int easily.
int Distance(Rgb a, Rgb b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

int NearestIndex(ColorDepth depth, Rgb color) {
  const int count = depth == ColorDepth::Palette16 ? 16 : 256;
  int best = 0;
  int bestDistance = Distance(PaletteColor(0), color);
  // A colour of the palette itself (what the flush asks about) is found where it stands.
  for (int i = 1; i < count && bestDistance > 0; ++i) {
    const int distance = Distance(PaletteColor(i), color);
    // Ties keep the lower index, so {255, 0, 0} is 9 and not its twin 196 in the cube.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool Contains(const char* text, std::string_view part) {
  // Null is tested first because a string_view must not be built from it.
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

// COLORTERM wins over TERM; when neither matches, 16 colours are assumed.
ColorDepth ChooseColorDepth(const char* colorTerm, const char* term) {
  if (Contains(colorTerm, "truecolor") || Contains(colorTerm, "24bit")) return ColorDepth::Direct;
  if (Contains(term, "256color")) return ColorDepth::Palette256;
  return ColorDepth::Palette16;
}

Rgb NearestColor(ColorDepth depth, Rgb color) {
  return depth == ColorDepth::Direct ? color : PaletteColor(NearestIndex(depth, color));
}

void AppendColorParameters(std::string& out, ColorDepth depth, Rgb color, bool fill) {
  if (depth == ColorDepth::Direct) {
    out += fill ? "48;2;" : "38;2;";
    out += std::to_string(color.r) + ';' + std::to_string(color.g) + ';' + std::to_string(color.b);
    return;
  }
  const int index = NearestIndex(depth, color);
  if (depth == ColorDepth::Palette256) {
    out += (fill ? "48;5;" : "38;5;") + std::to_string(index);
    return;
  }
  // The bright half has its own code range: index 12 as a fill is 100 + 4 = 104.
  const int base = index < 8 ? (fill ? 40 : 30) : (fill ? 100 : 90);
  out += std::to_string(base + index % 8);
}

}  // namespace tavorix::platform::terminal
