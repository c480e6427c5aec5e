// app/pointer/: the pointer and the mouse as the shell follows them: the mouse monitors and the event
// tap (event_monitors.cpp), the move-pointer and hide-pointer commands (pointer_actions.cpp), both
// parts of OrvanAppDelegate, and where the move-pointer command puts the pointer.
//
// pointer_move_target.h: where the move-pointer command puts the pointer for its display modes
// (the centre of a chosen display, the next display at the same relative place, the centre of the
// next display). Pure: the screens come in as frames in top-left coordinates, system order first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/displays/display_order.h"
#include "platform/geometry.h"

namespace app {

struct PointerMoveScreens {
  std::vector<platform::Rect> frames;  // top-left coordinates, the system's order
  // Bottom-left frames of the same screens (for the display order's rounded edges).
  std::vector<platform::Rect> screenFrames;
  platform::Rect mainFrame;  // the main screen, top-left coordinates
};

// Rounded to the nearest integer, halves away from zero, in single precision.
double pointerRound(double v);
platform::Point roundedCentre(const platform::Rect& r);

// The index of the screen under p: closed bounds first, then the frames grown by one point.
std::optional<std::size_t> screenIndexUnderPointer(const std::vector<platform::Rect>& frames, platform::Point p);

// The target of modes 1 to 3 (`TagMoveMouseCursorMoveTo`) for pointer p; nothing: no move.
// `primaryDisplay` is `TagMoveMouseCursorPrimaryDisplay`; `order` the shared multi-display order.
std::optional<platform::Point> pointerMoveDisplayTarget(
    std::int64_t mode, std::int64_t primaryDisplay, platform::Point p, const PointerMoveScreens& screens,
    const std::optional<std::vector<MyMethod::SortDescriptor>>& order);

// Whether moving from p to t is worth it (at least one point in some axis).
inline bool pointerMoveIsNeeded(platform::Point p, platform::Point t) {
  return (t.x - p.x >= 1 || p.x - t.x >= 1) || (t.y - p.y >= 1 || p.y - t.y >= 1);
}

}  // namespace app
