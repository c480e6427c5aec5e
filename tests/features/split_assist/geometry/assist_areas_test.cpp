// The split assist's areas: the narrowest third, the free area beyond a placed window, the sides a
// last operation leaves and the margin rectangle, with the worked numbers of their rules.
#include <gtest/gtest.h>

#include "features/split_assist/geometry/assist_areas.h"
#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using split_assist::AssistGeometry;

// The primary's working area of the scenes: 1440 wide below the menu bar, padding 5.
const Rect kAreasMargin(0, 25, 1440, 804);

AssistGeometry areasGeometry(bool thirds = true) {
  AssistGeometry g;
  g.margin = kAreasMargin;
  g.padding = 5;
  g.settings.thirds = thirds;
  WindowOperation::OperationGeometrySettings engine;
  engine.padding = 5;
  g.engine = [engine](std::uint64_t n) {
    return WindowOperation::resizeRepositionWindowRect(n, kAreasMargin, engine).value_or(Rect());
  };
  return g;
}

TEST(AssistAreasTest, TheNarrowestThirdTakesTheSplitsRoundingAndStaysWithin480) {
  const double third = static_cast<float>(33.33);
  EXPECT_EQ(split_assist::assistThirdMinWidth(15, Rect(0, 0, 1440, 900), 5, third, third), 280);
  EXPECT_EQ(split_assist::assistThirdMinWidth(17, Rect(0, 0, 1440, 900), 5, third, third), 280);
  EXPECT_EQ(split_assist::assistThirdMinWidth(16, Rect(0, 0, 1440, 900), 5, third, third), 280);
  // A wide display: a fifth of 3000 is 600, capped.
  EXPECT_EQ(split_assist::assistThirdMinWidth(15, Rect(0, 0, 3000, 900), 0, third, third), 480);
  // Narrow outer shares are not capped: a 10 % left column of 1000 is 100.
  EXPECT_EQ(split_assist::assistThirdMinWidth(15, Rect(0, 0, 1000, 900), 0, 10, 45), 100);
}

TEST(AssistAreasTest, TheLowestRowIsTheTwentyPercentShareOfTheSplit) {
  const struct {
    double height, padding;
    double above, below;  // minH(2), minH(8)
  } rows[] = {{1000, 0, 200, 200}, {1001, 0, 200, 200}, {1003, 0, 201, 201}, {2000, 0, 300, 300}, {804, 5, 153, 153}};
  for (const auto& row : rows) {
    AssistGeometry g;
    g.margin = Rect(0, 0, 1440, row.height);
    g.padding = row.padding;
    EXPECT_EQ(g.minH(2), row.above) << row.height;
    EXPECT_EQ(g.minH(8), row.below) << row.height;
  }
}

TEST(AssistAreasTest, AWindowInTheLeftHalfLeavesOneFreeAreaToItsRight) {
  const AssistGeometry g = areasGeometry();
  const Rect half = g.engineRect(4);
  ASSERT_EQ(half, Rect(0, 25, 715, 804));
  const auto right = split_assist::assistEdgeDict(4, half, Rect(), Rect(), g);
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->dict.edge, 1);
  EXPECT_EQ(right->dict.rect, half);
  // Beside a half of 1440 the rest cannot hold two third columns.
  EXPECT_EQ(right->dict.third1, 0);
  EXPECT_EQ(right->dict.third2, 0);
  EXPECT_FALSE(right->dict.altWidth);
  EXPECT_DOUBLE_EQ(right->size, (1440 - 715 - 10 + 1) / 1440.0 + 0.001);
  for (std::uint64_t side : {6, 2, 8, 16, 3, 5, 300}) EXPECT_FALSE(split_assist::assistEdgeDict(side, half, {}, {}, g));
  // The move and proportional families give the record of their base number.
  EXPECT_EQ(split_assist::assistEdgeDict(104, half, {}, {}, g)->dict, right->dict);
  EXPECT_EQ(split_assist::assistEdgeDict(204, half, {}, {}, g)->dict, right->dict);
}

TEST(AssistAreasTest, TheFreeLengthMustReachTheNarrowestThird) {
  const AssistGeometry g = areasGeometry();
  // 1440 - 10 - 280: exactly the minimum beside the window.
  EXPECT_TRUE(split_assist::assistEdgeDict(4, Rect(0, 25, 1150, 804), {}, {}, g));
  EXPECT_FALSE(split_assist::assistEdgeDict(4, Rect(0, 25, 1151, 804), {}, {}, g));
  // Rows: the lowest free row below, 20 % of 804 + 10 with the split's rounding, less 10.
  const double row = g.minH(8);
  EXPECT_EQ(row, 153);
  EXPECT_TRUE(split_assist::assistEdgeDict(2, Rect(0, 25, 1440, 804 - row - 10), {}, {}, g));
  EXPECT_FALSE(split_assist::assistEdgeDict(2, Rect(0, 25, 1440, 804 - row - 9), {}, {}, g));
}

