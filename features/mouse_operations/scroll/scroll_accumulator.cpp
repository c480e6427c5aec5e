#include "features/mouse_operations/scroll/scroll_accumulator.h"

#include <cmath>

namespace mouse_operations {

namespace {

constexpr double kScrollSilence = 2.0;
constexpr double kScrollFlickMinimum = 5.0;
constexpr double kScrollFlickStep = 0.01;

// Below the threshold: a reversed tick is let pass once; a second in a row restarts the axis.
void scrollReversal(double& sum, bool& mark, double tick) {
  if (tick == 0) return;
  if ((sum > 0 && tick < 0) || (sum < 0 && tick > 0)) {
    if (!mark) {
      mark = true;
    } else {
      mark = false;
      sum = 0;
    }
  } else {
    mark = false;
  }
}

}  // namespace

ScrollStep accumulateScroll(ScrollRun& run, const ScrollTick& tick, const ScrollSettings& s, double mouseDownUp) {
  ScrollStep out;
  double dy = tick.deltaY, dx = 0;
  bool swipe = false;
  if (s.horizontalMode > 0) {
    const double rx = tick.deltaX;
    const double hx = s.invertHorizontal ? -rx : rx;
    if (s.horizontalMode == 1) {
      dx = hx;
    } else if (s.horizontalMode == 2) {
      if (std::fabs(rx) < std::fabs(dy)) {
        dx = 0;
      } else {
        dy = 0;
        if (tick.momentumBegan && std::fabs(rx) > kScrollFlickMinimum) {
          dx = hx > 0 ? kScrollFlickStep : -kScrollFlickStep;
          swipe = true;
        }
      }
    }
  }
  if (!swipe && dy == 0 && dx == 0) return out;
  if (s.invert) {
    dy = -dy;
    dx = -dx;
  }
  const double t = tick.timestamp;
  if (t - run.beforeScrollTimestamp > kScrollSilence || mouseDownUp > run.beforeScrollTimestamp)
    run.scrollDelta1 = run.scrollDelta2 = 0;
  bool latched = false;
  if (run.runningScrollWheel) {
    if (swipe || t - run.beforeScrollTimestamp > kScrollLatchPause) run.runningScrollWheel = false;
    else latched = true;
  }
  run.scrollDelta1 += dy;
  run.scrollDelta2 += dx;
  run.beforeScrollTimestamp = t;
  const double d1 = run.scrollDelta1, d2 = run.scrollDelta2, T = s.threshold;

  bool fires = false;
  double v = 0, e = 0;
  if (swipe) {
    fires = true;
    v = e = dx;
  } else if (s.horizontalMode == 1) {
    const bool horizontal =
        std::fabs(d1) < T || (std::fabs(d2) > std::fabs(d1) && std::fabs(d1) >= T && std::fabs(d2) >= T);
    if (horizontal) {
      if (std::fabs(d2) >= T) {
        fires = true;
        v = d2;
        e = dx;
      }
    } else {
      fires = true;
      v = d1;
      e = dy;
    }
  } else if (std::fabs(d1) >= T) {
    fires = true;
    v = d1;
    e = dy;
  }
  if (v == 0) fires = false;
  if (!fires) {
    scrollReversal(run.scrollDelta1, run.scrollDelta1Flag, dy);
    scrollReversal(run.scrollDelta2, run.scrollDelta2Flag, dx);
    return out;
  }
  out.stop = false;
  out.fires = true;
  out.latched = latched;
  out.swipe = swipe;
  out.v = v;
  out.e = e;
  return out;
}

}  // namespace mouse_operations
