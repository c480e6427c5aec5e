// Which space a scroll on the switch-space corner goes to: steps along the display's spaces, a
// fresh scroll wrapping at the ends (not the same scroll's next step, not with wrapping off), steps
// from the remembered position while a switch is under way, jumps clamped to the ends, and nothing
// with one space.
#include <gtest/gtest.h>

#include "features/hot_corners/spaces/space_stepping.h"

namespace {

using MyMethod::ManagedSpaceRecord;
using namespace hot_corners;

// n desktops of one display set, ids 11, 12, ...; `current` (0-based) is the current one.
std::vector<ManagedSpaceRecord> desktops(int n, int current, std::string set = "display-1") {
  std::vector<ManagedSpaceRecord> out;
  for (int i = 0; i < n; ++i) {
    ManagedSpaceRecord r;
    r.id64 = 11 + i;
    r.spaceIndex = i + 1;
    r.currentSpace = i == current;
    r.displayIdentifier = set;
    r.displayID = 1;
    out.push_back(r);
  }
  return out;
}

std::vector<std::int64_t> ids(const SpaceStepPlan& p) {
  std::vector<std::int64_t> out;
  for (const auto& r : p.offers) out.push_back(r.id64);
  return out;
}

TEST(SpaceStepping, StepsWrapsAndStopsAsTheScrollGoes) {
  struct Case {
    const char* what;
    int count, current;
    bool settled, cycle, right;
    SpaceStepState state;
    std::vector<std::int64_t> offers;
    bool forget;
    std::optional<std::int64_t> index, before;
  } cases[] = {
      {"first of four, fresh left scroll wraps to desktop 4 and back",
       4,
       0,
       true,
       true,
       false,
       {},
       {14, 13, 12},
       true,
       {},
       {}},
      {"the same scroll's next step left stops at the first", 4, 0, true, true, false, {-1, -1, -1}, {}, true, {}, {}},
      {"wrapping off: nothing beyond the last", 4, 3, true, false, true, {}, {}, true, {}, {}},
      {"a fresh right scroll at the last wraps to the first",
       4,
       3,
       true,
       true,
       true,
       {-1, -1, 0},
       {11, 12, 13},
       true,
       {},
       {}},
      {"a plain step right remembers where it came from", 4, 1, true, true, true, {}, {13}, false, 2, 1},
      {"under way: on from position 1 of 5 to 2", 5, 0, false, true, true, {1, 0, 1}, {13}, false, 2, {}},
      {"under way at position 4 of 5: nothing", 5, 0, false, true, true, {4, 3, 1}, {}, false, {}, {}},
      {"one space: nothing", 1, 0, true, true, true, {}, {}, false, {}, {}},
  };
  for (const auto& c : cases) {
    SpaceStepFacts f;
    f.records = desktops(c.count, c.current);
    f.separate = true;
    f.settled = c.settled;
    f.pointerDisplayID = 1;
    f.cycle = c.cycle;
    const SpaceStepPlan plan = planSpaceStep(c.state, f, c.right, false);
    EXPECT_EQ(ids(plan), c.offers) << c.what;
    EXPECT_EQ(plan.forget, c.forget) << c.what;
    EXPECT_EQ(plan.indexIfMoved, c.index) << c.what;
    EXPECT_EQ(plan.beforeIfMoved, c.before) << c.what;
  }
}

TEST(SpaceStepping, JumpsGoSeveralSpacesClampedToTheEnds) {
  struct Case {
    std::int64_t jump;
    bool right;
    std::int64_t target;
  } cases[] = {{0, true, 14}, {0, false, 11}, {1, true, 15}, {4, true, 16}, {4, false, 11}, {3, true, 16}};
  for (const auto& c : cases) {
    SpaceStepFacts f;
    f.records = desktops(6, 1);
    f.separate = true;
    f.pointerDisplayID = 1;
    f.jumpNumber = c.jump;
    EXPECT_EQ(ids(planSpaceStep({}, f, c.right, true)), std::vector<std::int64_t>{c.target})
        << c.jump << (c.right ? " right" : " left");
  }
  // Not settled: a jump does nothing.
  SpaceStepFacts f;
  f.records = desktops(6, 1);
  f.separate = true;
  f.pointerDisplayID = 1;
  f.settled = false;
  EXPECT_TRUE(planSpaceStep({}, f, true, true).offers.empty());
}

TEST(SpaceStepping, SharedSpacesTakeTheFirstCurrentIdAndEveryRecord) {
  SpaceStepFacts f;
  f.records = desktops(2, 0, "Main");
  auto more = desktops(2, 0, "Main");
  for (auto& r : more) r.id64 += 10, r.currentSpace = false;
  f.records.insert(f.records.end(), more.begin(), more.end());
  f.separate = false;
  f.currentIds = {12};
  EXPECT_EQ(ids(planSpaceStep({}, f, true, false)), std::vector<std::int64_t>{21});
  // A display with its own spaces but no current one under the pointer: nothing.
  f.separate = true;
  f.pointerDisplayID = 7;
  EXPECT_TRUE(planSpaceStep({}, f, true, false).offers.empty());
}

}  // namespace
