// title_bar_move.h: the double-click-drag move's geometry: the direction of the drag from the
// press point, the tooltip position it announces, and the origin the window moves to in the
// margin rectangle of its display (keeping its size). Accessibility coordinates. Pure.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace mouse_operations {

enum class DragDirection { None, UpRight, Up, UpLeft, Left, DownLeft, Down, DownRight, Right };

// Within 10 points of the press on both axes: none; else the sector of the drag's angle.
DragDirection dragDirection(platform::Point press, platform::Point pointer);

// What the move was armed with.
struct MoveFrames {
  platform::Rect window;         // W, the frame at the double click
  platform::Rect visible;        // B
  platform::Rect margin;         // M
  platform::Point marginDelta;   // D
  double stageManagerDelta = 0;  // s
};

// The tooltip's position, 1-9 a cell of the 3 x 3 grid, 10-13 an edge keeping the other axis.
std::int32_t tooltipPosition(const MoveFrames& f, DragDirection d);

struct MoveTarget {
  platform::Point origin;
  std::int32_t number = 0;  // the operation number the history records: 21-29
};

// Where a release in direction `d` moves a window now at `current` (its size is kept; the "at the
// edge" tests use the frame the move was armed with).
MoveTarget moveTarget(const MoveFrames& f, const platform::Rect& current, DragDirection d);

}  // namespace mouse_operations
