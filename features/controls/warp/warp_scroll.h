// warp_scroll.h: the scroll wheel over the open warp control moves it to the next or previous
// display: deltas add up per axis until they reach the threshold (a reversed event is forgiven
// once, a pause of 2 s or a click starts afresh); after a jump the same direction waits 0.1 s, a
// reversed scroll jumps back at once; in horizontal mode 2 a sideways flick jumps at once. Pure:
// the controller keeps the state, its 0.1 s timer calls warpScrollTimerEnded.
#pragma once

#include <cstdint>
#include <optional>

namespace controls {

struct WarpScrollSettings {
  std::int32_t horizontalMode = 1;  // 0 ignore sideways scrolling, 1 a second axis, 2 a flick only
  double threshold = 0.1;
  bool invert = false;
  bool horizontalInvert = false;
};

struct WarpScrollEvent {
  double deltaY = 0, deltaX = 0;  // scrolling deltas
  bool momentumNone = true;       // no momentum phase
  bool momentumBegan = false;
  double timestamp = 0;
};

struct WarpScrollState {
  bool running = false;  // a jump happened less than 0.1 s ago
  bool flag1 = false, flag2 = false;
  double beforeTimestamp = 0;
  double sum1 = 0, sum2 = 0;
  double beforeDelta = 0;
};

// What one event does: nothing, or a jump (next display when true) that starts the 0.1 s timer.
struct WarpScrollOutcome {
  std::optional<bool> jumpNext;
  bool startTimer = false;
  bool operator==(const WarpScrollOutcome&) const = default;
};
// `mouseDownUp`: the time of the last mouse button press or release.
WarpScrollOutcome warpScrollStep(WarpScrollState& state, const WarpScrollSettings& settings,
                                 const WarpScrollEvent& event, double mouseDownUp);
void warpScrollTimerEnded(WarpScrollState& state);

}  // namespace controls
