// fit_driver.h: fit to neighbouring windows. For a half or quarter operation the driver takes one
// snapshot of the on-screen windows, keeps those that can be neighbours (visible, uncovered within
// the working area, big enough, on the target's display and space, placed against the working
// area's edges) and lets the fit search choose the fitted frame. The engine calls it when
// "FlagWindowOperationFit" is on and applies a non-empty answer instead of the normal rect. Main
// thread: it asks the window server about every on-screen window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/window_operation/engine/operation_switches.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/fit/fit_search.h"
#include "features/window_operation/fit/fit_tooltip_layout.h"

namespace core {
class Model;
}

namespace WindowOperation {

// What the tooltip shows of the last fit: the outline bars on the neighbours with the windows they
// are ordered above and their levels, and the fitted window's moved edges.
struct FitTooltipState {
  platform::Rect rect;
  platform::Rect rect2;
  std::int64_t windowNumber = 0;
  std::int64_t window2Number = 0;
  int layer = 10;
  int layer2 = 9;
  int edge = kFitEdgeNone;
  int edge2 = kFitEdgeNone;
  bool operator==(const FitTooltipState&) const = default;
};

struct FitDriverInput {
  std::uint64_t number = 0;  // the operation number as requested
  std::int32_t windowNumber = 0;
  std::int32_t windowScreenID = 0;
  platform::Rect windowScreenRect;         // top-left space
  platform::Rect windowVisibleScreenRect;  // top-left space
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screenListArray;
  // The working area's settings: margin flag and width, the display's Stage Manager strip.
  bool marginOn = false;
  double margin = 0;
  double stageManagerMargin = 0;
  OperationGeometrySettings settings;
  FitSearchOptions options;
  // Whether a window number of Zentile's own is a titled window; the others are never neighbours.
  std::function<bool(std::int32_t)> isOwnTitledWindow;
};

// The fitted target rect, or the zero rect when the window is not fitted. When candidates were
// found, `tooltip` receives the search's bars and the moved edges; otherwise it is left alone.
platform::Rect resizeRepositionWindowFitRect(core::Model& model, const FitDriverInput& in, FitTooltipState& tooltip);

}  // namespace WindowOperation
