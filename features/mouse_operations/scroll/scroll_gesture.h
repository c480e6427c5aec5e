// scroll_gesture.h: what a scroll run that fired hands to the hit test, and the scroll entry's own
// state beside the run's sums.
#pragma once

#include <cstdint>

#include "features/mouse_operations/scroll/scroll_accumulator.h"
#include "platform/geometry.h"

namespace mouse_operations {

struct ScrollGesture {
  std::int32_t code = 0;  // 1-5
  std::int32_t windowNumber = 0;
  double timestamp = 0;
  double delta = 0;       // the tick's delta on the chosen axis, after inversion (a flick ±0.01)
  double conversion = 0;  // the device kind's scroll amount per step; 0 when off
  bool precise = false;
  bool swipe = false;
  platform::Point pointer;  // accessibility coordinates
  platform::Rect bounds;    // the window's bounds when the control-button path chose the code
  std::uint32_t pressedButtons = 0;
  std::uint32_t mask = 0;
};

// The scroll entry's fields besides the run.
struct ScrollEntryState {
  ScrollRun run;
  double beforeMouseOperationScrollWheelTimestamp = 0;  // the busy mark
  double mouseOperationScrollWheelTimeInterval = 0;     // the repeat window
  platform::Point beforeMouseOperationScrollWheelLocationInWindow;
};

}  // namespace mouse_operations