TEST(AssistAreasTest, TheRecordIsClippedAwayFromTheAreaAndCarriesTheThirdsFlags) {
  // Partly off the left and the bottom of M: clipped on those sides, not on the free one.
  const auto clipped = split_assist::assistEdgeDict(4, Rect(-20, 25, 500, 900), {}, {}, areasGeometry());
  ASSERT_TRUE(clipped.has_value());
  EXPECT_EQ(clipped->dict.rect, Rect(0, 25, 480, 804));
  // A left third leaves room for two thirds and stands on the thirds grid.
  const AssistGeometry g = areasGeometry();
  const auto third = split_assist::assistEdgeDict(15, g.engineRect(15), {}, {}, g);
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->dict.third1, 3);
  EXPECT_EQ(third->dict.third2, 3);
  EXPECT_EQ(split_assist::assistEdgeDict(15, g.engineRect(15), {}, {}, areasGeometry(false))->dict.third1, 0);
  // Rows take the thirds switch as it is.
  EXPECT_EQ(split_assist::assistEdgeDict(2, g.engineRect(2), {}, {}, g)->dict.third1, 1);
}

TEST(AssistAreasTest, AWindowLeftInsideItsStandardFrameIsMeasuredFromTheSplitLine) {
  const AssistGeometry g = areasGeometry();
  const Rect standard = g.engineRect(4);  // (0, 25, 715, 804)
  const Rect after(5, 25, 705, 804);      // the same centre, 5 inside on each side
  const auto area = split_assist::assistEdgeDict(4, after, after, standard, g);
  ASSERT_TRUE(area.has_value());
  EXPECT_TRUE(area->dict.altWidth);
  EXPECT_FALSE(area->dict.altHeight);
  EXPECT_DOUBLE_EQ(area->size, (1440 - 715 - 10 + 1) / 1440.0 + 0.001);
  // Moved off the standard frame's centre: measured from the window.
  const Rect moved(40, 25, 705, 804);
  EXPECT_FALSE(split_assist::assistEdgeDict(4, moved, moved, standard, g)->dict.altWidth);
}

TEST(AssistAreasTest, ALastOperationLeavesTheSidesOfItsPlace) {
  using split_assist::AssistSideNumbers;
  const struct {
    std::int64_t type;
    AssistSideNumbers sides;
  } rows[] = {
      {0, {2, 4, 6, 8}},       {1, {2, 4, 6, 8}},       {4, {2, 4, 6, 8}},       {5, {2, 4, 6, 8}},
      {16, {2, 18, 19, 8}},    {101, {102, 104, 6, 8}}, {270, {2, 4, 219, 208}}, {62, {2, 18, 19, 8}},
      {109, {2, 4, 106, 108}}, {300, {2, 4, 6, 8}},     {20, {2, 4, 6, 8}},      {64, {2, 15, 6, 8}},
  };
  for (const auto& row : rows) EXPECT_EQ(split_assist::assistSideNumbersForType(row.type), row.sides) << row.type;
}

TEST(AssistAreasTest, TheMarginRectangleTrimsTheDocksSideOrInsetsAndLeavesTheStrip) {
  split_assist::AssistMarginInput dockLeft;
  dockLeft.screenRect = Rect(0, 0, 1440, 900);
  dockLeft.visibleScreenRect = Rect(60, 25, 1380, 875);
  const split_assist::AssistMargin a = split_assist::assistMarginRect(dockLeft);
  EXPECT_EQ(a.rect, Rect(61, 25, 1379, 875));
  EXPECT_EQ(a.marginDelta, (platform::Point{-0.5, 0}));

  split_assist::AssistMarginInput strip;
  strip.screenRect = Rect(0, 0, 1440, 900);
  strip.visibleScreenRect = Rect(0, 25, 1440, 875);
  strip.marginOn = true;
  strip.margin = 10;
  strip.stageManagerMargin = 80;
  strip.stageManagerFixCenter = true;
  const split_assist::AssistMargin b = split_assist::assistMarginRect(strip);
  EXPECT_EQ(b.rect, Rect(80, 35, 1350, 855));
  EXPECT_EQ(b.stageManagerMarginDelta, -35);
}

TEST(AssistAreasTest, APlacedOperationAsksTheAreasThatHoldIt) {
  using V = std::vector<std::uint64_t>;
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(4), V{4});
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(1), (V{4, 2}));
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(101), (V{104, 102}));
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(201), (V{204, 202}));
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(70), (V{8, 19}));
  EXPECT_EQ(split_assist::assistNumbersForPlacedOperation(35), V{});
  // Beside a preset frame in the top-left corner: the room right and below, the side area first
  // when the shares are equal.
  AssistGeometry g = areasGeometry();
  g.margin = Rect(0, 0, 1000, 1000);
  g.padding = 0;
  const auto beside = split_assist::assistNumbersBesideRect(Rect(0, 0, 500, 500), Rect(0, 0, 500, 500), g);
  ASSERT_EQ(beside.size(), 2u);
  EXPECT_EQ(beside[0].number, 4u);
  EXPECT_EQ(beside[1].number, 2u);
}

}  // namespace
