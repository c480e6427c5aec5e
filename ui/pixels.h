// pixels.h: the one way a computed length or coordinate (a double) becomes a whole pixel for a Qt
// widget, image or region. Used by the grid, the window list, snapping and their views wherever a
// frame meets Qt's int geometry. A double outside int's range does not convert (undefined
// behaviour), and a value from a hostile setting or a degenerate frame can be anything: NaN reads
// as 0, infinities and huge values as the nearest end of kMaxPixel.
#pragma once

#include <QRect>
#include <QSize>
#include <cmath>

#include "platform/geometry.h"

namespace ui {

// Far beyond any display (X11 coordinates are 16-bit), and small enough that Qt's sums of two
// coordinates (a right edge, a translated point) stay inside int.
inline constexpr int kMaxPixel = 1 << 24;

// `v` with NaN as 0 and the rest clamped to ±kMaxPixel, ready for an integer conversion.
inline double pixelClamped(double v) {
  if (std::isnan(v)) return 0;
  if (v > kMaxPixel) return kMaxPixel;
  if (v < -kMaxPixel) return -kMaxPixel;
  return v;
}

// Truncated towards zero, as a plain conversion would.
inline int toPixel(double v) { return static_cast<int>(pixelClamped(v)); }
// Rounded to the nearest, halves away from zero.
inline int toPixelRounded(double v) { return static_cast<int>(std::lround(pixelClamped(v))); }
inline int toPixelFloor(double v) { return static_cast<int>(std::floor(pixelClamped(v))); }
inline int toPixelCeil(double v) { return static_cast<int>(std::ceil(pixelClamped(v))); }

// A frame's fields each truncated, as QRect(int(x), int(y), int(w), int(h)).
inline QRect toPixelRect(const platform::Rect& r) {
  return QRect(toPixel(r.origin.x), toPixel(r.origin.y), toPixel(r.size.width), toPixel(r.size.height));
}
inline QSize toPixelSize(const platform::Size& s) { return QSize(toPixel(s.width), toPixel(s.height)); }

}  // namespace ui
