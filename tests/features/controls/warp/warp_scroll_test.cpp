// The warp control's scroll-wheel display jumps under the trackpad's default settings (threshold
// 30, inverted): the sum must reach the threshold, the same way again waits for the 0.1 s timer
// while a reversed scroll jumps back at once, one reversed event is forgiven and a second clears
// the sum, a pause or a click starts afresh, and a sideways flick in mode 2 jumps at once.
#include "features/controls/warp/warp_scroll.h"

#include <gtest/gtest.h>

namespace {

using controls::WarpScrollEvent;
using controls::WarpScrollOutcome;

const controls::WarpScrollSettings kPrecise{1, 30.0, true, false};

WarpScrollEvent warpScrollAt(double timestamp, double dy, double dx = 0) {
  WarpScrollEvent e;
  e.deltaY = dy;
  e.deltaX = dx;
  e.timestamp = timestamp;
  return e;
}

TEST(WarpScroll, ThresholdHoldAndReverse) {
  controls::WarpScrollState s;
  const WarpScrollOutcome none{}, next{true, true}, previous{false, true};
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(10.0, 20), 0), none);
  // Inverted: scrolling up (+) sums to -40, below -30: the next display.
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(10.1, 20), 0), next);
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(10.12, 40), 0), none) << "held for 0.1 s";
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(10.14, -40), 0), previous) << "reversed: at once";
  controls::warpScrollTimerEnded(s);
  EXPECT_FALSE(s.running);
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(10.3, -40), 0), previous);
}

TEST(WarpScroll, AReversedEventIsForgivenOnceAndAPauseStartsAfresh) {
  controls::WarpScrollState s;
  controls::warpScrollStep(s, kPrecise, warpScrollAt(1.0, 20), 0);
  controls::warpScrollStep(s, kPrecise, warpScrollAt(1.1, -5), 0);
  EXPECT_EQ(s.sum1, -15) << "forgiven: the sum stays";
  controls::warpScrollStep(s, kPrecise, warpScrollAt(1.2, -5), 0);
  EXPECT_EQ(s.sum1, 0) << "a second one clears it";
  controls::warpScrollStep(s, kPrecise, warpScrollAt(1.3, 20), 0);
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(3.5, 20), 0), WarpScrollOutcome{}) << "after 2 s";
  EXPECT_EQ(s.sum1, -20);
  EXPECT_EQ(controls::warpScrollStep(s, kPrecise, warpScrollAt(3.6, 20), 3.55), WarpScrollOutcome{}) << "after a click";
}

TEST(WarpScroll, ASidewaysFlickJumpsAtOnceInModeTwo) {
  controls::WarpScrollState s;
  const controls::WarpScrollSettings flick{2, 30.0, false, false};
  WarpScrollEvent e = warpScrollAt(1.0, 1, -8);
  e.momentumNone = false;
  e.momentumBegan = true;
  EXPECT_EQ(controls::warpScrollStep(s, flick, e, 0), (WarpScrollOutcome{true, true}));
  // A slow sideways scroll does nothing; a momentum already under way is not looked at.
  EXPECT_EQ(controls::warpScrollStep(s, flick, warpScrollAt(5.0, 0, -3), 0), WarpScrollOutcome{});
  WarpScrollEvent changed = warpScrollAt(6.0, 50);
  changed.momentumNone = false;
  EXPECT_EQ(controls::warpScrollStep(s, flick, changed, 0), WarpScrollOutcome{});
}

}  // namespace
