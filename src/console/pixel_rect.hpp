#pragma once
// An inclusive rectangle of screen pixels, as the graphics routines take their corners.
#include <algorithm>
#include <utility>

namespace tv {

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // empty

  // Corners in either order, cut to a width x height screen; a rectangle wholly off the screen
  // is the empty one, so empty rectangles compare equal.
  static PixelRect normalised(int x1, int y1, int x2, int y2, int width, int height) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const PixelRect r{std::max(x1, 0), std::max(y1, 0), std::min(x2, width - 1), std::min(y2, height - 1)};
    return r.empty() ? PixelRect{} : r;
  }

  bool empty() const { return x1 > x2 || y1 > y2; }
  int width() const { return empty() ? 0 : x2 - x1 + 1; }
  int height() const { return empty() ? 0 : y2 - y1 + 1; }
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  PixelRect intersected(const PixelRect& o) const {
    const PixelRect r{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    return r.empty() ? PixelRect{} : r;
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace tv
