#include "features/tweak/geometry/tweak_step.h"

#include <cmath>

#include "core/displays/dock_clearance.h"

namespace tweak {

using platform::Point;
using platform::Rect;

bool StepRect::isWholeMove() const { return (std::fabs(x) == 1 || std::fabs(y) == 1) && width == 0 && height == 0; }

namespace {

// One axis of the plain step: origin o and length l within [lo, hi], the step's origin and length
// components so and sl.
void stepAxis(double& o, double& l, double lo, double hi, bool resizable, double so, double sl) {
  if (resizable && l > hi - lo) {
    l = hi - lo;
    sl = 0;
  }
  // A window reaching past an edge is pulled inside first; the step then only moves it there.
  if (o + l > hi) {
    o = hi - l;
    so = sl = 0;
  }
  if (lo > o) {
    o = lo;
    so = sl = 0;
  }
  const double pulledOrigin = o, pulledLength = l;
  o += so;
  if (sl <= 0) {
    l += sl;
  } else {
    const double overshoot = std::max(0.0, o + l + sl - hi);
    double r = sl - overshoot;
    if (r > 0 && o < lo) r -= lo - o;
    l += std::max(r, 0.0);
  }
  // A shrink past the window's last point would hand the frame write a size of zero or less.
  if (l < 1) {
    o = pulledOrigin;
    l = pulledLength;
  }
}

double roundedSingle(double v, bool down) {
  const float f = static_cast<float>(v);
  return down ? std::floor(f) : std::ceil(f);
}

// One axis of the correction: the requested span [nMin, nMin + nLen), the span before the step
// [cMin, ...), the taken origin and length, the centring area and the visible bounds.
double correctAxis(double nMin, double nLen, double cMin, double cLen, double fMin, double fLen, double vMin,
                   double vMax, bool center, bool rightBottom, double uMin, double uLen, double offset) {
  const double nMax = nMin + nLen, nMid = nMin + nLen / 2;
  double o = fMin;
  if (!center) {
    if (std::fabs(nMax - (cMin + cLen)) < 1) {
      o = nMax - fLen;
    } else if (std::fabs(nMid - (cMin + cLen / 2)) < 0.5) {
      o = roundedSingle(nMid - fLen / 2, rightBottom);
    }
  } else {
    // How much farther the request lies from the area's near edge than from its far edge.
    const double d = std::fabs(uMin - nMin) - std::fabs(uMin + uLen - nMax);
    if (d > 1) o = roundedSingle(nMid - fLen / 2, false);
    else if (d < -1) o = roundedSingle(nMid - fLen / 2, true);
    else o = roundedSingle(uMin + uLen / 2 + offset - fLen / 2, true);
  }
  if (o < vMin) o = vMin;
  else if (o + fLen > vMax) o = vMax - fLen;
  return o;
}

}  // namespace

Rect clampToVisible(Rect f, const Rect& v, bool resizable) {
  if (resizable) {
    f.size.width = std::min(f.size.width, v.size.width);
    f.size.height = std::min(f.size.height, v.size.height);
  }
  if (f.origin.x + f.size.width > v.maxX()) f.origin.x = v.maxX() - f.size.width;
  if (f.origin.x < v.minX()) f.origin.x = v.minX();
  if (f.origin.y + f.size.height > v.maxY()) f.origin.y = v.maxY() - f.size.height;
  if (f.origin.y < v.minY()) f.origin.y = v.minY();
  return f;
}

Rect plainStepFrame(const Rect& frame, const Rect& visible, bool resizable, StepRect step, bool shift) {
  if (shift) step = StepRect{step.x * 10, step.y * 10, step.width * 10, step.height * 10};
  Rect f = frame;
  stepAxis(f.origin.x, f.size.width, visible.minX(), visible.maxX(), resizable, step.x, step.width);
  stepAxis(f.origin.y, f.size.height, visible.minY(), visible.maxY(), resizable, step.y, step.height);
  return clampToVisible(f, visible, resizable);
}

int dockSide(const Rect& f, const Rect& v, bool topLeft) { return MyMethod::dockClearanceSide(f, v, topLeft); }

Rect dockTrimmed(const Rect& v, int side) { return MyMethod::dockClearedRect(v, side); }

Rect gridArea(Rect g, int side, double m, double s, bool gridIgnore) {
  if (m >= 0 && !gridIgnore) {
    g = Rect(g.origin.x + m, g.origin.y + m, g.size.width - 2 * m, g.size.height - 2 * m);
    if (s > m) {
      g.origin.x += s - m;
      g.size.width -= s - m;
    } else if (s < -m) {
      g.size.width -= -s - m;
    }
    return g;
  }
  if (side == 3) {
    g.origin.x += 1;
    g.size.width -= 1;
  } else if (side == 4) {
    g.size.width -= 1;
  } else if (side == 2) {
    g.origin.y += 1;  // y up: the Dock's edge is the bottom, the origin
    g.size.height -= 1;
  }
  if (!gridIgnore) {
    if (s > 0) {
      g.origin.x += s;
      g.size.width -= s;
    } else if (s < 0) {
      g.size.width += s;
    }
  }
  return g;
}

Rect viewRect(const Rect& r, const Rect& s) {
  return Rect(r.origin.x - s.origin.x, s.origin.y + s.size.height - (r.origin.y + r.size.height), r.size.width,
              r.size.height);
}

Point correctedOrigin(const Rect& n, const Rect& c, const Rect& f, const Rect& v, bool center, bool rightBottom,
                      const Rect& u, Point offset) {
  Point p = f.origin;
  if (std::fabs(n.size.width - f.size.width) >= 1)
    p.x = correctAxis(n.origin.x, n.size.width, c.origin.x, c.size.width, f.origin.x, f.size.width, v.minX(), v.maxX(),
                      center, rightBottom, u.origin.x, u.size.width, offset.x);
  if (std::fabs(n.size.height - f.size.height) >= 1)
    p.y = correctAxis(n.origin.y, n.size.height, c.origin.y, c.size.height, f.origin.y, f.size.height, v.minY(),
                      v.maxY(), center, rightBottom, u.origin.y, u.size.height, offset.y);
  return p;
}

double tweakMargin(bool marginOn, double margin) {
  if (!marginOn || !std::isfinite(margin) || std::fabs(margin) > 1e6) return -1.0;
  return static_cast<float>(margin);
}

bool sameFrame(const Rect& a, const Rect& b) {
  return std::fabs(a.origin.x - b.origin.x) < 1 && std::fabs(a.origin.y - b.origin.y) < 1 &&
         std::fabs(a.size.width - b.size.width) < 1 && std::fabs(a.size.height - b.size.height) < 1;
}

}  // namespace tweak
