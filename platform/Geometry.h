// Points, sizes and rectangles in the backend's pixels (in the terminal and headless backends one
// cell is one pixel). A rectangle holds its left and top edges and runs up to its right and bottom.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tavorix::platform {

struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  std::int32_t width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  constexpr std::int32_t Width() const { return right - left; }
  constexpr std::int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
constexpr Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// What both hold; all zero when that is nothing.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? Rect{} : r;
}

}  // namespace tavorix::platform
