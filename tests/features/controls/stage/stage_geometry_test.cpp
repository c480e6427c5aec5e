// The stage switch panel's numbers: the strip in place, the marker, badge and pointer places on
// both sides of a 1440 by 900 screen, and the selection's steps with and without key repeat.
#include <gtest/gtest.h>

#include "features/controls/stage/stage_geometry.h"

namespace {

using controls::stageSelectionStep;
using platform::Point;
using platform::Rect;

const Rect kStageScreen{0, 0, 1440, 900};

TEST(StageGeometryTest, StripInPlaceOnEitherSide) {
  struct Case {
    Rect entry;
    bool inPlace;
  };
  // clang-format off
  const Case cases[] = {
      {{20, 645, 120, 90}, true},      // strip out at the left
      {{32, 645, 120, 90}, true},      // 32 pt in still counts
      {{33, 645, 120, 90}, false},     // hidden: moved in from the edge
      {{1300, 645, 120, 90}, true},    // at the right: ends 20 pt from the edge
      {{1288, 645, 120, 90}, true},    // ends 32 pt from it
      {{1287, 645, 120, 90}, false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(controls::stageStripInPlace(c.entry, kStageScreen), c.inPlace) << c.entry.origin.x;
}

TEST(StageGeometryTest, MarkerBadgeAndPointerBesideTheEntry) {
  const Rect left{20, 645, 120, 90}, right{1300, 645, 120, 90};
  EXPECT_EQ(controls::stageMarkerOrigin(left, kStageScreen, false), (Point{0, 676}));
  EXPECT_EQ(controls::stageMarkerOrigin(right, kStageScreen, true), (Point{1432, 676}));
  EXPECT_EQ(controls::stagePointerOnEntry(left, false), (Point{21, 690}));
  EXPECT_EQ(controls::stagePointerOnEntry(right, true), (Point{1419, 690}));
  EXPECT_EQ(controls::stageRevealEdgeX(kStageScreen, false), 0);
  EXPECT_DOUBLE_EQ(controls::stageRevealEdgeX(kStageScreen, true), 1439.99);
  // Left: x 12, d = 8 * 90 / 120 = 6. Right: x 1404, d = |1420 - 1432| * 0.75 = 9.
  EXPECT_EQ(controls::stageBadgeOrigin(left, kStageScreen, false), (Point{12, 713}));
  EXPECT_EQ(controls::stageBadgeOrigin(right, kStageScreen, true), (Point{1404, 716}));
  // The slant lowers the badge 10 pt at most; an odd middle rounds up.
  EXPECT_EQ(controls::stageBadgeOrigin(Rect{60, 645, 120, 90}, kStageScreen, false), (Point{12, 717}));
  EXPECT_EQ(controls::stageEntryMiddleY(Rect{0, 10, 10, 25}), 23);
}

TEST(StageGeometryTest, SelectionStepsWrapExceptOnRepeat) {
  struct Case {
    std::size_t count, current;
    bool forward, repeat;
    std::size_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {3, 0, true, false, 1}, {3, 2, true, false, 0}, {3, 2, true, true, 2},
      {3, 1, false, false, 0}, {3, 0, false, false, 2}, {3, 0, false, true, 0},
      {3, 7, true, false, 0}, {3, 7, false, false, 0},  // beyond the list: the first
      {1, 0, true, false, 0}, {0, 0, true, false, 0},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(stageSelectionStep(c.count, c.current, c.forward, c.repeat), c.expected)
        << c.count << " " << c.current << " " << c.forward << " " << c.repeat;
}

}  // namespace
