// The open list's pinch and rotation: a burst adds up and takes one step past 0.2, the rest of the
// burst is ignored until the reset of its last event's generation, and a stale reset is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "features/window_list/input/list_trackpad_gestures.h"

namespace window_list {
namespace {

TEST(ListTrackpadGestures, APinchBurstTakesOneStepByDirectionAndWhatShows) {
  using S = ListTrackpadStep;
  struct Case {
    const char* name;
    ListPinchFacts facts;
    std::vector<double> burst;
    std::vector<S> steps;
  } cases[] = {
      {"out opens the preview once",
       {true, true, false},
       {0.15, 0.1, 0.3, 0.3},
       {S::None, S::ExpandPreview, S::None, S::None}},
      {"in takes a shown preview back", {true, true, true}, {-0.25}, {S::CollapsePreview}},
      {"out with the preview shown does nothing", {true, true, true}, {0.25}, {S::None}},
      {"in without a preview does nothing", {true, true, false}, {-0.25}, {S::None}},
      {"the setting off", {false, true, false}, {0.5}, {S::None}},
      {"the expand button disabled", {true, false, false}, {0.5}, {S::None}},
      {"exactly 0.2 is not past it", {true, true, false}, {0.2}, {S::None}},
  };
  for (const Case& c : cases) {
    ListTrackpadState st;
    std::vector<S> steps;
    for (double m : c.burst) steps.push_back(listPinch(st, m, c.facts).step);
    EXPECT_EQ(steps, c.steps) << c.name;
  }
}

TEST(ListTrackpadGestures, TheResetOfTheLastEventAllowsTheNextStepAndStaleOnesAreDropped) {
  ListTrackpadState st;
  const ListPinchFacts closed{true, true, false};
  const ListTrackpadOutcome first = listPinch(st, 0.1, closed);
  ASSERT_TRUE(first.accepted);
  const ListTrackpadOutcome second = listPinch(st, 0.15, closed);
  EXPECT_EQ(second.step, ListTrackpadStep::ExpandPreview);
  // The first event's reset comes while the second's is pending: dropped, the burst stays spent.
  listTrackpadReset(st, true, first.generation);
  EXPECT_FALSE(listPinch(st, 0.5, closed).accepted);
  listTrackpadReset(st, true, second.generation);
  EXPECT_EQ(listPinch(st, 0.25, closed).step, ListTrackpadStep::ExpandPreview);

  // Rotation: anticlockwise moves a space left; a partial sum is forgotten by its reset; an
  // opening drops the resets scheduled before it.
  ListTrackpadState r;
  const ListTrackpadOutcome part = listRotate(r, -0.15, true);
  listTrackpadReset(r, false, part.generation);
  EXPECT_EQ(listRotate(r, -0.15, true).step, ListTrackpadStep::None) << "the partial sum was forgotten";
  EXPECT_EQ(listRotate(r, -0.1, true).step, ListTrackpadStep::MoveRightSpace);
  const std::uint64_t before = r.rotateGeneration;
  r.opened();
  EXPECT_EQ(listRotate(r, 0.3, true).step, ListTrackpadStep::MoveLeftSpace);
  listTrackpadReset(r, false, before);
  EXPECT_FALSE(listRotate(r, 0.3, true).accepted) << "a reset from before the opening is dropped";
  EXPECT_FALSE(listRotate(r, 0.3, false).accepted);
}

}  // namespace
}  // namespace window_list
