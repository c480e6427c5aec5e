// The survey of neighbouring displays and the limits a moved window keeps from them, with numbers
// alone (screen coordinates for the survey, y up; accessibility coordinates for the limits).
#include <gtest/gtest.h>

#include "core/displays/display_neighbourhood.h"

using MyMethod::DisplayNeighbourhood;
using platform::Rect;

namespace {

const Rect kPrimary(0, 0, 1440, 900);

struct NeighbourCase {
  const char* name;
  std::vector<Rect> displays;
  bool separate;
  Rect window;
  DisplayNeighbourhood expected;
};

DisplayNeighbourhood flags(bool separate, bool bl, bool br, bool bb, bool al, bool ar, bool ab, bool other) {
  DisplayNeighbourhood n;
  n.separateSpaces = separate;
  n.displayBeyondLeft = bl, n.displayBeyondRight = br, n.displayBeyondBelow = bb;
  n.displayAdjacentLeft = al, n.displayAdjacentRight = ar, n.displayAdjacentBelow = ab;
  n.windowOnOtherDisplay = other;
  return n;
}

class Neighbourhood : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbourhood, Flags) {
  const NeighbourCase& c = GetParam();
  EXPECT_EQ(MyMethod::computeDisplayNeighbourhood(kPrimary, c.window, c.displays, c.separate), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DisplayNeighbourhood, Neighbourhood,
    ::testing::Values(
        // One display: nothing around it, and spaces count as separate whatever the setting says.
        NeighbourCase{"Alone", {kPrimary}, false, Rect(10, 10, 100, 100),
                      flags(true, false, false, false, false, false, false, false)},
        NeighbourCase{"RightSharedSpaces", {kPrimary, Rect(1440, 0, 1920, 1080)}, false, Rect(10, 10, 100, 100),
                      flags(false, false, true, false, false, true, false, false)},
        // With separate spaces only adjacency counts.
        NeighbourCase{"RightSeparateSpaces", {kPrimary, Rect(1440, 0, 1920, 1080)}, true, Rect(1400, 10, 100, 100),
                      flags(true, false, false, false, false, true, false, true)},
        // A display far to the right (a gap wider than the probe) is beyond, not adjacent.
        NeighbourCase{"FarRight", {kPrimary, Rect(3000, 0, 800, 600)}, false, Rect(10, 10, 100, 100),
                      flags(false, false, true, false, false, false, false, false)},
        // Below: adjacency below makes it "beyond below" even with separate spaces.
        NeighbourCase{"BelowSeparate", {kPrimary, Rect(0, -900, 1440, 900)}, true, Rect(10, 10, 100, 100),
                      flags(true, false, false, true, false, false, true, false)},
        // A taller display to the left reaches lower than the primary: beyond left and below.
        NeighbourCase{"TallerLeft", {kPrimary, Rect(-1080, -500, 1080, 1920)}, false, Rect(-20, 10, 100, 100),
                      flags(false, true, false, true, true, false, false, true)},
        // The display equal to S within a point is S itself.
        NeighbourCase{"NearCopyOfSIsSkipped", {kPrimary, Rect(0.5, 0.5, 1440.5, 899.5)}, false, Rect(10, 10, 100, 100),
                      flags(false, false, false, false, false, false, false, false)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct LimitCase {
  const char* name;
  Rect visible;
  bool beyondRight, below;
  MyMethod::FrameLimits expected;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, DockSideAndLimits) {
  const LimitCase& c = GetParam();
  DisplayNeighbourhood n;
  n.displayBeyondRight = c.beyondRight;
  n.displayBeyondBelow = c.below;
  EXPECT_EQ(MyMethod::computeFrameLimits(Rect(0, 0, 1440, 900), c.visible, n), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayNeighbourhood, Limits,
    ::testing::Values(
        LimitCase{"NoDock", Rect(0, 25, 1440, 875), false, false, {false, false, 1440, 900}},
        LimitCase{"DockBottom", Rect(0, 25, 1440, 805), false, false, {false, true, 1440, 829}},
        LimitCase{"DockRight", Rect(0, 25, 1370, 875), false, false, {true, false, 1369, 900}},
        // A display beyond wins over the Dock: 24 points kept.
        LimitCase{"DockRightAndDisplayBeyond", Rect(0, 25, 1370, 875), true, false, {true, false, 1346, 900}},
        LimitCase{"DockBottomAndDisplayBelow", Rect(0, 25, 1440, 805), false, true, {false, true, 1440, 806}},
        // A Dock at the left leaves both edges.
        LimitCase{"DockLeft", Rect(70, 25, 1370, 875), false, false, {false, false, 1440, 900}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
