// move_position.h: where a window goes when only its origin changes. The move-only position serves
// the move family, every resize or proportional number for a window that cannot be resized,
// maximize forms of such a window and the placing of a proportionally scaled window; the
// after-position re-places a window whose application did not take the size it was given. The
// engine, its thread-safe form, the two-window operations, the split assist and the mouse
// operations call them. Pure; any thread; allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "features/window_operation/geometry/geometry_settings.h"
#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

// One window the split assist has placed so far ("executedOppositeArray").
struct AssistPlacedWindow {
  int assistEdge = 0;  // the assist edge it was placed for: 1 left, 2 right, 3 top, 4 bottom
  int edge = 0;        // the snap edge code of its place
  Rect rect;
};

// What the split assist shows at the moment of the call, for the middle-third places.
struct SplitAssistState {
  bool running = false;  // runningWindowOperationAssist (move-only position only)
  int assistEdge = 0;
  double padding = 0;
  Rect assistVisibleScreenMarginRect;  // move-only position only; the after-position uses M
  std::span<const AssistPlacedWindow> executedOpposite;
};

// The inputs both positions share.
struct MovePositionInput {
  std::uint64_t number = 0;
  Rect window;                         // W: the window's frame before the operation
  Rect target;                         // T: the rect the request carries, or the zero rect
  Rect visibleScreenRect;              // V
  Rect visibleScreenMarginRect;        // M
  bool adjacentEdge = false;           // A: flush with the place's outer edges instead of centred
  Point marginDelta;                   // d: each -0.5, 0 or 0.5
  double stageManagerMarginDelta = 0;  // c
};

// The move-only origin for W's size: inside the number's place (T, or the number's cell on M),
// clamped into V at the end. W's own origin for a number without a place, 41-49 included.
// Refused when M or V is not a usable area, or W or T is not finite.
// 4 with M = V = (0, 25, 1440, 875) and W 500 x 400: (107, 262); with the adjacent edge (0, 262).
std::optional<Point> resizeRepositionWindowPosition(const MovePositionInput& in,
                                                    const OperationGeometrySettings& settings,
                                                    const SplitAssistState& assist);

// The origin for a window that took size `actual` instead of `computedTarget`'s: `in.target` or,
// when it is empty, `computedTarget` is the place; `snapType` is the snap request's (0 when none).
// `computedTarget`'s origin for a number without a rule. Not clamped into V: the caller does that.
// Refused as the move-only position is.
std::optional<Point> resizeRepositionWindowAfterPosition(const MovePositionInput& in, const Rect& computedTarget,
                                                         const Size& actual, int snapType,
                                                         const SplitAssistState& assist);

}  // namespace WindowOperation
