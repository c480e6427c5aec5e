#include "core/displays/dock_clearance.h"

#include <cmath>

#include "platform/dock.h"
#include "platform/platform.h"

namespace MyMethod {

bool dockKeptClear() {
  // Pure computations tested without a backend keep the Dock's rule.
  return !platform::backend().dock || platform::dock().present();
}

int dockClearanceSide(const platform::Rect& f, const platform::Rect& v, bool bottomIsMaxY) {
  if (!dockKeptClear()) return kDockClearanceNone;
  if (std::fabs(f.minX() - v.minX()) > 10) return kDockClearanceLeft;
  if (std::fabs(f.maxX() - v.maxX()) > 10) return kDockClearanceRight;
  const double bottom = bottomIsMaxY ? std::fabs(f.maxY() - v.maxY()) : std::fabs(f.origin.y - v.origin.y);
  return bottom > 10 ? kDockClearanceBottom : kDockClearanceNone;
}

platform::Rect dockClearedRect(const platform::Rect& v, int side) {
  platform::Rect r = v;
  if (side == kDockClearanceLeft) {
    r.origin.x += 1;
    r.size.width -= 1;
  } else if (side == kDockClearanceRight) {
    r.size.width -= 1;
  } else if (side == kDockClearanceBottom) {
    r.size.height -= 1;
  }
  return r;
}

}  // namespace MyMethod
