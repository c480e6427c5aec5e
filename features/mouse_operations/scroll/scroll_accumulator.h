// scroll_accumulator.h: the scroll entry's arithmetic: a tick's deltas after the user's scroll
// settings, and the run of ticks summed until one axis passes its threshold, with a tolerated
// single reversed tick, the latch a consuming handler sets and the reset after silence or a click.
// Pure, on the controller's own state.
#pragma once

#include <cstdint>

namespace mouse_operations {

// How long a latched run waits for silence before a new run begins (the entry's and the background
// panel's scrolls alike).
inline constexpr double kScrollLatchPause = 0.25;

// The scroll settings of one device kind (precise deltas: trackpads; else wheels).
struct ScrollSettings {
  std::int32_t horizontalMode = 1;  // 1 both axes, 2 a horizontal flick as one step, else vertical only
  double threshold = 0.1;
  double conversion = 0;  // 0 when the conversion is off
  bool invert = false;
  bool invertHorizontal = false;
};

// One tick as the event gives it.
struct ScrollTick {
  double timestamp = 0;
  double deltaY = 0, deltaX = 0;
  bool momentumBegan = false;
};

// The run being summed (the controller's fields of the same names).
struct ScrollRun {
  double scrollDelta1 = 0, scrollDelta2 = 0;  // vertical, horizontal sums
  bool scrollDelta1Flag = false, scrollDelta2Flag = false;
  double beforeScrollTimestamp = 0;
  double beforeScrollDelta = 0;  // the sum that last fired
  bool runningScrollWheel = false;
  // Ends the run: the value that fired becomes the last one, the sums and marks start again.
  void reset(double fired) {
    beforeScrollDelta = fired;
    scrollDelta1Flag = scrollDelta2Flag = false;
    scrollDelta1 = scrollDelta2 = 0;
  }
};

// What a tick comes to.
struct ScrollStep {
  bool stop = true;      // nothing to do (filtered, or below the threshold)
  bool fires = false;    // the firing stage is reached
  bool latched = false;  // the latch was held for this tick
  bool swipe = false;    // a horizontal flick step
  double v = 0;          // the accumulated value that fired
  double e = 0;          // the tick's own delta on the chosen axis
};

// Steps 4 to 11 of one tick: deltas, inversion, reset after 2 s or a click (`mouseDownUp`, the
// latest press or release), the latch, the sums and the threshold.
ScrollStep accumulateScroll(ScrollRun& run, const ScrollTick& tick, const ScrollSettings& s, double mouseDownUp);

}  // namespace mouse_operations
