// The warp control's numbers on a 1920 x 1080 display: the jump targets of every kind of
// direction (clamped inside the display), the free angle's edges and corners, the sectors of the
// warp types at their borders, the keys for each type, and the display jumps among three displays.
#include "features/controls/warp/warp_geometry.h"

#include "features/controls/warp/warp_effect_panel.h"

#include <gtest/gtest.h>

namespace {

using controls::WarpKeyAction;
using platform::Point;
using platform::Rect;

const Rect kScreen{0, 0, 1920, 1080};

TEST(WarpJumpTarget, DirectionsLandAFractionOfTheDisplayAway) {
  const Point c = controls::warpCentreOf(kScreen);
  ASSERT_EQ(c, (Point{960, 540}));
  struct Case {
    int direction;
    double degrees, distance;
    Point expected;
  };
  // clang-format off
  const Case cases[] = {
      {3, 0, 0.35, {1632, 162}}, {7, 0, 0.35, {288, 918}}, {13, 0, 0.35, {1296, 162}}, {21, 0, 0.35, {288, 351}},
      {2, 0, 0.35, {960, 162}},  {29, 0, 0.35, {1632, 729}}, {5, 0, 0.35, {960, 540}}, {42, 0, 0.35, {960, 540}},
      // Beyond the display: one point inside its right edge.
      {6, 0, 0.6, {1919, 540}},
      // The free angle: on the top edge, within 2 degrees of the corner, level, on the bottom edge.
      {10, 45, 0.35, {1338, 162}}, {10, 30, 0.35, {1632, 162}}, {10, 1, 0.35, {1632, 540}},
      {10, 274, 0.35, {986, 918}},  {10, 180, 0.35, {288, 540}}, {10, 200, 0.35, {288, 785}},
  };
  // clang-format on
  for (const Case& k : cases)
    EXPECT_EQ(controls::warpJumpTarget(k.direction, k.degrees * 3.141592653589793 / 180, kScreen, c, k.distance),
              k.expected)
        << k.direction << " at " << k.degrees;
}

TEST(WarpPointerDirection, SectorsOfEachTypeAndTheInnerCircle) {
  struct Case {
    int type;
    double degrees;
    int expected;
  };
  const Case cases[] = {{1, 45, 2},    {1, 135, 4}, {1, 315, 6}, {1, 44.9, 6}, {2, 0, 3},    {2, 270, 9},
                        {3, 30, 13},   {3, 150, 4}, {3, 330, 6}, {4, 0, 23},   {4, 300, 29}, {5, 22.5, 3},
                        {5, 337.5, 6}, {5, 100, 2}, {5, 250, 8}, {7, 10, 0}};
  for (const Case& k : cases) EXPECT_EQ(controls::warpSectorDirection(k.type, k.degrees), k.expected) << k.type;
  // Within the inner radius the centre; up is smaller y.
  const Point c{960, 540};
  EXPECT_EQ(controls::warpPointerDirection(5, c, {965, 545}, 10), (controls::WarpPointerDirection{5, 0}));
  EXPECT_EQ(controls::warpPointerDirection(5, c, {960, 500}, 10).direction, 2);
  EXPECT_EQ(controls::warpPointerDirection(1, c, {900, 540}, 10).direction, 4);
  EXPECT_EQ(controls::warpPointerDirection(9, c, {900, 540}, 10).direction, 0);
  const auto free = controls::warpPointerDirection(6, c, {960, 600}, 10);
  EXPECT_EQ(free.direction, 10);
  EXPECT_NEAR(free.angle, 3 * 3.141592653589793 / 2, 1e-5);
}

TEST(WarpKeys, LettersFollowTheTypeDigitsPickDisplays) {
  using K = WarpKeyAction;
  struct Case {
    std::uint16_t key;
    int type;
    WarpKeyAction expected;
  };
  // clang-format off
  const Case cases[] = {
      {12, 5, {K::Jump, 1}}, {12, 3, {K::Jump, 11}}, {12, 4, {K::Jump, 21}}, {12, 1, {}},
      {13, 2, {}},           {13, 4, {K::Jump, 2}},  {0, 4, {}},             {2, 3, {K::Jump, 6}},
      {1, 9, {K::Jump, 5}},  {126, 2, {K::Jump, 5}}, {8, 3, {K::Jump, 19}},
      {3, 5, {K::NextDisplay, 0}}, {124, 5, {K::NextDisplay, 0}}, {15, 5, {K::PreviousDisplay, 0}},
      {19, 5, {K::DisplayNumber, 2}}, {92, 5, {K::DisplayNumber, 9}},
      {53, 5, {K::Close, 0}}, {125, 5, {K::Close, 0}}, {76, 5, {K::Close, 0}}, {49, 5, {}},
  };
  // clang-format on
  for (const Case& k : cases) EXPECT_EQ(controls::warpKeyAction(k.key, k.type), k.expected) << k.key << " " << k.type;
}

TEST(WarpDisplayJump, NextPreviousAndNumberedWithWrapping) {
  const std::vector<Rect> abc = {Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080), Rect(3360, 0, 1280, 800)};
  EXPECT_EQ(controls::warpDisplayJumpTarget(true, 0, abc, abc[2]), 0u);
  EXPECT_EQ(controls::warpDisplayJumpTarget(false, 0, abc, abc[2]), 1u);
  EXPECT_EQ(controls::warpDisplayJumpTarget(false, 2, abc, abc[2]), 1u);
  EXPECT_EQ(controls::warpDisplayJumpTarget(false, 3, abc, abc[2]), std::nullopt) << "already there";
  EXPECT_EQ(controls::warpDisplayJumpTarget(false, 4, abc, abc[2]), std::nullopt) << "no fourth display";
  EXPECT_EQ(controls::warpDisplayJumpTarget(false, 0, abc, Rect(9, 9, 9, 9)), 2u) << "unknown: the last";
  EXPECT_EQ(controls::warpDisplayJumpTarget(true, 0, {}, abc[0]), std::nullopt);
}

