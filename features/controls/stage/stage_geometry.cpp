#include "features/controls/stage/stage_geometry.h"

#include <algorithm>
#include <cmath>

namespace controls {

using platform::Point;
using platform::Rect;

namespace {
constexpr double kMarkerWidth = 8, kMarkerHalfHeight = 14, kBadgeSide = 28;
}

bool stageStripInPlace(const Rect& firstEntry, const Rect& screen) {
  const double minX = firstEntry.origin.x, maxX = firstEntry.origin.x + firstEntry.size.width;
  return minX <= screen.origin.x + 32 || maxX >= screen.origin.x + screen.size.width - 32;
}

double stageRound(double value) { return std::round(value); }

double stageEntryMiddleY(const Rect& entry) { return std::ceil(entry.origin.y + entry.size.height / 2); }

Point stagePointerOnEntry(const Rect& entry, bool right) {
  const double x = right ? entry.origin.x + entry.size.width - 1 : entry.origin.x + 1;
  return Point{x, stageEntryMiddleY(entry)};
}

double stageRevealEdgeX(const Rect& screen, bool right) {
  return right ? screen.origin.x + screen.size.width - 0.01 : screen.origin.x;
}

Point stageMarkerOrigin(const Rect& entry, const Rect& screen, bool right) {
  const double x = right ? screen.origin.x + screen.size.width - kMarkerWidth : screen.origin.x;
  return Point{x, std::ceil(entry.origin.y + entry.size.height / 2 - kMarkerHalfHeight)};
}

Point stageBadgeOrigin(const Rect& entry, const Rect& screen, bool right) {
  const double x = right ? screen.origin.x + screen.size.width - kMarkerWidth - kBadgeSide : screen.origin.x + 12;
  double slant = 0;
  if (entry.size.width > 0) {
    const double gap =
        right ? std::fabs(entry.origin.x + entry.size.width - (x + kBadgeSide)) : std::fabs(entry.origin.x - x);
    slant = gap * entry.size.height / entry.size.width;
  }
  const double y = entry.origin.y + entry.size.height - kBadgeSide + std::min(stageRound(slant), 10.0);
  return Point{x, y};
}

std::size_t stageSelectionStep(std::size_t count, std::size_t current, bool forward, bool repeat) {
  if (count == 0) return 0;
  if (current >= count) return 0;
  if (forward) {
    if (current + 1 < count) return current + 1;
    return repeat ? current : 0;
  }
  if (current > 0) return current - 1;
  return repeat ? current : count - 1;
}

}  // namespace controls
