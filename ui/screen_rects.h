// screen_rects.h: between Qt's window geometry (top-left origin, y down, whole pixels) and the
// screen coordinates the panels' callers speak (bottom-left origin of the primary display, y up).
#pragma once

#include <cmath>

#include <QRect>

#include "core/displays/coordinate_flips.h"
#include "platform/geometry.h"

namespace ui {

inline platform::Rect screenRectFromQt(const QRect& r) {
  return MyMethod::convertRectFlipped(platform::Rect(r.x(), r.y(), r.width(), r.height()));
}

inline QRect qtRectFromScreen(const platform::Rect& screenRect) {
  const platform::Rect r = MyMethod::convertRectFlipped(screenRect);
  return QRect(static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
               static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}

}  // namespace ui
