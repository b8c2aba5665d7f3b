/*
 * Converts pictures to the bytes of a PNG file and back, with zlib doing the compression and the
 * checksums. Encoding lays the rows out unfiltered, packs them as one stream and wraps that in
 * chunks. Decoding walks the chunks and verifies their checksums, joins the IDAT data, inflates it
 * to exactly the size the header implies, then undoes the filters from the top row down, because a
 * row may depend on the one above. The file functions add reading and writing around these two.
 */
#include "tests/support/PngPicture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tavorix::test {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The caller makes sure that four bytes follow `at`. The cast keeps bytes from 0x80 up from being
// sign-extended over the higher ones; 00 00 01 2C gives 300.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The length counts the data alone, while the checksum covers type and data together. An empty
// IEND thus has length 0 and a checksum over its four letters.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  out += typed;
  PutBigEndian(out, Crc(typed));
}

// The five row filters of the format, undone in place; `previous` is empty for the first row.
bool Unfilter(int filter, std::string& row, const std::string& previous, std::size_t bpp) {
  const auto up = [&](std::size_t i) -> int {
    return previous.empty() ? 0 : static_cast<unsigned char>(previous[i]);
  };
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Neighbours are taken one pixel back, so like channels are paired, and count as 0 before the
    // first pixel. As the row is changed in place, the left byte is already undone, which the
    // filters rely on.
    const int left = i >= bpp ? static_cast<unsigned char>(row[i - bpp]) : 0;
    const int above = up(i);
    const int corner = i >= bpp ? up(i - bpp) : 0;
    int add = 0;
    switch (filter) {
      case 0: add = 0; break;
      case 1: add = left; break;
      case 2: add = above; break;
      case 3: add = (left + above) / 2; break;
      case 4: {
        // Takes the neighbour closest to left + above - corner, with ties going to left, then
        // above. For left 10, above 20, corner 12 the guess is 18, the distances are 8, 2 and 6,
        // and above is added.
        const int guess = left + above - corner;
        const int toLeft = std::abs(guess - left);
        const int toAbove = std::abs(guess - above);
        const int toCorner = std::abs(guess - corner);
        add = toLeft <= toAbove && toLeft <= toCorner ? left : toAbove <= toCorner ? above : corner;
        break;
      }
      default: return false;
    }
    // The sum wraps at 256, as the format requires: 250 plus 10 is stored as 4.
    row[i] = static_cast<char>(static_cast<unsigned char>(row[i]) + add);
  }
  return true;
}

// Each channel is scaled by alpha and rounded down: 200 at alpha 128 becomes 100, and alpha 255
// changes nothing.
std::uint32_t OverBlack(int red, int green, int blue, int alpha) {
  const auto scale = [&](int value) { return static_cast<std::uint32_t>(value * alpha / 255); };
  return scale(red) << 16 | scale(green) << 8 | scale(blue);
}

}  // namespace

Picture Picture::Crop(int x, int y, int cropWidth, int cropHeight) const {
  Picture part;
  // The corner is clamped first and the size then to what remains, so At stays inside the picture.
  // With width 100, x 90 and cropWidth 30 give 10 columns; x 100 gives an empty part.
  const int left = std::clamp(x, 0, width);
  const int top = std::clamp(y, 0, height);
  part.width = std::clamp(cropWidth, 0, width - left);
  part.height = std::clamp(cropHeight, 0, height - top);
  part.pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  for (int row = 0; row < part.height; ++row) {
    for (int column = 0; column < part.width; ++column) {
      part.pixels.push_back(At(left + column, top + row));
    }
  }
  return part;
}

std::string EncodePng(const Picture& picture) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(picture.height) *
              (1 + 3 * static_cast<std::size_t>(picture.width)));
  for (int y = 0; y < picture.height; ++y) {
    // Every row starts with its filter number; 0 means that the bytes follow as they are.
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      raw += static_cast<char>(pixel >> 16 & 0xFF);
      raw += static_cast<char>(pixel >> 8 & 0xFF);
      raw += static_cast<char>(pixel & 0xFF);
    }
  }
  // packedSize goes in as the room available, which compressBound makes enough for the worst case,
  // and comes back as the length really used; hence the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);

  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
  // The length is spelled out because the literal contains zero bytes, at which it would otherwise
  // end.
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, plain
  std::string png(kSignature);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

