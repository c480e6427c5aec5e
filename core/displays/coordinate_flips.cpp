#include "core/displays/coordinate_flips.h"

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "platform/screens.h"

namespace MyMethod {

namespace {

// Never cached: a display added, removed or rearranged counts from the next call on.
double primaryDisplayHeight() {
  const std::vector<platform::ScreenInfo> list = platform::screens().screens();
  return list.empty() ? 0.0 : list.front().frame.size.height;
}

bool below(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

// The overlap of two rectangles, or the zero rectangle when they do not overlap; touching edges
// are no overlap.
Rect overlap(const Rect& a, const Rect& b) {
  const double ax1 = a.origin.x + a.size.width, ay1 = a.origin.y + a.size.height;
  const double bx1 = b.origin.x + b.size.width, by1 = b.origin.y + b.size.height;
  if (ax1 <= b.origin.x || bx1 <= a.origin.x || ay1 <= b.origin.y || by1 <= a.origin.y) return Rect();
  const double x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
  const double x1 = std::min(ax1, bx1), y1 = std::min(ay1, by1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Rect convertRectFlipped(const Rect& r) {
  const double h = primaryDisplayHeight();
  return Rect(r.origin.x, h - (r.origin.y + r.size.height), r.size.width, r.size.height);
}

Point convertPointFlipped(const Point& p) { return Point{p.x, primaryDisplayHeight() - p.y}; }

Rect offsetRect(const Rect& r, bool add, double dx, double dy) {
  const double sign = add ? 1.0 : -1.0;
  return Rect(r.origin.x + sign * dx, r.origin.y + sign * dy, r.size.width, r.size.height);
}

Point offsetPoint(bool add, const Point& p, double dx, double dy) {
  const double sign = add ? 1.0 : -1.0;
  return Point{p.x + sign * dx, p.y + sign * dy};
}

bool pointInRectInclusive(const Rect& r, const Point& p) {
  return r.origin.x <= p.x && p.x <= r.origin.x + r.size.width && r.origin.y <= p.y &&
         p.y <= r.origin.y + r.size.height;
}

bool rectsNearlyEqual(const Rect& a, const Rect& b, double positionTolerance, double sizeTolerance) {
  return rectsNearlyEqualEach(a, b, positionTolerance, positionTolerance, sizeTolerance, sizeTolerance);
}

bool rectsNearlyEqualEach(const Rect& a, const Rect& b, double tx, double ty, double tw, double th) {
  return below(a.origin.x, b.origin.x, tx) && below(a.origin.y, b.origin.y, ty) &&
         below(a.size.width, b.size.width, tw) && below(a.size.height, b.size.height, th);
}

bool pointsNearlyEqual(const Point& a, const Point& b, double tolerance) {
  return pointsNearlyEqualXY(a, b, tolerance, tolerance);
}

bool pointsNearlyEqualXY(const Point& a, const Point& b, double tx, double ty) {
  return below(a.x, b.x, tx) && below(a.y, b.y, ty);
}

bool sizeFitsInRect(const Rect& r, const Size& s) { return s.width <= r.size.width && s.height <= r.size.height; }

bool rectContainsRect(const Rect& outer, const Rect& inner) { return overlap(outer, inner) == inner; }

}  // namespace MyMethod
