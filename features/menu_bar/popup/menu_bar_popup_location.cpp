#include "features/menu_bar/popup/menu_bar_popup_location.h"

#include <algorithm>
#include <cmath>

namespace menu_bar {

using platform::Point;
using platform::Rect;

namespace {

bool holds(const Rect& r, Point p) { return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY(); }

std::optional<std::pair<Rect, Rect>> screenAt(const std::vector<std::pair<Rect, Rect>>& screens, Point p) {
  for (const auto& s : screens)
    if (holds(s.first, p)) return s;
  for (const auto& s : screens)
    if (holds(platform::rectInset(s.first, -1, -1), p)) return s;
  return std::nullopt;
}

}  // namespace

Point popupMenuLocation(const PopupPlacementInput& in) {
  const double w = in.menuSize.width, h = in.menuSize.height;
  const PopupMargins& m = in.margins;
  Point at;
  Rect s, v;
  bool placed = false;
  if (in.sender == PopupSenderKind::Request) {
    at = in.requestLocation;
    s = in.requestScreen;
    v = in.requestVisibleScreen;
    placed = true;
  } else if (in.sender == PopupSenderKind::HotKeyOrNumber) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const double lift = in.systemVersion11OrLater ? 1 : 0;
    if ((in.displayPosition == 1 || in.displayPosition == 2) && in.window) {
      const Rect i = platform::rectIntersection(*in.window, in.windowScreen);
      if (!platform::rectIsEmpty(i)) {
        s = in.windowScreen;
        v = in.windowVisibleScreen;
        placed = true;
        if (in.displayPosition == 1) {
          at.x = std::max<double>(i.minX(), std::floor(static_cast<float>(i.minX() + i.width() / 2) - (fw + 2) / 2));
          at.y = std::ceil(static_cast<float>(i.minY() + i.height() / 1.5) + fh / 3) - m.offsetY + lift;
          if (at.y > i.maxY() - m.offsetY) at.y = i.maxY() - m.offsetY;
        } else {
          at = Point{i.minX(), i.maxY() - m.offsetY};
        }
      }
    } else if ((in.displayPosition == 3 || in.displayPosition == 4) && in.display) {
      s = in.display->first;
      v = in.display->second;
      placed = true;
      if (in.displayPosition == 3) {
        at.x = std::floor(static_cast<float>(s.minX() + s.width() / 2) - (fw + 2) / 2);
        at.y = std::ceil(static_cast<float>(s.minY() + s.height() / 1.5) + fh / 3) - m.offsetY + lift;
      } else {
        at = Point{v.minX(), v.maxY() - m.offsetY};
      }
    }
  }
  if (!placed) {
    at = in.pointer;
    if (const auto screen = screenAt(in.screens, in.pointer)) {
      s = screen->first;
      v = screen->second;
    }
  }
  if (!platform::rectIsEmpty(s)) {
    if (at.x + w > v.maxX() - m.right) at.x = v.maxX() - m.right - w;
    if (at.x < v.minX() + m.left) at.x = v.minX() + m.left;
    if (in.sender != PopupSenderKind::Request && at.y - h < v.minY() + m.bottom) at.y = v.minY() + m.bottom + h;
    if (at.y > s.maxY() - m.top) at.y = s.maxY() - m.top;
  }
  return at;
}

Point subMenuPopupLocation(Point pointer, platform::Size menuSize, const std::vector<std::pair<Rect, Rect>>& screens,
                           const PopupMargins& m) {
  Point at{pointer.x - 11, pointer.y + 10};
  const auto screen = screenAt(screens, pointer);
  if (!screen) return at;
  const Rect& v = screen->second;
  const Rect& s = screen->first;
  if (at.x + menuSize.width > v.maxX() - m.right) at.x = v.maxX() - m.right - menuSize.width;
  if (at.x < v.minX() + m.left) at.x = v.minX() + m.left;
  if (at.y - menuSize.height < v.minY() + m.bottom) at.y = v.minY() + m.bottom + menuSize.height;
  if (at.y > s.maxY() - m.top) at.y = s.maxY() - m.top;
  return at;
}

}  // namespace menu_bar
