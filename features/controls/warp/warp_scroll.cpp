#include "features/controls/warp/warp_scroll.h"

#include <cmath>

namespace controls {

namespace {

// One axis without a jump: an event against the sum is forgiven once, a second clears the sum.
void warpScrollAgainst(double& sum, double delta, bool& flag) {
  if (sum * delta < 0) {
    if (flag) {
      flag = false;
      sum = 0;
    } else {
      flag = true;
    }
  } else if (delta != 0) {
    flag = false;
  }
}

}  // namespace

WarpScrollOutcome warpScrollStep(WarpScrollState& s, const WarpScrollSettings& settings, const WarpScrollEvent& e,
                                 double mouseDownUp) {
  if (!e.momentumNone && !e.momentumBegan) return {};
  double dy = e.deltaY, h = 0;
  bool accumulate = true;
  const int mode = settings.horizontalMode;
  if (mode >= 1) {
    const double hx = settings.horizontalInvert ? -e.deltaX : e.deltaX;
    if (mode == 1) {
      h = hx;
    } else if (mode == 2) {
      if (std::fabs(e.deltaX) < std::fabs(dy)) {
        h = 0;
      } else {
        dy = 0;
        if (e.momentumBegan && std::fabs(e.deltaX) > 5.0) {
          h = hx > 0 ? 0.01 : -0.01;
          accumulate = false;
        }
      }
    }
  }
  if (dy == 0 && h == 0) return {};
  if (settings.invert) {
    dy = -dy;
    h = -h;
  }
  const bool fresh = e.timestamp - s.beforeTimestamp > 2.0 || mouseDownUp > s.beforeTimestamp;
  s.sum1 = (fresh ? 0 : s.sum1) + dy;
  s.sum2 = (fresh ? 0 : s.sum2) + h;
  s.beforeTimestamp = e.timestamp;

  const double T = settings.threshold;
  double v = h, delta = h;
  bool reached = true;
  if (accumulate) {
    const bool horizontal = mode == 1 && (std::fabs(s.sum1) < T || (std::fabs(s.sum1) >= T && std::fabs(s.sum2) >= T &&
                                                                    std::fabs(s.sum2) > std::fabs(s.sum1)));
    v = horizontal ? s.sum2 : s.sum1;
    delta = horizontal ? h : dy;
    reached = std::fabs(v) >= T;
  }
  if (!reached || v == 0) {
    warpScrollAgainst(s.sum1, dy, s.flag1);
    warpScrollAgainst(s.sum2, h, s.flag2);
    return {};
  }
  WarpScrollOutcome out;
  if (s.running && accumulate && v * s.beforeDelta > 0) {
    // The same way again within 0.1 s of a jump: held back.
  } else {
    s.running = true;
    out.jumpNext = delta < 0;
    out.startTimer = true;
  }
  s.beforeDelta = v;
  s.flag1 = s.flag2 = false;
  s.sum1 = s.sum2 = 0;
  return out;
}

void warpScrollTimerEnded(WarpScrollState& s) {
  s.running = false;
  s.flag1 = s.flag2 = false;
  s.sum1 = s.sum2 = 0;
}

}  // namespace controls
