// The fixed font of the grid: IPAGothic at 16 pixels, found through fontconfig, in which every
// single-byte character is exactly half a double-byte cell. Each character is drawn into its own
// cell from a mask made once (Pango renders it), so the grid never drifts, whatever a glyph's own
// width: a glyph from a fallback font is drawn at its cell too, cut to it where wider.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <pixman.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Geometry.h"

namespace tavorix::platform::desktop {

class TextConversion;

// The ink of one character: an alpha mask as wide as its cells; no mask for a character that
// leaves no ink (a blank, or one with no Unicode form).
struct Glyph {
  cairo_surface_t* mask = nullptr;
  pixman_image_t* pixels = nullptr;  // the same mask, for drawing it directly
  int cells = 1;
};

class CellFont {
 public:
  // The family the grid asks for, and its size in pixels (even, so that a double-byte cell is
  // exactly two single-byte ones).
  static constexpr const char* kFamily = "IPAGothic";
  static constexpr int kPixelSize = 16;

  // Looks the font up; when fontconfig has no IPAGothic, a monospace font stands in and one line
  // on standard error says so. `options` are the screen's font options (hinting), or null.
  CellFont(TextConversion& conversion, const cairo_font_options_t* options);
  ~CellFont();
  CellFont(const CellFont&) = delete;
  CellFont& operator=(const CellFont&) = delete;

  // The cell of a single-byte character in pixels (width and height of ".").
  Size Cell() const { return cell_; }
  const std::string& Family() const { return family_; }
  // Masks are made for this many device pixels per pixel; a new scale forgets the old masks.
  void SetScale(int scale);
  int Scale() const { return scale_; }

  // The glyph of a code page 932 character (`CharacterCode`), one cell or two.
  const Glyph& ForCode(std::uint16_t code);
  // The glyph of a Unicode character given as UTF-8, drawn `cells` cells wide (for text being
  // composed that has no code page 932 form).
  const Glyph& ForText(std::string_view utf8, int cells);

 private:
  // Lays "." out in `family` at the grid's size: the cell and the baseline.
  void Measure(const char* family);
  Glyph Render(std::string_view utf8, int cells);

  TextConversion& conversion_;
  std::string family_;
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
  Size cell_;
  int baseline_ = 0;
  int scale_ = 1;
  std::unordered_map<std::uint32_t, Glyph> codes_;
  std::unordered_map<std::string, Glyph> texts_;
};

}  // namespace tavorix::platform::desktop
