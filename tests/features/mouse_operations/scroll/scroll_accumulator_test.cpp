// The scroll entry's arithmetic: runs of ticks against the wheel's and the trackpad's defaults.
#include <gtest/gtest.h>

#include <vector>

#include "features/mouse_operations/scroll/scroll_accumulator.h"

namespace mouse_operations {
namespace {

const ScrollSettings kWheel{1, 0.1, 0, false, false};
const ScrollSettings kTrackpad{1, 30.0, 0, true, false};

struct Tick {
  double t, dy, dx;
  bool momentumBegan;
};

// The ticks in turn; the last one's step.
ScrollStep runTicks(ScrollRun& run, const ScrollSettings& s, const std::vector<Tick>& ticks, double click = 0) {
  ScrollStep last;
  for (const Tick& k : ticks) last = accumulateScroll(run, ScrollTick{k.t, k.dy, k.dx, k.momentumBegan}, s, click);
  return last;
}

TEST(ScrollAccumulator, ARunFiresOnceItsSumPassesTheThreshold) {
  struct Case {
    const char* what;
    ScrollSettings s;
    std::vector<Tick> ticks;
    bool fires;
    double e;
  };
  const Case cases[] = {
      {"one wheel notch up", kWheel, {{10, 1, 0, false}}, true, 1},
      {"one wheel notch down", kWheel, {{10, -1, 0, false}}, true, -1},
      {"a trackpad at 29", kTrackpad, {{10, 14, 0, false}, {10.01, 15, 0, false}}, false, 0},
      // Reaching 30 fires, inverted against the event's own delta.
      {"a trackpad at 30", kTrackpad, {{10, 14, 0, false}, {10.01, 16, 0, false}}, true, -16},
      {"horizontal only, mode 1", kWheel, {{10, 0, 1, false}}, true, 1},
      {"a flick without momentum, mode 2", ScrollSettings{2, 0.1, 0, false, false}, {{10, 0, 8, false}}, false, 0},
      {"a flick as momentum begins, mode 2", ScrollSettings{2, 0.1, 0, false, false}, {{10, 0, 8, true}}, true, 0.01},
      {"no movement", kWheel, {{10, 0, 0, false}}, false, 0},
  };
  for (const Case& c : cases) {
    ScrollRun run;
    const ScrollStep step = runTicks(run, c.s, c.ticks);
    EXPECT_EQ(step.fires, c.fires) << c.what;
    if (c.fires) {
      EXPECT_DOUBLE_EQ(step.e, c.e) << c.what;
    }
  }
}

TEST(ScrollAccumulator, OneReversedTickIsToleratedTwoRestartTheAxis) {
  ScrollRun run;
  runTicks(run, kTrackpad, {{10, 20, 0, false}, {10.01, -2, 0, false}});
  EXPECT_DOUBLE_EQ(run.scrollDelta1, -18);  // inverted: 20 counts -20, the reversed tick +2
  EXPECT_TRUE(run.scrollDelta1Flag);
  runTicks(run, kTrackpad, {{10.02, -2, 0, false}});
  EXPECT_DOUBLE_EQ(run.scrollDelta1, 0) << "two reversed ticks in a row start the axis again";
  EXPECT_FALSE(run.scrollDelta1Flag);
}

TEST(ScrollAccumulator, SilenceOrAClickStartsTheSumAgainAndTheLatchLastsWhileTicksFollow) {
  ScrollRun run;
  runTicks(run, kTrackpad, {{10, 20, 0, false}});
  EXPECT_FALSE(runTicks(run, kTrackpad, {{12.5, 20, 0, false}}).fires) << "after 2 s the run starts again";
  EXPECT_TRUE(runTicks(run, kTrackpad, {{12.6, 20, 0, false}}).fires);
  ScrollRun clicked;
  runTicks(clicked, kTrackpad, {{10, 20, 0, false}});
  EXPECT_FALSE(runTicks(clicked, kTrackpad, {{10.1, 20, 0, false}}, 10.05).fires) << "a click between";

  ScrollRun latched;
  latched.runningScrollWheel = true;
  latched.beforeScrollTimestamp = 10;
  EXPECT_TRUE(runTicks(latched, kWheel, {{10.1, 1, 0, false}}).latched);
  EXPECT_FALSE(runTicks(latched, kWheel, {{10.5, 1, 0, false}}).latched) << "released after 0.25 s of silence";
  EXPECT_FALSE(latched.runningScrollWheel);
}

}  // namespace
}  // namespace mouse_operations
