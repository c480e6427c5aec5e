#include "features/controls/warp_mouse_cursor_controller.h"

std::optional<std::vector<MyMethod::SortDescriptor>> WarpMouseCursorController::multiDisplayOrderSortDescArray() const {
  return MyMethod::multiDisplayOrderSortDescArray(tagMultiDisplayOrder ? tagMultiDisplayOrder() : 0);
}
