#include "platform/terminal/CellCanvas.h"

#include <algorithm>

namespace tavorix::platform::terminal {
namespace {

constexpr std::uint16_t kFullWidthSpace = 0x8140;

Cell BlankCell(Rgb fill) {
  Cell cell;
  cell.glyph = fill;
  cell.fill = fill;
  return cell;
}

}  // namespace

CellCanvas::CellCanvas(Size size, Rgb fill)
    : size_{std::max(size.width, 0), std::max(size.height, 0)},
      cells_(static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height),
             BlankCell(fill)) {}

void CellCanvas::Resize(Size size, Rgb fill) {
  CellCanvas resized(size, fill);
  resized.CopyFrom({0, 0, size_.width, size_.height}, *this, {0, 0});
  *this = std::move(resized);
}

std::int32_t CellCanvas::DrawText(Point at, std::string_view bytes, Rgb glyph, Rgb fill,
                                  bool opaque) {
  const auto put = [&](std::int32_t x, std::uint16_t code, CellPart part) {
    if (!Contains(x, at.y)) return;
    Cell& cell = At(x, at.y);
    cell.code = code;
    cell.part = part;
    cell.glyph = glyph;
    if (opaque) cell.fill = fill;
  };
  // A blank drawn transparently leaves what is there; over blank cells it is kept as text.
  const auto blankAt = [&](std::int32_t x) { return !Contains(x, at.y) || At(x, at.y).IsBlank(); };
  std::int32_t x = at.x;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (IsLeadByte(byte) && i + 1 < bytes.size()) {
      const auto code =
          static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(bytes[++i]));
      if (opaque || code != kFullWidthSpace || (blankAt(x) && blankAt(x + 1))) {
        put(x, code, CellPart::Left);
        put(x + 1, code, CellPart::Right);
      }
      x += 2;
      continue;
    }
    if (opaque || byte != 0x20) put(x, byte, CellPart::Single);
    ++x;
  }
  return static_cast<std::int32_t>(bytes.size());
}

void CellCanvas::Fill(Rect area, Rgb color) {
  const Rect clipped = Clip(area);
  for (std::int32_t y = clipped.top; y < clipped.bottom; ++y) {
    for (std::int32_t x = clipped.left; x < clipped.right; ++x) At(x, y) = BlankCell(color);
  }
}

void CellCanvas::CopyFrom(Rect area, const CellCanvas& source, Point sourceOrigin) {
  // Copy through a scratch block so that overlapping moves within one canvas stay intact.
  const Rect target = Clip(area);
  if (target.IsEmpty()) return;
  std::vector<Cell> block;
  block.reserve(static_cast<std::size_t>(target.Width()) *
                static_cast<std::size_t>(target.Height()));
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    for (std::int32_t x = target.left; x < target.right; ++x) {
      const std::int32_t sx = sourceOrigin.x + (x - area.left);
      const std::int32_t sy = sourceOrigin.y + (y - area.top);
      block.push_back(source.Contains(sx, sy) ? source.At(sx, sy) : At(x, y));
    }
  }
  auto next = block.begin();
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    for (std::int32_t x = target.left; x < target.right; ++x) At(x, y) = *next++;
  }
}

void CellCanvas::Move(Rect area, std::int32_t dx, std::int32_t dy) {
  const Rect clipped = Clip(area);
  const Rect target{
      std::max(clipped.left + dx, clipped.left), std::max(clipped.top + dy, clipped.top),
      std::min(clipped.right + dx, clipped.right), std::min(clipped.bottom + dy, clipped.bottom)};
  if (target.IsEmpty()) return;
  CopyFrom(target, *this, {target.left - dx, target.top - dy});
}

void CellCanvas::SettleHalves() {
  for (std::int32_t y = 0; y < size_.height; ++y) {
    for (std::int32_t x = 0; x < size_.width; ++x) {
      Cell& cell = At(x, y);
      if (cell.part == CellPart::Single) continue;
      const bool whole = cell.part == CellPart::Left && x + 1 < size_.width &&
                         At(x + 1, y).part == CellPart::Right && At(x + 1, y).code == cell.code;
      if (whole) {
        ++x;
        continue;
      }
      cell = BlankCell(cell.fill);
    }
  }
}

Rect CellCanvas::Clip(Rect area) const {
  return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, size_.width),
          std::min(area.bottom, size_.height)};
}

}  // namespace tavorix::platform::terminal
