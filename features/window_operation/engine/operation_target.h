// operation_target.h: the frame an operation gives a window, worked out without touching it. The
// engine writes what these return, and the snap preview shows the same frames while a window is
// dragged, so what the preview shows and where the window lands cannot drift apart. Covers the
// cells, thirds and their move and proportional forms, the moves, and the maximize family (whole,
// proportional, vertical, horizontal, slim). Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/geometry/geometry_settings.h"
#include "features/window_operation/geometry/move_position.h"
#include "platform/geometry.h"

namespace settings {
class PreferencesController;
}

namespace WindowOperation {

// The settings the placing reads, taken once.
struct OperationTargetSettings {
  bool marginOn = false;
  double margin = 0;  // single precision, as stored
  bool marginExcludingMaximize = true;
  bool marginExcludingOnlyMovement = true;
  bool stageManagerFixCenter = false;
  std::int32_t slimWidthTag = 2;
  double slimWidth = static_cast<float>(1.333);
  std::int32_t slimXPosition = 2;
  OperationGeometrySettings geometry;
};
OperationTargetSettings operationTargetSettings(const settings::PreferencesController& preferences);

struct OperationTargetInput {
  std::uint64_t number = 0;
  platform::Rect window;             // the window's frame (top-left)
  platform::Rect screenRect;         // its display's frame (top-left)
  platform::Rect visibleScreenRect;  // and visible frame
  double stageManagerMargin = 0;     // the display's signed Stage Manager strip
  platform::Rect given;              // a frame handed in (a fitted one), or empty
  bool resizable = true;
  bool adjacentEdge = false;
  // Maximize slim at the window's place: where the window stood before a snap drag.
  std::optional<platform::Point> slimBaseOrigin;
};

struct OperationTarget {
  std::optional<platform::Rect> frame;  // nothing: refused (no usable area or cell)
  bool moveOnly = false;                // only the origin changes; the frame has the window's size
  MarginRect margin;
  // The number the engine records and re-places with (slim: plus its position tag).
  std::uint64_t placeNumber = 0;
  platform::Rect place;  // a proportional form's place, which the size was fitted into
  platform::Rect base;   // the slim forms' window frame at its base origin
};

// Whether the number is one of the cell, thirds, adjacent or move numbers the grid placing takes.
bool isGridOrMoveTarget(std::uint64_t number, bool resizable);
bool isMaximizeFamilyNumber(std::uint64_t number);

// The cells, thirds, proportional forms and moves. A resized frame is at least the smallest window.
OperationTarget gridOrMoveTarget(const OperationTargetInput& in, const OperationTargetSettings& s,
                                 const SplitAssistState& assist);
// 10, 210, 13, 14, 80 and 280 (slim with its position tag: 80-83, 280-283 recorded).
OperationTarget maximizeFamilyTarget(const OperationTargetInput& in, const OperationTargetSettings& s,
                                     const SplitAssistState& assist);

}  // namespace WindowOperation
