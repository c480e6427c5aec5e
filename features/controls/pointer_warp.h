// pointer_warp.h: the pointer-warp control as the other features see it: its panel, which keeps
// the presses and keys made on it while it shows over theirs, and the user's display order, which
// it hosts. WarpMouseCursorController implements it; the feature set (composition/) hands it to the features that
// ask (a non-owning pointer; null: no control, the system's display order). Main thread.
#pragma once

#include <optional>
#include <vector>

#include "core/displays/display_order.h"
#include "core/model/own_window.h"

namespace controls {

class PointerWarp {
 public:
  virtual ~PointerWarp() = default;
  // The control's panel while it exists (shown or not).
  virtual core::OwnWindow* warpMouseCursorPanel() const = 0;
  // The two sort descriptors of the user's display order, or nothing (the system's order).
  virtual std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const = 0;
};

// The control's panel shows (false without a control).
inline bool pointerWarpShows(const PointerWarp* warp) {
  const core::OwnWindow* panel = warp ? warp->warpMouseCursorPanel() : nullptr;
  return panel && panel->isVisible();
}

}  // namespace controls
