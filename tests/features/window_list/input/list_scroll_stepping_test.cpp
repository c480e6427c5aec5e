// The scroll wheel's stepping through the open list: threshold, conversion, the end hold and its
// release, the sideways modes and flicks, forgiven reversals, section jumps and the guarded division.
#include <gtest/gtest.h>

#include "features/window_list/input/list_scroll_stepping.h"

namespace window_list {
namespace {

using Momentum = ListScrollEvent::Momentum;

ListScrollEvent wheel(double dy, double t, double dx = 0, Momentum m = Momentum::None) {
  ListScrollEvent e;
  e.deltaY = dy, e.deltaX = dx, e.timestamp = t, e.momentum = m;
  return e;
}

struct ScrollRun {
  ListScrollSettings settings{0, 1, false, 0, false, false};
  ListScrollState state;
  std::size_t count = 5, selection = 0;
  double buttons = -1;
  // Scrolls and applies a step; answers the selection afterwards.
  std::size_t scroll(const ListScrollEvent& e, bool sections = false,
                     const std::vector<std::optional<IndexPath>>* paths = nullptr) {
    const ListScrollOutcome out = listScrollWheel(state, e, settings, sections, count, selection, paths, buttons);
    if (out.select) selection = *out.select;
    return selection;
  }
};

TEST(ListScrollStepping, OneItemPerStepHoldingAtTheEndsAndWrappingAfterAPauseOrAClick) {
  ScrollRun r;
  r.selection = 2;
  // Down the list (negative deltas) to the last item; scrolling on within 0.25 s holds there.
  EXPECT_EQ(r.scroll(wheel(-1, 10.0)), 3u);
  EXPECT_EQ(r.scroll(wheel(-1, 10.1)), 4u);
  EXPECT_TRUE(r.state.endHold);
  EXPECT_EQ(r.scroll(wheel(-1, 10.2)), 4u);
  EXPECT_EQ(r.scroll(wheel(-1, 10.4)), 4u);
  // A pause of more than 0.25 s: the next step wraps to the first item.
  EXPECT_EQ(r.scroll(wheel(-1, 10.7)), 0u);
  // Back up from the first item holds it at once only after a step onto it; a click lets it wrap.
  EXPECT_EQ(r.scroll(wheel(1, 10.8)), 4u);
  EXPECT_EQ(r.scroll(wheel(1, 10.9)), 3u);
  EXPECT_EQ(r.scroll(wheel(1, 11.0)), 2u);
  EXPECT_EQ(r.scroll(wheel(1, 11.05)), 1u);
  EXPECT_EQ(r.scroll(wheel(1, 11.1)), 0u);
  EXPECT_EQ(r.scroll(wheel(1, 11.2)), 0u) << "held at the top";
  EXPECT_EQ(r.scroll(wheel(-1, 11.22)), 1u) << "turning round while held steps the other way";
  EXPECT_EQ(r.scroll(wheel(1, 11.24)), 0u);
  r.buttons = 11.25;
  EXPECT_EQ(r.scroll(wheel(1, 11.3)), 4u) << "a click since lets it wrap";
}

TEST(ListScrollStepping, DistanceAddsUpToTheThresholdAndIsForgottenAfterTwoSecondsOrAClick) {
  ScrollRun r;
  r.settings.threshold = 3;
  r.selection = 0;
  EXPECT_EQ(r.scroll(wheel(-1, 1.0)), 0u);
  EXPECT_EQ(r.scroll(wheel(-1, 1.1)), 0u);
  EXPECT_EQ(r.scroll(wheel(-1, 1.2)), 1u) << "three lines reach the threshold";
  EXPECT_EQ(r.scroll(wheel(-2, 1.3)), 1u);
  EXPECT_EQ(r.scroll(wheel(-2, 3.4)), 1u) << "over 2 s later the two lines before are forgotten";
  r.buttons = 3.5;
  EXPECT_EQ(r.scroll(wheel(-2, 3.6)), 1u) << "a click forgets them too";
  EXPECT_EQ(r.scroll(wheel(-1, 3.7)), 2u);
  // One reversed event is forgiven; two in a row forget the distance.
  EXPECT_EQ(r.scroll(wheel(-2.5, 3.8)), 2u);
  EXPECT_EQ(r.scroll(wheel(0.5, 3.85)), 2u);
  EXPECT_EQ(r.scroll(wheel(-1, 3.9)), 3u) << "-2.5 + 0.5 - 1 reaches the threshold";
  EXPECT_EQ(r.scroll(wheel(-2, 4.0)), 3u);
  EXPECT_EQ(r.scroll(wheel(0.5, 4.05)), 3u);
  EXPECT_EQ(r.scroll(wheel(0.5, 4.1)), 3u);
  EXPECT_EQ(r.scroll(wheel(-2, 4.15)), 3u) << "the second reversal in a row forgot the distance";
  EXPECT_EQ(r.scroll(wheel(-1, 4.2)), 4u);
}

TEST(ListScrollStepping, ConversionSetsItemsPerStepAndAValueOfZeroOrLessIsNoDivisor) {
  struct Case {
    bool conversion;
    double value, distance;
    std::size_t expected;
  };
  const Case cases[] = {
      {true, 10, 25, 3},   // the worked example: 25 over 10, rounded up
      {true, 10, 10, 1},   //
      {true, 4, 9, 3},     //
      {false, 10, 25, 1},  // off: one item a step
      {true, 0, 25, 1},    // a value of 0 or less takes no part in a division
      {true, -5, 25, 1},   //
  };
  for (const Case& c : cases) {
    ScrollRun r;
    r.count = 10;
    r.settings.conversion = c.conversion, r.settings.conversionValue = c.value, r.settings.threshold = 1;
    EXPECT_EQ(r.scroll(wheel(-c.distance, 1)), c.expected) << c.value << " " << c.distance;
  }
}

TEST(ListScrollStepping, SidewaysModesFlicksInversionAndMomentum) {
  struct Case {
    const char* what;
    std::int32_t mode;
    bool invert, horizontalInvert;
    ListScrollEvent event;
    std::size_t expected;  // from selection 2 of 5
  };
  const Case cases[] = {
      {"mode 0 ignores sideways", 0, false, false, wheel(0, 1, -3), 2},
      {"mode 1 steps sideways", 1, false, false, wheel(0, 1, -3), 3},
      {"mode 1 sideways inverted", 1, false, true, wheel(0, 1, -3), 1},
      {"invert both", 1, true, false, wheel(-3, 1), 1},
      {"mode 2 flick at momentum start", 2, false, false, wheel(0, 1, -8, Momentum::Began), 3},
      {"mode 2 small flick", 2, false, false, wheel(0, 1, -4, Momentum::Began), 2},
      {"mode 2 sideways drag", 2, false, false, wheel(0, 1, -8), 2},
      {"mode 2 vertical dominates", 2, false, false, wheel(-8, 1, 2), 3},
      {"inertia is ignored", 0, false, false, wheel(-8, 1, 0, Momentum::Other), 2},
      {"unknown mode", 7, false, false, wheel(0, 1, -3), 2},
  };
  for (const Case& c : cases) {
    ScrollRun r;
    r.selection = 2;
    r.settings.horizontalMode = c.mode, r.settings.invert = c.invert, r.settings.horizontalInvert = c.horizontalInvert;
    r.settings.threshold = 3;
    EXPECT_EQ(r.scroll(c.event), c.expected) << c.what;
  }
  // A sideways flick back up the list.
  ScrollRun r;
  r.settings.horizontalMode = 2, r.settings.threshold = 3;
  r.selection = 1;
  EXPECT_EQ(r.scroll(wheel(0, 1, 8, Momentum::Began)), 0u);
}

TEST(ListScrollStepping, RightButtonScrollJumpsFromSectionHeadToSectionHead) {
  // Sections: items 0-1 in section 0, 2-4 in section 1, 5-6 in section 2.
  const std::vector<std::optional<IndexPath>> paths = {IndexPath{0, 0}, IndexPath{1, 0}, IndexPath{0, 1},
                                                       IndexPath{1, 1}, IndexPath{2, 1}, IndexPath{0, 2},
                                                       IndexPath{1, 2}};
  ScrollRun r;
  r.count = 7;
  r.selection = 1;
  EXPECT_EQ(r.scroll(wheel(-1, 1.0), true, &paths), 2u);
  EXPECT_EQ(r.scroll(wheel(-1, 1.1), true, &paths), 5u);
  EXPECT_TRUE(r.state.endHold) << "the last section's head holds";
  EXPECT_EQ(r.scroll(wheel(-1, 1.2), true, &paths), 5u);
  EXPECT_EQ(r.scroll(wheel(-1, 1.6), true, &paths), 0u) << "after a pause it wraps";
  r.selection = 3;
  EXPECT_EQ(r.scroll(wheel(1, 2.0), true, &paths), 2u) << "back to its own section's head";
  EXPECT_EQ(r.scroll(wheel(1, 2.1), true, &paths), 0u);
  // Without sections the right-button scroll moves three items.
  ScrollRun plain;
  plain.count = 7;
  EXPECT_EQ(plain.scroll(wheel(-1, 1.0), true, nullptr), 3u);
}

TEST(ListScrollStepping, NothingHappensWithoutItemsOrWhileDisabledAndNoSelectionStartsAtTheTop) {
  ScrollRun r;
  r.count = 0;
  EXPECT_FALSE(listScrollWheel(r.state, wheel(-5, 1), r.settings, false, 0, 0, nullptr, -1).used);
  r.count = 4;
  r.state.disabled = true;
  EXPECT_FALSE(listScrollWheel(r.state, wheel(-5, 1), r.settings, false, 4, 1, nullptr, -1).used);
  r.state.disabled = false;
  r.selection = 4;  // none
  EXPECT_EQ(r.scroll(wheel(1, 1)), 0u);
  EXPECT_TRUE(r.state.endHold) << "a backward step onto the first item holds it";
}

}  // namespace
}  // namespace window_list
