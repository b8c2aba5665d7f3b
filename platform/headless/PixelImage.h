// The pixels of a headless window or surface. One cell is one pixel: each pixel keeps the byte
// last drawn there and the colours it was drawn in, so a test reads what the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace tavorix::platform {

struct Pixel {
  std::uint8_t byte = 0;  // 0: nothing was ever drawn here
  Rgb glyph;              // the colour of the byte's glyph
  Rgb fill;               // the colour behind it
  bool operator==(const Pixel&) const = default;
};

class PixelImage {
 public:
  PixelImage() = default;
  explicit PixelImage(Size size) : size_(size), pixels_(Count(size)) {}

  Size GetSize() const { return size_; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < size_.width && y < size_.height;
  }
  Pixel& At(std::int32_t x, std::int32_t y) { return pixels_[Index(x, y)]; }
  const Pixel& At(std::int32_t x, std::int32_t y) const { return pixels_[Index(x, y)]; }
  Pixel* Row(std::int32_t y) { return pixels_.data() + Index(0, y); }
  const Pixel* Row(std::int32_t y) const { return pixels_.data() + Index(0, y); }

  // A new size; the pixels that both sizes share keep what they show.
  void Resize(Size size) {
    PixelImage resized(size);
    for (std::int32_t y = 0; y < size.height && y < size_.height; ++y) {
      for (std::int32_t x = 0; x < size.width && x < size_.width; ++x) {
        resized.At(x, y) = At(x, y);
      }
    }
    *this = std::move(resized);
  }

  // The bytes of one row of pixels.
  std::string RowBytes(std::int32_t y) const {
    std::string bytes;
    for (std::int32_t x = 0; x < size_.width; ++x)
      bytes.push_back(static_cast<char>(At(x, y).byte));
    return bytes;
  }

 private:
  static std::size_t Count(Size size) {
    return size.width > 0 && size.height > 0
               ? static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)
               : 0;
  }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width) +
           static_cast<std::size_t>(x);
  }

  Size size_;
  std::vector<Pixel> pixels_;
};

}  // namespace tavorix::platform
