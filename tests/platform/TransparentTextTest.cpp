// Text drawn without its background, on the canvas of each backend: one rule for blanks, and the
// same cells shown on both.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Utf8ToCp932.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/terminal/CellCanvas.h"

namespace tavorix::platform {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0};
constexpr std::int32_t kWidth = 4;

std::string Cp932(const std::string& utf8) {
  return Utf8ToCp932(utf8).value();
}

// What a canvas of one row shows after `beneath` was drawn opaquely over its blank fill (nothing
// when empty) and `drawn` transparently over that, both at the left edge: the row's text in
// UTF-8 without trailing blanks, and the fill of its first cell.
struct Shown {
  std::string text;
  Rgb firstFill;
  bool operator==(const Shown&) const = default;
};
using DrawBoth = std::function<Shown(const std::string& beneath, const std::string& drawn)>;

std::string Trimmed(std::string bytes) {
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

Shown OnTerminalCells(const std::string& beneath, const std::string& drawn) {
  terminal::CellCanvas cells({kWidth, 1}, kBlack);
  if (!beneath.empty()) cells.DrawText({0, 0}, Cp932(beneath), kWhite, kRed, true);
  cells.DrawText({0, 0}, Cp932(drawn), kRed, kWhite, false);
  std::string bytes;
  for (std::int32_t x = 0; x < kWidth; ++x) {
    const terminal::Cell& cell = cells.At(x, 0);
    if (cell.part == terminal::CellPart::Left) bytes += static_cast<char>(cell.code >> 8);
    if (cell.part != terminal::CellPart::Right) bytes += static_cast<char>(cell.code & 0xFF);
  }
  return {Trimmed(bytes), cells.At(0, 0).fill};
}

Shown OnHeadlessPixels(const std::string& beneath, const std::string& drawn) {
  HeadlessBackend display;
  constexpr SurfaceHandle kSurface = 1;
  const Canvas surface{Canvas::Kind::Surface, kSurface};
  display.CreateSurface(kSurface, {kWidth, 1});
  display.FillRect(surface, {0, 0, kWidth, 1}, kBlack);
  const FontHandle font = display.SystemFixedFont();
  if (!beneath.empty()) display.DrawText(surface, font, {0, 0}, Cp932(beneath), kWhite, kRed, true);
  display.DrawText(surface, font, {0, 0}, Cp932(drawn), kRed, kWhite, false);
  const PixelImage& pixels = *display.Pixels(surface);
  return {Trimmed(pixels.RowBytes(0)), pixels.At(0, 0).fill};
}

TEST(TransparentText, BlanksLeaveInkAloneAndAFullWidthBlankOverNothingStaysAsText) {
  struct Case {
    const char* name;
    std::string beneath, drawn, shown;
  };
  const Case cases[] = {
      {"BlankOverText", "ab", " ", "ab"},
      {"BlankOverNothing", "", " ", ""},
      {"FullWidthBlankOverText", "ab", "　", "ab"},
      {"FullWidthBlankOverFullWidthText", "あ", "　", "あ"},
      {"FullWidthBlankHalfOverText", " b", "　", " b"},
      {"FullWidthBlankOverNothing", "", "　", "　"},
      {"FullWidthBlankInARun", "", "x　y", "x　y"},
      {"LetterOverText", "ab", "x", "xb"},
      {"FullWidthLetterOverText", "ab", "あ", "あ"},
  };
  for (const auto& [canvasName, canvas] :
       {std::pair<const char*, DrawBoth>{"terminal", OnTerminalCells},
        {"headless", OnHeadlessPixels}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(canvasName) + " " + c.name);
      // Transparent text keeps the fill beneath it.
      const Rgb fill = c.beneath.empty() ? kBlack : kRed;
      EXPECT_EQ(canvas(c.beneath, c.drawn), (Shown{Cp932(c.shown), fill}));
    }
  }
}

}  // namespace
}  // namespace tavorix::platform
