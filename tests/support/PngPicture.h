// A picture of 8-bit RGB pixels, as a screen grab or a picture on the clipboard gives it, with the
// PNG form to keep it in a file or read it from one: tests look at colours at cell centres, and
// people look at the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorix::test {

struct Picture {
  int width = 0;
  int height = 0;
  // Row by row from the top left, each 0xRRGGBB; transparent pixels are taken over black.
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // The part from (x, y) of the given size, cut to the picture.
  Picture Crop(int x, int y, int cropWidth, int cropHeight) const;
};

// The picture as a PNG file's bytes (8-bit RGB, compressed).
std::string EncodePng(const Picture& picture);
// Reads a non-interlaced PNG of 8-bit grey, RGB or palette colours, with or without alpha; nullopt
// for anything else or a damaged file.
std::optional<Picture> DecodePng(std::string_view png);

bool WritePngFile(const Picture& picture, const std::filesystem::path& path);
std::optional<Picture> ReadPngFile(const std::filesystem::path& path);

}  // namespace tavorix::test
