// warp_mouse_cursor_controller.h: the pointer-warp controller, one per process. Besides its own
// pointer warp it hosts the multi-display order that every feature listing displays asks through
// its reference to this controller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/displays/display_order.h"

class WarpMouseCursorController {
 public:
  // Reads the setting "TagMultiDisplayOrder" from the settings object. Unset, the registered
  // default 0 applies (no sorting).
  std::function<std::int64_t()> tagMultiDisplayOrder;

  // The two sort descriptors of the user's display order, or nothing: the displays then keep the
  // system's order. Reads the setting anew at every call.
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const;
};
