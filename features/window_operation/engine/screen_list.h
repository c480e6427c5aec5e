// screen_list.h: the attached displays as the window operations see them: frames, the part windows
// may use, the space each display shows, in the user's multi-display order. Built afresh for every
// request by the engine, the moves between displays, the operations menu of the mouse operations
// and, through the engine's delegate, the tweak overlay. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/displays/display_order.h"
#include "platform/geometry.h"
#include "platform/screens.h"

namespace core {
class Model;
}  // namespace core

namespace WindowOperation {

// One display of the list.
struct ScreenRecord {
  std::int32_t screenID = 0;         // the display number
  platform::Rect screenRect;         // frame, screen coordinates (bottom-left origin, y up)
  platform::Rect visibleScreenRect;  // frame less menu bar and Dock, same coordinates
  std::uint64_t spaceID = 0;         // the space it shows; 0 when none was found
  std::uint32_t spaceType = 0;       // 0 desktop, 1 and 4 full screen
  double screenOriginX = 0;          // left edge, rounded to a multiple of 10
  double screenOriginY = 0;          // top edge (y + height), rounded to a multiple of 10
  bool operator==(const ScreenRecord&) const = default;
};

// The displays in `screens` (system order, primary first) whose current space is a desktop or a
// full-screen space, sorted by `order` (the multi-display order's sort descriptors; nothing keeps
// the system order). With shared spaces it asks the window server for the current space and
// stores it in `model.nowSpaceID`; with separate spaces each display's current managed space.
// The window server is the installed backend's.
std::vector<ScreenRecord> screenListArray(const std::vector<platform::ScreenInfo>& screens, bool isSeparateSpaces,
                                          core::Model& model,
                                          const std::optional<std::vector<MyMethod::SortDescriptor>>& order);

// Whether a window may be moved to a display whose current space is of `spaceType`: always onto
// a desktop, onto a full-screen space only for an accessory application's window.
bool spaceAdmitsWindow(std::uint32_t spaceType, bool accessory);

// Sorts records by the descriptors ("screenOriginX", "screenOriginY"), first key first; ties keep
// their order.
void sortScreenRecords(std::vector<ScreenRecord>& records, const std::vector<MyMethod::SortDescriptor>& order);

}  // namespace WindowOperation
