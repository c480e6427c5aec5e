// The circular-gesture hint's mark table and its panel origin.
#include <gtest/gtest.h>

#include "core/model/gesture_tooltip.h"

namespace {

using core::CircularMouseGestureMark;

TEST(CircularMouseGestureMark, TurnAndDirectionPickTheMark) {
  struct Case {
    std::int32_t turn, direction;
    CircularMouseGestureMark mark;
  } cases[] = {
      {1, 3, {2, 6}},  {1, 6, {3, 7}},  {-1, 2, {4, 8}}, {-1, 5, {5, 9}}, {2, 2, {6, 0}}, {2, 5, {7, 0}},
      {-2, 3, {8, 0}}, {-2, 6, {9, 0}}, {1, 2, {0, 0}},  {2, 3, {0, 0}},  {0, 3, {0, 0}}, {3, 3, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::circularMouseGestureMark(c.turn, c.direction), c.mark) << c.turn << ", " << c.direction;
}

TEST(CircularMouseGestureMark, OriginIsTheRoundedCentreLessHalfThePanel) {
  EXPECT_EQ(core::circularMouseGestureTooltipOrigin({100, 200}), (platform::Point{79, 179}));
  EXPECT_EQ(core::circularMouseGestureTooltipOrigin({100.5, 200.4}), (platform::Point{80, 179}));
  EXPECT_EQ(core::circularMouseGestureTooltipOrigin({-0.5, 10}), (platform::Point{-22, -11}));
}

}  // namespace
