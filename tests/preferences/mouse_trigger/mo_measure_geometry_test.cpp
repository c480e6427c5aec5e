// The measuring tool's numbers: the height the pointer marks, the darkened part and the line, the
// pointer nudged by the arrow keys at the edge of the displays, the scale steps and the magnified area.
#include "preferences/mouse_trigger/mo_measure_geometry.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
namespace measure = preferences::measure;

TEST(MeasureGeometryTest, TheHeightRunsFromTheTopEdgeToThePointerWithinTheWindow) {
  const Rect window(100, 200, 400, 300);
  const struct {
    double y;
    int height;
  } cases[] = {{150, 0}, {200, 0}, {200.4, 0}, {200.5, 1}, {246, 46}, {246.5, 47}, {499, 299}, {500, 300}, {900, 300}};
  for (const auto& c : cases) EXPECT_EQ(measure::titleBarHeight(window, c.y), c.height) << c.y;
  EXPECT_EQ(measure::titleBarHeight(Rect(), 50), 0) << "an empty window measures nothing";
}

TEST(MeasureGeometryTest, BelowThePointerTheWindowIsDarkenedAndTheLineRunsAtItsHeight) {
  const platform::Size size{400, 300};
  const measure::Darkening above = measure::darkening(size, -5);
  EXPECT_EQ(above.background, Rect(0, 0, 400, 300)) << "the whole window, no line";
  EXPECT_FALSE(above.lineY);
  const measure::Darkening inside = measure::darkening(size, 46);
  EXPECT_EQ(inside.background, Rect(0, 46, 400, 254));
  ASSERT_TRUE(inside.lineY);
  EXPECT_DOUBLE_EQ(*inside.lineY, 46.5);
  const measure::Darkening below = measure::darkening(size, 300);
  EXPECT_EQ(below.background, Rect(0, 300, 400, 0)) << "nothing darkened at the bottom edge";
  EXPECT_FALSE(below.lineY);
}

TEST(MeasureGeometryTest, ArrowKeysMoveThePointerAndStopAtTheLastPointOfItsDisplay) {
  const std::vector<Rect> displays = {Rect(0, 0, 1280, 800), Rect(1280, 0, 1024, 768)};
  const Rect main = displays.front();
  const struct {
    Point from;
    double dx, dy;
    Point to;
  } cases[] = {
      {{100, 100}, 1, 0, {101, 100}},    {{100, 100}, 0, -10, {100, 90}},
      {{1279, 100}, 10, 0, {1289, 100}},  // onto the second display: it stands
      {{1279, 790}, 10, 0, {1279, 790}},  // below the second display's bottom: kept on the first
      {{5, 5}, -10, -10, {0, 0}},        {{2300, 760}, 10, 10, {2303, 767}},
      {{1280, 800}, 0, 1, {1279, 799}},  // on the first's corner
      {{2305, 100}, 1, 0, {2303, 100}},  // a point right of the second: its display grown by a point
  };
  for (const auto& c : cases) {
    const Point to = measure::nudgedPointer(c.from, c.dx, c.dy, displays, main);
    EXPECT_DOUBLE_EQ(to.x, c.to.x) << c.from.x << "," << c.from.y;
    EXPECT_DOUBLE_EQ(to.y, c.to.y) << c.from.x << "," << c.from.y;
  }
}

TEST(MeasureGeometryTest, SpaceStepsThroughTheScalesAndTheMagnifiedAreaShrinksWithTheScale) {
  EXPECT_EQ(measure::nextSegment(3, 4, false), 0);
  EXPECT_EQ(measure::nextSegment(0, 4, true), 3);
  EXPECT_EQ(measure::nextSegment(1, 4, false), 2);
  EXPECT_EQ(measure::nextSegment(-1, 4, false), 0);
  EXPECT_EQ(measure::nextSegment(0, 0, false), -1);
  EXPECT_EQ(measure::captureRect(Point{500, 300}, platform::Size{200, 200}, 4), Rect(475, 275, 50, 50));
  EXPECT_EQ(measure::captureRect(Point{500, 300}, platform::Size{200, 200}, 0), Rect(475, 275, 50, 50))
      << "a scale below 1 counts as 4";
  EXPECT_EQ(measure::captureRect(Point{500, 300}, platform::Size{200, 100}, 8), Rect(487.5, 293.75, 25, 12.5));
}

}  // namespace
