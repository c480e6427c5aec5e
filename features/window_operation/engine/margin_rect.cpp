#include "features/window_operation/engine/margin_rect.h"

#include <cmath>

#include "core/displays/dock_clearance.h"

namespace WindowOperation {

MarginRect marginRect(const platform::Rect& s0, const platform::Rect& v0, bool inset, double margin, double sm,
                      bool fixCenter) {
  MarginRect out;
  platform::Rect& m = out.rect;
  m = v0;
  if (!inset) {
    // One point off on the Dock's side only, so a window never touches the Dock's edge; the half
    // point keeps centred windows centred on the visible frame.
    const int side = MyMethod::dockClearanceSide(s0, v0);
    m = MyMethod::dockClearedRect(v0, side);
    if (side == MyMethod::kDockClearanceLeft) out.delta.x = -0.5;
    if (side == MyMethod::kDockClearanceRight) out.delta.x = 0.5;
    if (side == MyMethod::kDockClearanceBottom) out.delta.y = 0.5;
    if (sm > 0) {
      m.origin.x += sm;
      m.size.width -= sm;
    } else if (sm < 0) {
      m.size.width += sm;
    }
    if (fixCenter) out.stageManagerDelta = -sm * 0.5;
    return out;
  }
  m = platform::Rect(v0.origin.x + margin, v0.origin.y + margin, v0.size.width - 2 * margin,
                     v0.size.height - 2 * margin);
  // The strip takes only what the margin does not already leave free.
  if (sm > margin) {
    const double e = sm - margin;
    m.origin.x += e;
    m.size.width -= e;
    if (fixCenter) out.stageManagerDelta = -0.5 * e;
  } else if (sm < -margin) {
    const double e = -sm - margin;
    m.size.width -= e;
    if (fixCenter) out.stageManagerDelta = 0.5 * e;
  }
  return out;
}

}  // namespace WindowOperation
