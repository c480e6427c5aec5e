#include "features/desktop_windows/grid/layout_pass.h"

#include <algorithm>
#include <cmath>

namespace desktop_windows {

double panelResizeDuration(const platform::Rect& from, const platform::Rect& to) {
  const double moved = std::max({std::fabs(to.origin.x - from.origin.x), std::fabs(to.origin.y - from.origin.y),
                                 std::fabs(to.origin.x + to.size.width - from.origin.x - from.size.width),
                                 std::fabs(to.origin.y + to.size.height - from.origin.y - from.size.height)});
  if (!std::isfinite(moved)) return 0;
  return 0.2 * moved / 150;
}

namespace {

// 0.25 s up to a tenth of the visible side, 0.5 s beyond it, in proportion between.
double glideForDistance(double distance, double visible) {
  if (!(visible > 0) || !std::isfinite(distance)) return 0.25;
  if (distance > visible) return 0.5;
  if (distance > 0.1 * visible) return 0.25 + 0.25 * (distance - 0.1 * visible) / (0.9 * visible);
  return 0.25;
}

}  // namespace

double itemMoveDuration(double farthest, double visible) {
  return farthest > 0 ? glideForDistance(farthest, visible) : 0.25;
}

double itemMoveDurationWithScroll(double duration, double scroll, double visible) {
  if (!(visible > 0)) return duration;
  if (scroll > visible) return 0.5;
  if (scroll > 0.1 * visible) return std::max(duration, glideForDistance(scroll, visible));
  return duration;
}

double itemMoveScrollTarget(double selectionCenter, double visibleExtent, double contentExtent) {
  double p = selectionCenter - visibleExtent / 2;
  if (p < 0) return 0;
  if (p + visibleExtent > contentExtent) return std::max(0.0, contentExtent - visibleExtent);
  return std::floor(p);
}

}  // namespace desktop_windows
