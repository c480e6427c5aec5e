// operation_window_record.h: the window an operation acts on and the display that holds it. The
// engine builds one for every hot-key or number operation; the two-window operations, the
// operations menu, the display moves, the presets and the split assist ask for the same record of
// the frontmost application. Main thread: it asks the application through the accessibility
// interface and may wait for its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/displays/display_order.h"
#include "features/window_operation/engine/screen_list.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace WindowOperation {

// The window and its display; rectangles in accessibility coordinates (top-left origin, y down).
struct OperationWindowRecord {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t windowID = 0;
  bool child = false;                      // a sheet or drawer acting as its own target
  platform::Rect windowRect;               // the window's frame when the record was built
  platform::Rect windowScreenRect;         // frame of the display that holds it
  platform::Rect windowVisibleScreenRect;  // that display's visible frame
  std::int32_t windowScreenID = 0;
  bool isResizable = false;
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screenListArray;  // every listed display, in the multi-display order
};

// What the engine supplies besides the process id.
struct OperationWindowContext {
  core::Model* model = nullptr;
  // The multi-display order, asked anew for every record so that a changed setting counts at once;
  // unset: the system's screen order.
  std::function<std::optional<std::vector<MyMethod::SortDescriptor>>()> displayOrder;
  std::optional<std::vector<MyMethod::SortDescriptor>> currentDisplayOrder() const {
    return displayOrder ? displayOrder() : std::nullopt;
  }
  // True for a window number of Zentile's own that has no title bar (a panel): never a target.
  std::function<bool(std::int32_t windowNumber)> isOwnUntitledWindow;
};

// The record of the application's focused window, or nothing when it has none an operation may
// act on: no focused window, hidden, minimised, transparent, full screen or not a window; a
// fixed-size sheet whose parent is not among the application's windows; one of Zentile's own
// panels; an empty frame; no display at all.
std::optional<OperationWindowRecord> windowOperationFrontmostFocusedWindowDict(std::int32_t pid,
                                                                               const OperationWindowContext& context);

}  // namespace WindowOperation
