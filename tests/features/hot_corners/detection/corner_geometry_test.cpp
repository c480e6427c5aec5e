// Where the hot corners are: the entry squares of the enabled corners (none where a corner touches
// another display), the corner the pointer is in (closed hit boxes, 1 pt beyond the screen found
// through the grown frame, no corner where another display lies beyond it), the directions that
// fire and push, the modifier rules, and where the corner panel and the badges go.
#include <gtest/gtest.h>

#include "features/hot_corners/detection/corner_geometry.h"

namespace {

using platform::Point;
using platform::Rect;
using namespace hot_corners;

TEST(CornerGeometry, EntrySquaresLeaveOutCornersThatTouchAnotherDisplay) {
  const std::array<std::int64_t, 4> all{1, 2, 3, 1};
  struct Case {
    const char* what;
    std::vector<Rect> screens;
    std::array<std::int64_t, 4> settings;
    std::vector<Rect> squares;
  } cases[] = {
      {"one display, all corners",
       {Rect{0, 0, 1440, 900}},
       all,
       {Rect{-2, 898, 4, 4}, Rect{-2, -2, 4, 4}, Rect{1438, -2, 4, 4}, Rect{1438, 898, 4, 4}}},
      {"corners off or below 0 get none", {Rect{0, 0, 1440, 900}}, {0, -1, 0, 0x100002}, {Rect{1438, 898, 4, 4}}},
      {"side by side, equal height: the four inner corners go",
       {Rect{0, 0, 1440, 900}, Rect{1440, 0, 1440, 900}},
       all,
       {Rect{-2, 898, 4, 4}, Rect{-2, -2, 4, 4}, Rect{2878, -2, 4, 4}, Rect{2878, 898, 4, 4}}},
      {"touching only diagonally at the right-top corner",
       {Rect{0, 0, 1440, 900}, Rect{1440, 900, 800, 600}},
       {0, 0, 0, 1},
       {Rect{2238, 1498, 4, 4}}},
  };
  for (const auto& c : cases) EXPECT_EQ(triggerSquares(c.screens, c.settings), c.squares) << c.what;
}

TEST(CornerGeometry, ThePointerIsInACornerByClosedHitBoxesUnlessAnotherDisplayLiesBeyond) {
  const std::vector<Rect> one{Rect{0, 0, 1440, 900}};
  const std::vector<Rect> two{Rect{0, 0, 1440, 900}, Rect{1440, 0, 1440, 900}};
  struct Case {
    const char* what;
    const std::vector<Rect>* screens;
    Point p;
    std::int32_t corner;  // 0: none
  } cases[] = {
      {"the top edge is maxY: left-top", &one, Point{0, 900}, kCornerLeftTop},
      {"right-top, the box's inner edge", &one, Point{1438, 898}, kCornerRightTop},
      {"left-bottom", &one, Point{1, 1}, kCornerLeftBottom},
      {"right-bottom", &one, Point{1440, 0}, kCornerRightBottom},
      {"just outside the box", &one, Point{1437, 900}, kCornerNone},
      {"1 pt beyond the screen, through the grown frame", &one, Point{1441, 901}, kCornerRightTop},
      {"2 pt beyond is nowhere", &one, Point{1442, 902}, kCornerNone},
      {"the shared edge's corner: the other display lies beyond", &two, Point{1440, 900}, kCornerNone},
      {"the outer corner of the second display", &two, Point{2880, 900}, kCornerRightTop},
  };
  for (const auto& c : cases) {
    const auto hit = cornerAt(c.p, *c.screens);
    EXPECT_EQ(hit ? hit->corner : kCornerNone, c.corner) << c.what;
  }
  const auto hit = cornerAt(Point{2879, 899}, two);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->screen, 1u);
  EXPECT_EQ(hit->point, (Point{2880, 900}));
}

TEST(CornerGeometry, MovementsFireTowardTheCornerAndPushIntoIt) {
  // dY positive downward.
  struct Case {
    std::int32_t corner;
    double dX, dY;
    bool fires, pushes;
  } cases[] = {
      {kCornerLeftTop, -1, 3, true, false},   {kCornerLeftTop, -1, -1, true, true},
      {kCornerLeftTop, 2, 2, false, false},   {kCornerLeftBottom, 0, 1, true, false},
      {kCornerRightBottom, 1, 1, true, true}, {kCornerRightTop, 1, -1, true, true},
      {kCornerRightTop, 0, 0, false, false},  {kCornerNone, -1, -1, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(movesTowardCorner(c.corner, c.dX, c.dY), c.fires) << c.corner << " " << c.dX << "," << c.dY;
    EXPECT_EQ(movesTowardCorner(c.corner, c.dX, c.dY, true), c.pushes) << c.corner << " " << c.dX << "," << c.dY;
  }
}

TEST(CornerGeometry, RequiredModifiersMatchExactlyAndDisablingOnesBlockWhenHeldExactly) {
  const platform::ModifierFlags shift = 0x20000, option = 0x80000, command = 0x100000, caps = 0x10000;
  struct Case {
    const char* what;
    std::int64_t setting;
    std::uint64_t disable;
    platform::ModifierFlags held;
    bool fires;
  } cases[] = {
      {"window list with Command, Command held", 0x100002, 0, command, true},
      {"Command and Shift held", 0x100002, 0, command | shift, false},
      {"none held", 0x100002, 0, 0, false},
      {"Caps Lock does not matter", 0x100002, 0, command | caps, true},
      {"disabling flags are not looked at with required keys", 0x100002, command, command, true},
      {"no required keys, Option disables, Option held", 2, option, option, false},
      {"Option and Shift held", 2, option, option | shift, true},
      {"no disabling flags", 2, 0, option, true},
  };
  for (const auto& c : cases) EXPECT_EQ(modifiersLetFire(c.setting, c.disable, c.held), c.fires) << c.what;
  EXPECT_EQ(decodeCornerSetting(0x100002).action, kActionWindowList);
  EXPECT_TRUE(settingHasAction(0x80001, kActionSwitchSpace));
  EXPECT_FALSE(settingHasAction(5, 5));
}

TEST(CornerGeometry, TheCornerPanelOverhangsByOnePointAndTheBadgesKeepTheGap) {
  const Rect display{0, 0, 1440, 900};
  EXPECT_EQ(backgroundPanelFrame(Point{1440, 0}, kCornerRightBottom, true, 2), (Rect{1437, -1, 4, 50}));
  EXPECT_EQ(backgroundPanelFrame(Point{0, 900}, kCornerLeftTop, true, 1), (Rect{-1, 897, 50, 4}));
  EXPECT_EQ(backgroundPanelFrame(Point{1440, 900}, kCornerRightTop, false, 1), (Rect{1437, 897, 4, 4}));
  EXPECT_EQ(badgeOrigin(display, kCornerRightTop, platform::Size{52, 46}, 5), (Point{1383, 849}));
  EXPECT_EQ(badgeOrigin(display, kCornerLeftBottom, platform::Size{52, 46}, 4), (Point{4, 4}));
  EXPECT_EQ(badgeOrigin(display, 7, platform::Size{52, 46}, 4), (Point{0, 0}));
}

}  // namespace
