// The display modes of the move-pointer command: two displays side by side (A 1440 x 900, the
// primary, and B 1920 x 1080 to its right, top edges level) and one display alone.
#include <gtest/gtest.h>

#include "app/pointer/pointer_move_target.h"

using namespace app;
using platform::Point;
using platform::Rect;

namespace {

PointerMoveScreens sideBySideScreens() {
  PointerMoveScreens s;
  s.frames = {Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080)};
  s.screenFrames = {Rect(0, 0, 1440, 900), Rect(1440, -180, 1920, 1080)};
  s.mainFrame = s.frames[0];
  return s;
}

TEST(PointerMoveTarget, DisplayModesTable) {
  const PointerMoveScreens two = sideBySideScreens();
  PointerMoveScreens one;
  one.frames = {Rect(0, 0, 1440, 900)};
  one.screenFrames = one.frames;
  one.mainFrame = one.frames[0];
  struct Row {
    const char* name;
    const PointerMoveScreens& screens;
    std::int64_t mode, primaryDisplay;
    Point pointer;
    std::optional<Point> target;
  };
  // clang-format off
  const Row rows[] = {
    {"same place on the next display", two, 2, 1, {720, 450}, Point{2400, 540}},
    {"and back again", two, 2, 1, {2400, 540}, Point{720, 450}},
    {"the right edge column maps to the last column", two, 2, 1, {1440, 0}, Point{3359, 0}},
    {"the last column of B wraps to the last of A", two, 2, 1, {3359, 1079}, Point{1439, 899}},
    {"the seam below A is found by the grown test", two, 2, 1, {1000, 901}, Point{2773, 1079}},
    {"off every display: measured from the main screen", two, 2, 1, {5000, 5000}, Point{3359, 1079}},
    {"centre of the next display", two, 3, 1, {100, 100}, Point{2400, 540}},
    {"centre of the next display wraps", two, 3, 1, {2000, 100}, Point{720, 450}},
    {"one display: mode 3 takes the main screen", one, 3, 1, {10, 10}, Point{720, 450}},
    {"one display: mode 2 does nothing", one, 2, 1, {10, 10}, std::nullopt},
    {"mode 1: the main screen", two, 1, 1, {2000, 100}, Point{720, 450}},
    {"mode 1: the display under the pointer", two, 1, 2, {2000, 100}, Point{2400, 540}},
    {"mode 1: the first display of the list", two, 1, 3, {2000, 100}, Point{720, 450}},
    {"an unknown mode does nothing", two, 7, 1, {10, 10}, std::nullopt},
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_EQ(pointerMoveDisplayTarget(r.mode, r.primaryDisplay, r.pointer, r.screens, std::nullopt), r.target)
        << r.name;
  }
}

TEST(PointerMoveTarget, TheSharedOrderDecidesWhichDisplayIsNext) {
  PointerMoveScreens three = sideBySideScreens();
  // A third display left of A; in the system's order it comes last.
  three.frames.push_back(Rect(-1000, 0, 1000, 900));
  three.screenFrames.push_back(Rect(-1000, 0, 1000, 900));
  EXPECT_EQ(pointerMoveDisplayTarget(3, 1, {2000, 100}, three, std::nullopt), (Point{-500, 450}));
  const auto leftToRight = MyMethod::multiDisplayOrderSortDescArray(1);
  ASSERT_TRUE(leftToRight);
  EXPECT_EQ(pointerMoveDisplayTarget(3, 1, {2000, 100}, three, leftToRight), (Point{-500, 450}))
      << "the rightmost wraps to the leftmost";
  EXPECT_EQ(pointerMoveDisplayTarget(3, 1, {-500, 100}, three, leftToRight), (Point{720, 450}));
}

TEST(PointerMoveTarget, OnlyMovesOfAtLeastOnePointCount) {
  EXPECT_FALSE(pointerMoveIsNeeded({100, 100}, {100.9, 99.2}));
  EXPECT_TRUE(pointerMoveIsNeeded({100, 100}, {101, 100}));
  EXPECT_TRUE(pointerMoveIsNeeded({100, 100}, {100, 99}));
}

}  // namespace
