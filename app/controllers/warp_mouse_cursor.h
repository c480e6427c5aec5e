// warp_mouse_cursor.h: the pointer-warp control as the application shell sees it. It also hosts
// the multi-display order every feature that lists displays asks for.
#pragma once

#include <optional>
#include <vector>
#include "platform/events.h"
#include "platform/hot_keys.h"

#include "app/controllers/feature_controller.h"
#include "core/displays/display_order.h"

namespace app {

class WarpMouseCursorController : public FeatureController {
 public:
  virtual core::OwnWindow* warpMouseCursorPanel() const = 0;
  // The two sort descriptors of the user's display order, or nothing (the system's order).
  virtual std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const = 0;
  // The hot key's action, and the double press's with `hotKey` null: opens or closes the control.
  virtual void showWarpMouseCursorView(const platform::HotKeyEvent* /*hotKey*/) {}
};

}  // namespace app
