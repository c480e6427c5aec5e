// mo_measure_geometry.cpp: see mo_measure_geometry.h.
#include "preferences/mouse_trigger/mo_measure_geometry.h"

#include <algorithm>
#include <cmath>

namespace preferences::measure {

using platform::Point;
using platform::Rect;

namespace {

bool measureFrameHolds(const Rect& r, Point p) {
  return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

}  // namespace

int titleBarHeight(const Rect& window, double pointerY) {
  if (platform::rectIsEmpty(window)) return 0;
  double h = 0;
  if (pointerY >= window.maxY()) h = window.size.height;
  else if (pointerY > window.minY()) h = pointerY - window.minY();
  return static_cast<int>(std::round(static_cast<float>(h)));
}

Darkening darkening(const platform::Size& size, double d) {
  Darkening out;
  if (d >= size.height) {
    out.background = Rect(0, size.height, size.width, 0);
  } else if (d >= 0) {
    out.background = Rect(0, d, size.width, size.height - d);
    out.lineY = d + 0.5;
  } else {
    out.background = Rect(0, 0, size.width, size.height);
  }
  return out;
}

Point nudgedPointer(Point from, double dx, double dy, const std::vector<Rect>& frames, const Rect& mainFrame) {
  std::optional<Rect> display;
  for (const Rect& f : frames)
    if (measureFrameHolds(f, from)) {
      display = f;
      break;
    }
  if (!display)
    for (const Rect& f : frames)
      if (measureFrameHolds(Rect(f.minX() - 1, f.minY() - 1, f.size.width + 2, f.size.height + 2), from)) {
        display = f;
        break;
      }
  const Rect d = display.value_or(mainFrame);
  Point to{from.x + dx, from.y + dy};
  for (const Rect& f : frames)
    if (measureFrameHolds(f, to)) return to;
  to.x = std::clamp(to.x, d.minX(), std::max(d.minX(), d.maxX() - 1));
  to.y = std::clamp(to.y, d.minY(), std::max(d.minY(), d.maxY() - 1));
  return to;
}

int nextSegment(int selected, int count, bool backwards) {
  if (count <= 0) return -1;
  if (selected < 0 || selected >= count) return backwards ? count - 1 : 0;
  return backwards ? (selected + count - 1) % count : (selected + 1) % count;
}

Rect captureRect(Point pointer, platform::Size picture, double scale) {
  if (scale < 1) scale = 4;
  const double w = picture.width / scale, h = picture.height / scale;
  return Rect(pointer.x - w * 0.5, pointer.y - h * 0.5, w, h);
}

}  // namespace preferences::measure