TEST(WarpDisplayBadges, DotsRingAndPlacesOnTheDisplay) {
  EXPECT_EQ(controls::warpBadgeWidth(3), 60);
  EXPECT_EQ(controls::warpBadgeWidth(0), 12);
  EXPECT_EQ(controls::warpBadgeDotRect(0).origin.x, 10);
  EXPECT_EQ(controls::warpBadgeDotRect(2), (Rect{42, 6, 8, 8}));
  EXPECT_EQ(controls::warpBadgeRingRect(2), (Rect{40, 4, 12, 12}));
  EXPECT_EQ(controls::warpBadgeRingRect(5), (Rect{88, 4, 12, 12})) << "not clamped to the row";
  // A 1920 x 1080 display right of the primary, a label of 341 x 343: floor and ceil of the centre.
  const Rect screen{1440, 0, 1920, 1080};
  const Rect number = controls::warpNumberPanelRect(screen, {341, 343});
  EXPECT_EQ(number, (Rect{2229, 369, 341, 343}));
  EXPECT_EQ(controls::warpBadgePanelRect(screen, number, 2), (Rect{2378, 369, 44, 20}));
}

TEST(WarpRipple, GrowsFromTheMarkerAndFadesOut) {
  EXPECT_EQ(controls::warpRippleAt(0), (controls::WarpRippleRing{16, 24, 1}));
  EXPECT_EQ(controls::warpRippleAt(1), (controls::WarpRippleRing{96, 104, 0}));
  EXPECT_EQ(controls::warpRippleAt(0.5), (controls::WarpRippleRing{56, 64, 0.5}));
  // Ease-out: quick at first, level at the end.
  EXPECT_NEAR(controls::warpRippleEase(0), 0, 1e-9);
  EXPECT_NEAR(controls::warpRippleEase(1), 1, 1e-9);
  EXPECT_GT(controls::warpRippleEase(0.25), 0.25);
  EXPECT_GT(controls::warpRippleEase(0.5), 0.6);
}

}  // namespace
