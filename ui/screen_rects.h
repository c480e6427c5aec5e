// screen_rects.h: between Qt's window geometry (top-left origin, y down, whole pixels) and the
// screen coordinates the panels' callers speak (bottom-left origin of the primary display, y up).
// Qt's origin need not be the primary's top left: an X root starts at the top left of all monitors,
// so a primary at y = 120 beside a taller monitor sits 120 down in Qt's coordinates.
#pragma once

#include <cmath>

#include <QPoint>
#include <QRect>
#include <QRectF>

#include "core/displays/coordinate_flips.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "ui/pixels.h"

namespace ui {

inline platform::Rect screenRectFromQt(const QRectF& r) {
  const platform::Point o = platform::screens().primaryOriginInWidgetCoordinates();
  return MyMethod::convertRectFlipped(platform::Rect(r.x() - o.x, r.y() - o.y, r.width(), r.height()));
}
inline platform::Rect screenRectFromQt(const QRect& r) { return screenRectFromQt(QRectF(r)); }

inline QRect qtRectFromScreen(const platform::Rect& screenRect) {
  const platform::Point o = platform::screens().primaryOriginInWidgetCoordinates();
  const platform::Rect r = MyMethod::convertRectFlipped(screenRect);
  return QRect(toPixelRounded(r.origin.x + o.x), toPixelRounded(r.origin.y + o.y), toPixelRounded(r.size.width),
               toPixelRounded(r.size.height));
}

// A point of Qt's global coordinates in screen coordinates, and back.
inline platform::Point screenPointFromQt(const QPoint& p) {
  const platform::Point o = platform::screens().primaryOriginInWidgetCoordinates();
  return MyMethod::convertPointFlipped(platform::Point{p.x() - o.x, p.y() - o.y});
}

inline QPoint qtPointFromScreen(const platform::Point& screenPoint) {
  const platform::Point o = platform::screens().primaryOriginInWidgetCoordinates();
  const platform::Point p = MyMethod::convertPointFlipped(screenPoint);
  return QPoint(toPixelRounded(p.x + o.x), toPixelRounded(p.y + o.y));
}

}  // namespace ui
