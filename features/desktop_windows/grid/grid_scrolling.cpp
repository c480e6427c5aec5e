#include "features/desktop_windows/grid/grid_scrolling.h"

#include <algorithm>
#include <cmath>

namespace desktop_windows {

namespace {

using platform::Point;
using platform::Rect;

bool scrollSameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

bool scrollEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

bool scrollContains(const Rect& outer, const Rect& inner) {
  return !scrollEmpty(inner) && inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
         inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
         inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

bool scrollPointInside(const Rect& r, Point p) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

// The centring travel along one axis: measured to the document's start or end near them.
double centreDelta(double docStart, double docLength, double visStart, double visLength, double itemMiddle) {
  if (docStart + visLength / 2 >= itemMiddle) return docStart - visStart;
  if (itemMiddle >= docStart + docLength - visLength / 2) return docStart + docLength - (visStart + visLength);
  return itemMiddle - (visStart + visLength / 2);
}

}  // namespace

double gridScrollDuration(double delta, const Rect& visible) {
  const double m = std::max(visible.size.width, visible.size.height);
  const double d = std::fabs(delta);
  if (m <= 0 || d >= m) return 0.5;
  if (d <= 0.1 * m) return 0.25;
  return 0.25 + 0.25 * (d - 0.1 * m) / (0.9 * m);
}

std::optional<GridScrollTarget> gridScrollToSection(const GridScrollView& grid, const Rect& t) {
  const Rect& v = grid.visible;
  const Rect& d = grid.document;
  if (scrollSameRect(v, d) || scrollEmpty(t)) return std::nullopt;
  GridScrollTarget out;
  if (grid.horizontal) {
    double x = t.origin.x;
    if (t.origin.x + v.size.width > d.origin.x + d.size.width) x = d.origin.x + d.size.width - v.size.width;
    out.point = Point{x, 0};
    out.delta = x - v.origin.x;
  } else {
    double y = t.origin.y;
    if (t.origin.y + v.size.height > d.origin.y + d.size.height) y = d.origin.y + d.size.height - v.size.height;
    out.point = Point{0, y};
    out.delta = y - v.origin.y;
  }
  if (std::fabs(out.delta) < 1) return std::nullopt;
  return out;
}

std::optional<GridScrollTarget> gridScrollToItem(const GridScrollView& grid, const GridScrollItem& item, bool center,
                                                 int step, bool animate) {
  const Rect& v = grid.visible;
  const Rect& d = grid.document;
  if (scrollSameRect(v, d)) return std::nullopt;
  Rect f = item.frame;
  const bool inside = scrollContains(v, f);
  if (inside) {
    if (!center) return std::nullopt;
    // Centring an item in view only scrolls back to show the first section's header.
    const bool firstRow = grid.horizontal ? item.item == 0 : item.item < grid.layoutColumn;
    if (!(item.separateSections && !scrollPointInside(v, Point{0, 0}) && item.section == 0 && firstRow))
      return std::nullopt;
  }

  const auto leading = [&](const Rect& r) { return GridScrollTarget{Point{r.origin.x, 0}, r.origin.x - v.origin.x}; };
  const auto trailing = [&](const Rect& r) {
    return GridScrollTarget{Point{std::max(0.0, r.origin.x + r.size.width - v.size.width), 0},
                            r.origin.x + r.size.width - (v.origin.x + v.size.width)};
  };
  const auto vMidX = v.origin.x + v.size.width / 2;
  const auto fMidX = [](const Rect& r) { return r.origin.x + r.size.width / 2; };

  if (grid.horizontal) {
    if (center && (step == 1 || step == -1)) {
      // Looking half a row ahead: the thumbnail that far on comes to the edge when it is cut off.
      const auto k = static_cast<std::int64_t>(std::ceil(static_cast<float>(grid.layoutColumn) * 0.5f)) *
                     static_cast<std::int64_t>(step);
      const std::int64_t ahead = item.item + k;
      if (ahead >= 0 && ahead <= item.sectionCount - 1 && item.frameInSection) {
        const Rect f2 = item.frameInSection(ahead);
        if (!scrollEmpty(f2) && !scrollContains(v, f2)) return k > 0 ? trailing(f2) : leading(f2);
      }
    }
    if (center) {
      const double delta = centreDelta(d.origin.x, d.size.width, v.origin.x, v.size.width, fMidX(f));
      return GridScrollTarget{Point{v.origin.x + delta, 0}, delta};
    }
    if (!animate || step == 0) return vMidX >= fMidX(f) ? leading(f) : trailing(f);
    return step > 0 ? trailing(f) : leading(f);
  }
  if (center) {
    const double delta =
        centreDelta(d.origin.y, d.size.height, v.origin.y, v.size.height, f.origin.y + f.size.height / 2);
    return GridScrollTarget{Point{0, v.origin.y + delta}, delta};
  }
  if (v.origin.y + v.size.height / 2 >= f.origin.y + f.size.height / 2)
    return GridScrollTarget{Point{0, f.origin.y}, f.origin.y - v.origin.y};
  return GridScrollTarget{Point{0, std::max(0.0, f.origin.y + f.size.height - v.size.height)},
                          f.origin.y + f.size.height - (v.origin.y + v.size.height)};
}

std::optional<double> gridExitSlideX(const Rect& doc, const Rect& v, const Rect& f, double s, double pointX) {
  const double vLeft = v.origin.x, vRight = v.origin.x + v.size.width;
  if (pointX >= vLeft && pointX <= vRight) return std::nullopt;
  const double fLeft = f.origin.x, fRight = f.origin.x + f.size.width, fMid = f.origin.x + f.size.width / 2;
  std::optional<double> x;
  if (pointX < vLeft) {
    if (vLeft >= fLeft - 2 * s && fMid > vLeft) x = fLeft - 3 * s;
  } else if (fRight + 2 * s >= vRight && vRight > fMid) {
    x = fRight + 3 * s - v.size.width;
  }
  if (!x || *x < doc.origin.x || *x > doc.origin.x + doc.size.width - v.size.width) return std::nullopt;
  return x;
}

}  // namespace desktop_windows
