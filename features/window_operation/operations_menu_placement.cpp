#include "features/window_operation/operations_menu_placement.h"

#include <algorithm>
#include <cmath>

namespace WindowOperation {

namespace {

using platform::Point;
using platform::Rect;

// A screen holds a point on its edges too.
bool screenHoldsPoint(const Rect& r, const Point& p) {
  return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

// The screen holding a point, else the first within a point of it.
std::optional<std::pair<Rect, Rect>> screenAtPoint(const std::vector<std::pair<Rect, Rect>>& screens, Point p) {
  for (const auto& s : screens)
    if (screenHoldsPoint(s.first, p)) return s;
  for (const auto& s : screens)
    if (screenHoldsPoint(platform::rectInset(s.first, -1, -1), p)) return s;
  return std::nullopt;
}

std::optional<std::pair<Rect, Rect>> screenAtPointer(const OperationsMenuPlacementInput& in) {
  return screenAtPoint(in.screens, in.pointer);
}

}  // namespace

Point operationsMenuLocation(const OperationsMenuPlacementInput& in) {
  using Sender = OperationsMenuPopUpSender;
  const float w = static_cast<float>(in.menuSize.width), h = static_cast<float>(in.menuSize.height);
  const OperationsMenuMargins& m = in.margins;
  Point at;
  Rect screen, visible;
  bool bottomRule = false;

  if (in.sender == Sender::PopUpRequest && in.request) {
    const OperationsMenuPopUpPlace& r = *in.request;
    at = r.location;
    screen = r.screenRect;
    visible = r.visibleScreenRect;
    if (r.locationShift) {
      // Centred over the place, its top 10 points above it, kept over the window.
      at.x -= std::round(w / 2);
      at.y += 10;
      if (!platform::rectIsEmpty(r.windowRect)) {
        const Rect& win = r.windowRect;
        if (at.x + w > win.maxX()) at.x = win.maxX() - w;
        at.x = std::max(at.x, win.minX());
        if (at.y > win.maxY() - m.offsetY) at.y = win.maxY() - m.offsetY;
      }
    }
  } else {
    const bool windowPlaced = in.displayPosition == 1 || in.displayPosition == 2;
    const bool stripAlone = in.cycleStripRuns && !in.tweakDesktopWindowsFlag;
    if ((in.sender == Sender::HotKey || in.sender == Sender::None || in.sender == Sender::Number) && windowPlaced &&
        !stripAlone) {
      const OperationsMenuWindowPlace place = in.window.value_or(OperationsMenuWindowPlace{});
      const Rect i = platform::rectIntersection(place.window, place.screen);
      if (!platform::rectIsEmpty(i)) {
        screen = place.screen;
        visible = place.visibleScreen;
        bottomRule = true;
        if (in.displayPosition == 1) {
          at.x = std::max<double>(std::floor(static_cast<float>(i.midX()) - (w + 2) / 2), i.minX());
          const float y = std::ceil(static_cast<float>(i.minY()) + static_cast<float>(i.height()) / 1.5f + h / 3) -
                          static_cast<float>(m.offsetY) + (in.systemVersion11OrLater ? 1 : 0);
          at.y = std::min<double>(y, i.maxY() - m.offsetY);
        } else {
          at = Point{i.minX(), i.maxY() - m.offsetY};
        }
      }
    }
    if (platform::rectIsEmpty(screen)) {
      at = in.pointer;
      if (const auto s = screenAtPointer(in)) {
        screen = s->first;
        visible = s->second;
      }
      bottomRule = in.presetMenu || in.sender == Sender::HotKey || in.sender == Sender::None;
    }
  }

  // On the screen: the visible frame's sides and bottom, the full frame's top.
  if (!platform::rectIsEmpty(screen)) {
    if (at.x + w > visible.maxX() - m.right) at.x = visible.maxX() - m.right - w;
    if (at.x < visible.minX() + m.left) at.x = visible.minX() + m.left;
    if (bottomRule && at.y - h < visible.minY() + m.bottom) at.y = visible.minY() + m.bottom + h;
    if (at.y > screen.maxY() - m.top) at.y = screen.maxY() - m.top;
  }
  return at;
}

std::pair<platform::Rect, platform::Rect> operationsMenuRequestScreen(
    platform::Point p, const std::vector<std::pair<platform::Rect, platform::Rect>>& screens) {
  return screenAtPoint(screens, p).value_or(std::pair<Rect, Rect>{});
}

}  // namespace WindowOperation
