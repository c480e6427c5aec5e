// The scroll-step rule: later momentum events dropped, the deltas by horizontal mode with flicks and
// inversion, distance added up to the threshold, a pause or a click starting anew, and two events
// against the added-up direction throwing it away.
#include <gtest/gtest.h>

#include "core/scrolling/scroll_steps.h"

namespace {

using namespace MyMethod;

TEST(ScrollSteps, DeltasFollowTheModeTheFlicksAndTheInversion) {
  struct Case {
    const char* what;
    ScrollStepSettings s;
    ScrollStepEvent e;
    std::optional<ScrollStepDeltas> out;
  } cases[] = {
      {"a later momentum event", {1, 1, false, false}, {-3, 0, true, false, true, 0}, std::nullopt},
      {"both axes", {1, 1, false, true}, {-3, 2, false, false, false, 0}, ScrollStepDeltas{-3, -2, false}},
      {"vertical only", {0, 1, true, false}, {-3, 2, false, false, false, 0}, ScrollStepDeltas{3, 0, false}},
      {"dominant sideways, a flick at momentum start",
       {2, 1, false, false},
       {1, 8, true, true, false, 0},
       ScrollStepDeltas{0, 0.01, true}},
      {"dominant sideways without momentum: nothing",
       {2, 1, false, false},
       {1, 8, true, false, false, 0},
       std::nullopt},
      {"dominant vertical", {2, 1, false, false}, {-5, 2, true, false, false, 0}, ScrollStepDeltas{-5, 0, false}},
  };
  for (const auto& c : cases) {
    const auto out = scrollStepDeltas(c.e, c.s);
    ASSERT_EQ(out.has_value(), c.out.has_value()) << c.what;
    if (!out) continue;
    EXPECT_EQ(out->dy, c.out->dy) << c.what;
    EXPECT_EQ(out->dx, c.out->dx) << c.what;
    EXPECT_EQ(out->flick, c.out->flick) << c.what;
  }
}

TEST(ScrollSteps, DistanceAddsUpToTheThresholdAndReversalsThrowItAway) {
  const ScrollStepSettings s{0, 30, false, false};
  ScrollStepState st;
  EXPECT_FALSE(scrollStepAccumulate(st, {-20, 0, false}, 1.0, s, 0));
  auto step = scrollStepAccumulate(st, {-15, 0, false}, 1.1, s, 0);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->value, -35);
  EXPECT_EQ(step->delta, -15);
  EXPECT_EQ(step->before, 0);
  EXPECT_EQ(st.delta1, 0);
  // Two events against the added-up direction discard it.
  EXPECT_FALSE(scrollStepAccumulate(st, {-20, 0, false}, 1.2, s, 0));
  EXPECT_FALSE(scrollStepAccumulate(st, {5, 0, false}, 1.3, s, 0));
  EXPECT_FALSE(scrollStepAccumulate(st, {5, 0, false}, 1.4, s, 0));
  EXPECT_EQ(st.delta1, 0);
  // A pause of more than 2 s, or a click since the last event, starts anew.
  EXPECT_FALSE(scrollStepAccumulate(st, {25, 0, false}, 1.5, s, 0));
  EXPECT_FALSE(scrollStepAccumulate(st, {25, 0, false}, 4.0, s, 0));
  EXPECT_FALSE(scrollStepAccumulate(st, {25, 0, false}, 4.1, s, 4.05));
  step = scrollStepAccumulate(st, {25, 0, false}, 4.2, s, 4.05);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->before, -35) << "the previous step's value, to tell a new direction";
}

}  // namespace
