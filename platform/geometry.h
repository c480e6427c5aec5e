// geometry.h: the platform's point, size and rectangle (as the window server's and the screens'
// coordinates are given) and the plain rectangle operations with the platform's semantics: negative
// sizes are standardised, an empty intersection is the null rectangle.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace platform {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;
  Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}
  bool operator==(const Rect&) const = default;

  double minX() const { return std::min(origin.x, origin.x + size.width); }
  double maxX() const { return std::max(origin.x, origin.x + size.width); }
  double minY() const { return std::min(origin.y, origin.y + size.height); }
  double maxY() const { return std::max(origin.y, origin.y + size.height); }
  double midX() const { return (minX() + maxX()) / 2; }
  double midY() const { return (minY() + maxY()) / 2; }
  double width() const { return std::fabs(size.width); }
  double height() const { return std::fabs(size.height); }
};

// The null rectangle: what an empty intersection gives.
inline Rect rectNull() {
  const double inf = std::numeric_limits<double>::infinity();
  return Rect(inf, inf, 0, 0);
}
inline bool rectIsNull(const Rect& r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }
inline bool rectIsEmpty(const Rect& r) { return rectIsNull(r) || r.size.width == 0 || r.size.height == 0; }
inline Rect rectStandardize(const Rect& r) { return Rect(r.minX(), r.minY(), r.width(), r.height()); }

inline Rect rectIntersection(const Rect& a, const Rect& b) {
  if (rectIsNull(a) || rectIsNull(b)) return rectNull();
  const double x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
  const double y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 < x0 || y1 < y0) return rectNull();
  return Rect(x0, y0, x1 - x0, y1 - y0);
}
// True when the intersection has a non-zero area.
inline bool rectIntersectsRect(const Rect& a, const Rect& b) { return !rectIsEmpty(rectIntersection(a, b)); }
inline Rect rectUnion(const Rect& a, const Rect& b) {
  if (rectIsNull(a)) return rectStandardize(b);
  if (rectIsNull(b)) return rectStandardize(a);
  const double x0 = std::min(a.minX(), b.minX()), x1 = std::max(a.maxX(), b.maxX());
  const double y0 = std::min(a.minY(), b.minY()), y1 = std::max(a.maxY(), b.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}
// Half-open containment: the maximum edges are outside.
inline bool rectContainsPoint(const Rect& r, const Point& p) {
  return !rectIsNull(r) && p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}
inline bool rectContainsRect(const Rect& outer, const Rect& inner) {
  return !rectIsNull(outer) && !rectIsNull(inner) && inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
         inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}
inline Rect rectInset(const Rect& r, double dx, double dy) {
  Rect s = rectStandardize(r);
  if (s.size.width < 2 * dx || s.size.height < 2 * dy) return rectNull();
  return Rect(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
}

inline std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << " x " << s.height; }
inline std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << r.origin << " " << r.size; }

}  // namespace platform