std::optional<Picture> DecodePng(std::string_view png) {
  if (!png.starts_with(kSignature)) return std::nullopt;
  std::string_view header;
  std::string packed;
  std::string palette;
  std::string transparency;
  for (std::size_t at = kSignature.size();;) {
    // A chunk has 12 bytes besides its data: length, type and checksum, four each. Data that runs
    // out before an IEND chunk fails here.
    if (at + 12 > png.size()) return std::nullopt;
    const std::uint32_t length = BigEndian(png, at);
    // Compared by subtraction, which the check above keeps from going below zero, so that a huge
    // length cannot overflow a sum.
    if (length > png.size() - at - 12) return std::nullopt;
    const std::string_view typed = png.substr(at + 4, 4 + length);
    if (Crc(typed) != BigEndian(png, at + 8 + length)) return std::nullopt;
    const std::string_view type = typed.substr(0, 4);
    const std::string_view data = typed.substr(4);
    at += 12 + length;
    if (type == "IHDR") header = data;
    if (type == "PLTE") palette = data;
    if (type == "tRNS") transparency = data;
    // The compressed stream may be split over several IDAT chunks at any byte, so the pieces are
    // joined before inflating.
    if (type == "IDAT") packed += data;
    if (type == "IEND") break;
  }
  if (header.size() != 13) return std::nullopt;
  Picture picture;
  picture.width = static_cast<int>(BigEndian(header, 0));
  picture.height = static_cast<int>(BigEndian(header, 4));
  const int depth = static_cast<unsigned char>(header[8]);
  const int colour = static_cast<unsigned char>(header[9]);
  const bool interlaced = header[12] != 0;
  // Bytes per pixel of the colour types this reader knows: grey, RGB, palette, grey+alpha, RGBA.
  const std::array<std::size_t, 7> kBytes{1, 0, 3, 1, 2, 0, 4};
  // The range of `colour` is tested before it indexes the table, where 0 marks types that are not
  // read. Sizes beyond the int range have turned negative and are refused too. The limit of 16384
  // a side keeps the raw buffer to about 1 GiB at four bytes per pixel.
  if (depth != 8 || interlaced || colour < 0 || colour > 6 || kBytes[colour] == 0 ||
      picture.width <= 0 || picture.height <= 0 || picture.width > 1 << 14 ||
      picture.height > 1 << 14) {
    return std::nullopt;
  }
  const std::size_t bpp = kBytes[colour];
  const std::size_t stride = bpp * static_cast<std::size_t>(picture.width);
  std::string raw(static_cast<std::size_t>(picture.height) * (1 + stride), '\0');
  // rawSize is the room on the way in and the inflated length on the way out. A stream that is too
  // long makes uncompress fail; one that is too short is caught by comparing the sizes.
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    return std::nullopt;
  }
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  std::string previous;
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * (1 + stride);
    std::string row = raw.substr(start + 1, stride);
    if (!Unfilter(static_cast<unsigned char>(raw[start]), row, previous, bpp)) return std::nullopt;
    for (std::size_t x = 0; x < stride; x += bpp) {
      const auto byte = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(row[x + i]));
      };
      switch (colour) {
        case 0: picture.pixels.push_back(OverBlack(byte(0), byte(0), byte(0), 255)); break;
        case 2: picture.pixels.push_back(OverBlack(byte(0), byte(1), byte(2), 255)); break;
        case 3: {
          const std::size_t entry = static_cast<std::size_t>(byte(0));
          // The last byte of the entry must exist: entry 5 uses bytes 15 to 17, so the palette
          // needs at least 18.
          if (3 * entry + 2 >= palette.size()) return std::nullopt;
          const auto part = [&](std::size_t i) {
            return static_cast<int>(static_cast<unsigned char>(palette[3 * entry + i]));
          };
          // The transparency list may be shorter than the palette; entries past its end are
          // opaque.
          const int alpha =
              entry < transparency.size() ? static_cast<unsigned char>(transparency[entry]) : 255;
          picture.pixels.push_back(OverBlack(part(0), part(1), part(2), alpha));
          break;
        }
        case 4: picture.pixels.push_back(OverBlack(byte(0), byte(0), byte(0), byte(1))); break;
        case 6: picture.pixels.push_back(OverBlack(byte(0), byte(1), byte(2), byte(3))); break;
      }
    }
    // The next row's filters work on the undone bytes of this one, not on those in `raw`.
    previous = std::move(row);
  }
  return picture;
}

bool WritePngFile(const Picture& picture, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << EncodePng(picture);
  // Flushing before the result is taken lets a write error that was still buffered count; a file
  // that could not be opened gives false as well.
  return static_cast<bool>(out.flush());
}

std::optional<Picture> ReadPngFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the same nullopt as a damaged one, so callers cannot tell
  // them apart.
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes);
}

}  // namespace tavorix::test
