#include "platform/gtk/CellFont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/Cp932.h"
#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {

namespace {

constexpr const char* kFallbackFamily = "Monospace";

void FreeGlyph(Glyph& glyph) {
  if (glyph.pixels != nullptr) pixman_image_unref(glyph.pixels);
  if (glyph.mask != nullptr) cairo_surface_destroy(glyph.mask);
  glyph = {};
}

// Whether `font` is of `family`: the font the font map matched for a request of that family is
// another one where it is not installed. A family has several names (IPAGothic is also
// IPAゴシック); any of them will do.
bool FontIsOfFamily(PangoFont* font, const char* family) {
  if (font == nullptr || !PANGO_IS_FC_FONT(font)) return false;
  FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
  }
  return false;
}

// The font of the first run of `layout`'s first line.
PangoFont* FirstFont(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr || line->runs == nullptr) return nullptr;
  return static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis.font;
}

}  // namespace

CellFont::CellFont(TextConversion& conversion, const cairo_font_options_t* options)
    : conversion_(conversion) {
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  context_ = pango_font_map_create_context(fonts);
  pango_cairo_context_set_resolution(context_, 96.0);
  cairo_font_options_t* own =
      options != nullptr ? cairo_font_options_copy(options) : cairo_font_options_create();
  // The masks hold coverage only: colour (subpixel) smoothing cannot be kept in them.
  if (cairo_font_options_get_antialias(own) == CAIRO_ANTIALIAS_SUBPIXEL) {
    cairo_font_options_set_antialias(own, CAIRO_ANTIALIAS_GRAY);
  }
  pango_cairo_context_set_font_options(context_, own);
  cairo_font_options_destroy(own);
  // The font the map matched for the grid's family is the one the grid is drawn in: where it is
  // of another family, IPAGothic is not installed. (The map reads the font configuration on a
  // thread of its own, started when GtkSession made it; the first layout waits for that reading.)
  family_ = kFamily;
  layout_ = pango_layout_new(context_);
  Measure(kFamily);
  if (!FontIsOfFamily(FirstFont(layout_), kFamily)) {
    family_ = kFallbackFamily;
    std::fprintf(stderr,
                 "Tavorix4: the font %s is not installed (Debian package fonts-ipafont-gothic); "
                 "the grid is drawn in the %s font instead\n",
                 kFamily, kFallbackFamily);
    Measure(kFallbackFamily);
  }
}

void CellFont::Measure(const char* family) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family);
  pango_font_description_set_absolute_size(description, kPixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout_, ".", -1);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout_, nullptr, &logical);
  cell_ = {std::max(logical.width, 1), std::max(logical.height, 1)};
  baseline_ = PANGO_PIXELS(pango_layout_get_baseline(layout_));
}

CellFont::~CellFont() {
  for (auto& [code, glyph] : codes_) FreeGlyph(glyph);
  for (auto& [text, glyph] : texts_) FreeGlyph(glyph);
  if (layout_ != nullptr) g_object_unref(layout_);
  if (context_ != nullptr) g_object_unref(context_);
}

void CellFont::SetScale(int scale) {
  if (scale < 1 || scale == scale_) return;
  scale_ = scale;
  for (auto& [code, glyph] : codes_) FreeGlyph(glyph);
  for (auto& [text, glyph] : texts_) FreeGlyph(glyph);
  codes_.clear();
  texts_.clear();
}

const Glyph& CellFont::ForCode(std::uint16_t code) {
  const auto found = codes_.find(code);
  if (found != codes_.end()) return found->second;
  const bool doubleByte = code > 0xFF;
  const int cells = doubleByte ? 2 : 1;
  Glyph glyph{nullptr, nullptr, cells};
  if (code != kBlankCode && code != kFullWidthBlankCode) {
    std::string bytes;
    if (doubleByte) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    const std::optional<std::string> utf8 = conversion_.CharacterToUtf8(bytes);
    // Control bytes and codes with no Unicode form leave no ink.
    if (utf8 && !(utf8->size() == 1 && static_cast<unsigned char>((*utf8)[0]) < 0x20)) {
      glyph = Render(*utf8, cells);
    }
  }
  return codes_.emplace(code, glyph).first->second;
}

const Glyph& CellFont::ForText(std::string_view utf8, int cells) {
  std::string key(utf8);
  key += static_cast<char>('0' + cells);
  const auto found = texts_.find(key);
  if (found != texts_.end()) return found->second;
  return texts_.emplace(key, Render(utf8, cells)).first->second;
}

Glyph CellFont::Render(std::string_view utf8, int cells) {
  Glyph glyph{nullptr, nullptr, cells};
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, cells * cell_.width * scale_,
                                                     cell_.height * scale_);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return glyph;
  }
  cairo_surface_set_device_scale(mask, scale_, scale_);
  cairo_t* cr = cairo_create(mask);
  pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
  pango_cairo_update_layout(cr, layout_);
  cairo_move_to(cr, 0, baseline_);
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, 0));
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  glyph.mask = mask;
  glyph.pixels = pixman_image_create_bits(
      PIXMAN_a8, cairo_image_surface_get_width(mask), cairo_image_surface_get_height(mask),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(mask)),
      cairo_image_surface_get_stride(mask));
  return glyph;
}

}  // namespace tavorix::platform::desktop
