#include "core/displays/coordinate_flips.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/fake_platform.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using namespace MyMethod;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class FlipTest : public ::testing::Test {
 protected:
  core_test::FakePlatform fake;
};

TEST_F(FlipTest, FlipsAboutThePrimaryDisplayAndBack) {
  // The second display is taller; only the primary (first) one's height counts.
  fake.screens.list = {core_test::screenAt(0, 0, 1440, 900), core_test::screenAt(1440, -300, 1920, 1200)};
  const Rect r(10, 20, 300, 200);
  EXPECT_EQ(convertRectFlipped(r), Rect(10, 680, 300, 200));
  EXPECT_EQ(convertRectFlipped(convertRectFlipped(r)), r);
  EXPECT_EQ(convertPointFlipped(Point{5, 7}), (Point{5, 893}));
  EXPECT_EQ(convertPointFlipped(convertPointFlipped(Point{5, 7})), (Point{5, 7}));
}

TEST_F(FlipTest, ReadsThePrimaryHeightAtEveryCall) {
  fake.screens.list = {core_test::screenAt(0, 0, 1440, 900)};
  EXPECT_EQ(convertRectFlipped(Rect(0, 0, 100, 100)), Rect(0, 800, 100, 100));
  fake.screens.list = {core_test::screenAt(0, 0, 2560, 1440)};
  EXPECT_EQ(convertRectFlipped(Rect(0, 0, 100, 100)), Rect(0, 1340, 100, 100));
  EXPECT_EQ(convertPointFlipped(Point{0, 40}), (Point{0, 1400}));
}

TEST_F(FlipTest, NoScreenFlipsAboutZero) {
  fake.screens.list.clear();
  EXPECT_EQ(convertRectFlipped(Rect(10, 20, 300, 200)), Rect(10, -220, 300, 200));
  EXPECT_EQ(convertPointFlipped(Point{5, 7}), (Point{5, -7}));
}

TEST(GeometryTest, OffsetsMoveTheOriginOnly) {
  EXPECT_EQ(offsetRect(Rect(10, 20, 30, 40), true, 3, 4), Rect(13, 24, 30, 40));
  EXPECT_EQ(offsetRect(Rect(10, 20, 30, 40), false, 3, 4), Rect(7, 16, 30, 40));
  EXPECT_EQ(offsetPoint(true, Point{1, 2}, -3, 4), (Point{-2, 6}));
  EXPECT_EQ(offsetPoint(false, Point{1, 2}, -3, 4), (Point{4, -2}));
}

TEST(GeometryTest, PointInRectCountsEveryEdgeAsInside) {
  const Rect r(10, 20, 100, 50);
  struct Case {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{110, 70}, true},  {{110, 45}, true}, {{60, 70}, true},    {{111, 45}, false},
      {{60, 71}, false}, {{9.5, 45}, false}, {{60, 19}, false}, {{kNaN, 45}, false}, {{60, kNaN}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pointInRectInclusive(r, c.p), c.inside) << c.p;
}

TEST(GeometryTest, TolerantComparisonsAreStrict) {
  const Rect a(100, 200, 300, 400);
  struct Case {
    Rect b;
    bool equal;
  } cases[] = {
      {Rect(100.999, 199.001, 300, 400), true},  // position just inside the tolerance 1
      {Rect(101, 200, 300, 400), false},         // exactly the tolerance
      {Rect(100, 199, 300, 400), false},        {Rect(100, 200, 301.999, 398.001), true},  // size tolerance 2
      {Rect(100, 200, 302, 400), false},        {Rect(kNaN, 200, 300, 400), false},
      {Rect(100, 200, 300, kNaN), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rectsNearlyEqual(a, c.b, 1, 2), c.equal) << c.b;
    EXPECT_EQ(rectsNearlyEqualEach(a, c.b, 1, 1, 2, 2), c.equal) << c.b;
  }
  // Each tolerance applies to its own member only.
  EXPECT_TRUE(rectsNearlyEqualEach(a, Rect(104, 200, 300, 400), 5, 0.5, 0.5, 0.5));
  EXPECT_FALSE(rectsNearlyEqualEach(a, Rect(104, 200, 300, 400), 0.5, 5, 5, 5));
  EXPECT_FALSE(rectsNearlyEqualEach(a, Rect(100, 200, 300, 404), 5, 5, 5, 4));

  EXPECT_TRUE(pointsNearlyEqual(Point{0, 0}, Point{0.999, -0.999}, 1));
  EXPECT_FALSE(pointsNearlyEqual(Point{0, 0}, Point{1, 0}, 1));
  EXPECT_FALSE(pointsNearlyEqual(Point{kNaN, 0}, Point{kNaN, 0}, 1));
  EXPECT_TRUE(pointsNearlyEqualXY(Point{0, 0}, Point{4, 0.5}, 5, 1));
  EXPECT_FALSE(pointsNearlyEqualXY(Point{0, 0}, Point{4, 1}, 5, 1));
}

TEST(GeometryTest, SizeFitsComparesSizesOnly) {
  EXPECT_TRUE(sizeFitsInRect(Rect(500, 500, 300, 200), Size{300, 200}));
  EXPECT_TRUE(sizeFitsInRect(Rect(-9000, 0, 300, 200), Size{10, 10}));
  EXPECT_FALSE(sizeFitsInRect(Rect(0, 0, 300, 200), Size{300.5, 200}));
  EXPECT_FALSE(sizeFitsInRect(Rect(0, 0, 300, 200), Size{300, 201}));
}

TEST(GeometryTest, RectContainsRectNeedsExactOverlap) {
  const Rect outer(0, 0, 1440, 900);
  struct Case {
    Rect inner;
    bool contained;
  } cases[] = {
      {outer, true},
      {Rect(100, 100, 200, 200), true},
      {Rect(0, 0, 1440, 450), true},       // sharing edges from inside
      {Rect(1440, 0, 200, 900), false},    // outside, touching along the right edge
      {Rect(0, 900, 1440, 100), false},    // outside, touching along the top edge
      {Rect(1240.5, 0, 200, 900), false},  // sticks out by half a point
      {Rect(-0.25, 10, 100, 100), false},
      {Rect(2000, 2000, 10, 10), false},  // disjoint
  };
  for (const Case& c : cases) EXPECT_EQ(MyMethod::rectContainsRect(outer, c.inner), c.contained) << c.inner;
}

}  // namespace
