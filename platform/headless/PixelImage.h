// The pixels of a headless window or surface. One cell is one pixel: each pixel keeps the byte
// last drawn there and the colours it was drawn in, so a test reads what the window shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Cp932.h"
#include "platform/Grid.h"
#include "platform/Platform.h"

namespace tavorix::platform {

struct Pixel {
  std::uint8_t byte = 0;  // 0: nothing was ever drawn here
  Rgb glyph;              // the colour of the byte's glyph
  Rgb fill;               // the colour behind it
  // A pixel never drawn and a blank one show nothing but their fill.
  bool ShowsNothing() const { return byte == 0 || byte == kBlankCode; }
  bool operator==(const Pixel&) const = default;
};

class PixelImage : public Grid<Pixel> {
 public:
  using Grid::Grid;

  // The bytes of one row of pixels.
  std::string RowBytes(std::int32_t y) const {
    std::string bytes;
    for (std::int32_t x = 0; x < Width(); ++x) bytes.push_back(static_cast<char>(At(x, y).byte));
    return bytes;
  }
};

}  // namespace tavorix::platform
