// The snap target diagram's numbers: the side bars for one, two and three targets (480 x 270), the
// hit areas and the target under a point, the miniature window of each operation (613 x 377 at
// scale 1 and 2), presets scaled from the real screen, and the miniature window's tint.
#include <gtest/gtest.h>

#include "preferences/window_manager/snap_diagram_geometry.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using preferences::SnapDiagramSide;

const Rect kDiagram(0, 0, 480, 270);

TEST(SnapDiagramGeometryTest, SideBarsForOneTwoAndThreeTargets) {
  struct Case {
    SnapDiagramSide side;
    int count;
    double scale;
    bool dividerPastMiddle;
    Rect whole, segment1, segment2;
  };
  const Case cases[] = {
      // One target: all three on the whole side's bar (counts other than 1 and 2 alike).
      {SnapDiagramSide::Top, 0, 1, false, {28, 261, 424, 4}, {28, 261, 424, 4}, {28, 261, 424, 4}},
      {SnapDiagramSide::Left, -1, 1, false, {5, 28, 4, 214}, {5, 28, 4, 214}, {5, 28, 4, 214}},
      {SnapDiagramSide::Bottom, 5, 1, false, {28, 5, 424, 4}, {28, 5, 424, 4}, {28, 5, 424, 4}},
      // Two: 439 pixels, odd; the extra one goes to the first segment only past the middle.
      {SnapDiagramSide::Top, 1, 1, false, {28, 261, 424, 4}, {28, 261, 203, 4}, {248, 261, 204, 4}},
      {SnapDiagramSide::Top, 1, 1, true, {28, 261, 424, 4}, {28, 261, 204, 4}, {249, 261, 203, 4}},
      // At scale 2: 878 pixels, even, half points.
      {SnapDiagramSide::Top, 1, 2, false, {28, 261, 424, 4}, {28, 261, 203.5, 4}, {248.5, 261, 203.5, 4}},
      // Left side: segment 1 is the upper one; 229 pixels, the lower segment 98 points.
      {SnapDiagramSide::Left, 1, 1, false, {5, 28, 4, 214}, {5, 143, 4, 99}, {5, 28, 4, 98}},
      // Three: the first two 130 wide, the last takes the rest.
      {SnapDiagramSide::Top, 2, 1, false, {175, 261, 130, 4}, {28, 261, 130, 4}, {322, 261, 130, 4}},
      {SnapDiagramSide::Left, 2, 1, false, {5, 105, 4, 60}, {5, 182, 4, 60}, {5, 28, 4, 60}},
      {SnapDiagramSide::Right, 2, 1, false, {471, 105, 4, 60}, {471, 182, 4, 60}, {471, 28, 4, 60}},
  };
  for (const Case& c : cases) {
    preferences::SnapSideMeasures m;
    m.dividerPastMiddle = c.dividerPastMiddle;
    const auto bars = preferences::snapSideBars(c.side, kDiagram, c.count, c.scale, m);
    EXPECT_EQ(bars.whole, c.whole) << static_cast<int>(c.side) << " count " << c.count << " scale " << c.scale;
    EXPECT_EQ(bars.segment1, c.segment1) << static_cast<int>(c.side) << " count " << c.count;
    EXPECT_EQ(bars.segment2, c.segment2) << static_cast<int>(c.side) << " count " << c.count;
  }
}

TEST(SnapDiagramGeometryTest, LeftoverPixelsOfThreeSideTargetsFollowTheMeasuringViews) {
  // 271 high: the side's run is 231 points, 229 pixels, one left over; 272 high: two.
  struct Case {
    double height;
    double h1, h2, h3;
    double lower, middle;
  };
  const Case cases[] = {
      {271, 0, 0, 0, 60, 60},     // rest 1, no views: the upper third takes it
      {271, 77, 76, 76, 61, 60},  // rest 1, the lower view is taller
      {271, 76, 77, 76, 60, 61},  // rest 1, the middle view is taller
      {272, 0, 0, 0, 61, 61},     // rest 2, no views: lower and middle
      {272, 76, 77, 77, 60, 61},  // rest 2, middle taller than lower
  };
  for (const Case& c : cases) {
    preferences::SnapSideMeasures m;
    m.lowerThird = c.h1;
    m.middleThird = c.h2;
    m.upperThird = c.h3;
    const auto bars = preferences::snapSideBars(SnapDiagramSide::Left, Rect(0, 0, 480, c.height), 2, 1, m);
    EXPECT_EQ(bars.segment2.size.height, c.lower) << c.height << " " << c.h1 << c.h2 << c.h3;
    EXPECT_EQ(bars.whole.size.height, c.middle) << c.height << " " << c.h1 << c.h2 << c.h3;
    EXPECT_EQ(bars.segment1.maxY(), c.height - 28);
  }
}

TEST(SnapDiagramGeometryTest, TargetUnderAPoint) {
  // The diagram at (100, 50) in a 680 x 370 superview.
  const Rect view(100, 50, 480, 270);
  const auto areas = preferences::snapHitAreas(Rect(0, 0, 680, 370), view);
  EXPECT_EQ(areas.topLeft, Rect(0, 300, 120, 70));
  EXPECT_EQ(areas.left, Rect(0, 70, 115, 230));
  struct Case {
    Point p;
    std::array<int, 4> counts;  // top, left, right, bottom
    int target;
  };
  const Case cases[] = {
      {{340, 360}, {0, 0, 0, 0}, 3},  // top, one target
      {{340, 310}, {1, 0, 0, 0}, 9},  // exactly the middle of the top area: the left segment
      {{341, 310}, {1, 0, 0, 0}, 10},
      {{120 + 440.0 / 3, 310}, {2, 0, 0, 0}, 3},  // exactly a third: the middle
      {{121, 310}, {2, 0, 0, 0}, 9},
      {{120, 320}, {0, 0, 0, 0}, 5},  // the shared border of a corner and a side: the corner
      {{10, 200}, {0, 1, 0, 0}, 13},  // left, upper half
      {{10, 200}, {1, 0, 0, 0}, 1},   // left, one target
      {{10, 100}, {0, 1, 0, 0}, 14},  // left, lower half
      {{10, 280}, {0, 2, 0, 0}, 13},  // left in thirds: upper
      {{10, 185}, {0, 2, 0, 0}, 1},   // the middle third
      {{670, 80}, {0, 0, 2, 0}, 16},  // right, lower third
      {{340, 55}, {0, 0, 0, 1}, 11},
      {{20, 20}, {0, 0, 0, 0}, 6},
      {{660, 20}, {0, 0, 0, 0}, 8},
      {{340, 185}, {0, 0, 0, 0}, 0},  // inside the diagram, on no target
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preferences::snapTargetAtPoint(c.p, areas, c.counts), c.target) << c.p;
  }
  // Over a side's add button there is no target.
  std::array<std::vector<Rect>, 4> buttons;
  buttons[0].push_back(Rect(330, 340, 30, 20));
  EXPECT_EQ(preferences::snapTargetAtPoint(Point{340, 350}, areas, {0, 0, 0, 0}, buttons), 0);
  EXPECT_EQ(preferences::snapTargetAtPoint(Point{300, 350}, areas, {0, 0, 0, 0}, buttons), 3);
}

TEST(SnapDiagramGeometryTest, MiniatureWindowOfEachOperation) {
  const Rect bounds(0, 0, 613, 377);  // the miniature screen is (20, 20, 573, 337)
  struct Case {
    std::uint64_t number;
    double scale;
    Rect frame;
  };
  const Case cases[] = {
      {1, 1, {20, 188, 287, 169}},
      {1, 2, {20, 188.5, 286.5, 168.5}},
      {101, 1, {20, 188, 287, 169}},
      {201, 2, {20, 188.5, 286.5, 168.5}},
      {3, 1, {307, 188, 286, 169}},
      {4, 1, {20, 20, 287, 337}},
      {9, 1, {307, 20, 286, 168}},
      {10, 1, {20, 20, 573, 337}},
      {17, 1, {402, 20, 191, 337}},
      {16, 1, {211, 20, 191, 337}},
      {19, 1, {211, 20, 382, 337}},
      {68, 1, {211, 188, 382, 169}},
      {25, 1, {205, 121, 202, 135}},
      {25, 2, {205.5, 121, 202, 135}},
      {21, 1, {20, 222, 202, 135}},
      {128, 1, {205, 20, 202, 135}},
      {80, 1, {91, 20, 430, 337}},
      {80, 2, {91, 20, 430, 337}},
      {280, 1, {91, 20, 430, 337}},
      {5, 1, {115, 62, 382, 253}},
      // Nothing: restore, zoom, the maximise-one-way numbers, moves without a place, 0, 500.
      {11, 1, {}},
      {12, 1, {}},
      {13, 1, {}},
      {14, 1, {}},
      {110, 1, {}},
      {121, 1, {}},
      {0, 1, {}},
      {500, 1, {}},
      {35, 1, {}},
      {10000003, 1, {}},
  };
  for (const Case& c : cases) {
    preferences::SnapPreviewInputs in;
    in.scaleFactor = c.scale;
    EXPECT_EQ(preferences::snapPreviewWindow(c.number, bounds, in).frame, c.frame) << c.number << " at " << c.scale;
  }
}

TEST(SnapDiagramGeometryTest, PresetsAndTheCustomFrameGoThroughTheEnginesGeometry) {
  const Rect bounds(0, 0, 613, 377);
  auto entry = [](PlistDictionary d) { return PlistValue::dictionary(std::move(d)); };
  // The right half of the real screen, in points of a 1440 x 875 visible frame.
  const PlistDictionary rightHalf = {{"title", PlistValue::string("Right")},   {"presetAllID", PlistValue::integer(3)},
                                     {"xType", PlistValue::integer(1)},        {"xValue", PlistValue::real(720)},
                                     {"yType", PlistValue::integer(3)},        {"yValue", PlistValue::real(0)},
                                     {"widthType", PlistValue::integer(3)},    {"widthValue", PlistValue::real(50)},
                                     {"heightType", PlistValue::integer(3)},   {"heightValue", PlistValue::real(100)},
                                     {"transformType", PlistValue::integer(2)}};
  PlistDictionary untitled = rightHalf;
  untitled.erase("title");
  untitled["presetAllID"] = PlistValue::integer(4);
  const platform::PlistArray presets = {entry(rightHalf), entry(untitled)};
  preferences::SnapPreviewInputs in;
  in.allPresets = &presets;
  in.visibleScreenRect = Rect(0, 0, 1440, 875);
  const auto shown = preferences::snapPreviewWindow(10000003, bounds, in);
  EXPECT_EQ(shown.frame, Rect(306, 20, 287, 337));  // the engine keeps whole points
  EXPECT_EQ(shown.transformType, 2);
  EXPECT_EQ(preferences::snapPreviewTint(10000003, shown.transformType), preferences::SnapPreviewTint::Green);
  // A preset without a title, or one not in the list, shows nothing.
  EXPECT_EQ(preferences::snapPreviewWindow(10000004, bounds, in).frame, Rect());
  EXPECT_EQ(preferences::snapPreviewWindow(10000009, bounds, in).frame, Rect());
  // The preset highlighted in a menu (35) shows although it has no identifier yet.
  PlistDictionary grid = {{"title", PlistValue::string("Grid")},      {"modeType", PlistValue::integer(1)},
                          {"xGrid", PlistValue::integer(1)},          {"widthGrid", PlistValue::integer(1)},
                          {"horizontalGrid", PlistValue::integer(2)}, {"yGrid", PlistValue::integer(1)},
                          {"heightGrid", PlistValue::integer(1)},     {"verticalGrid", PlistValue::integer(1)}};
  in.highlightedPreset = &grid;
  const Rect leftHalfCell = preferences::snapPreviewWindow(35, bounds, in).frame;
  EXPECT_NEAR(leftHalfCell.origin.x, 20, 1);
  EXPECT_NEAR(leftHalfCell.size.width, 286.5, 1);
  EXPECT_EQ(leftHalfCell.size.height, 337);
  // A custom frame without a title still shows.
  in.highlightedPreset = nullptr;
  in.customizeDefault = &untitled;
  EXPECT_EQ(preferences::snapPreviewWindow(5, bounds, in).frame, Rect(306, 20, 287, 337));
}

TEST(SnapDiagramGeometryTest, PointsOfTheRealScreenReachTheEngineAsShares) {
  const PlistDictionary entry = {{"xType", PlistValue::integer(1)},      {"xValue", PlistValue::real(144)},
                                 {"yType", PlistValue::integer(3)},      {"yValue", PlistValue::real(20)},
                                 {"widthType", PlistValue::integer(5)},  {"widthValue", PlistValue::real(720)},
                                 {"heightType", PlistValue::integer(0)}, {"heightValue", PlistValue::real(87.5)}};
  const auto scaled = preferences::snapPreviewValueParameters(entry, Rect(0, 0, 1440, 875));
  EXPECT_EQ(scaled.xType, 3);
  EXPECT_FLOAT_EQ(scaled.xValue, 10);
  EXPECT_EQ(scaled.yType, 3);  // a share already
  EXPECT_FLOAT_EQ(scaled.yValue, 20);
  EXPECT_EQ(scaled.widthType, 7);
  EXPECT_FLOAT_EQ(scaled.widthValue, 50);
  EXPECT_EQ(scaled.heightType, 2);
  EXPECT_FLOAT_EQ(scaled.heightValue, 10);
  // Without a screen the values go as they are.
  const auto unscaled = preferences::snapPreviewValueParameters(entry, Rect());
  EXPECT_EQ(unscaled.xType, 1);
  EXPECT_FLOAT_EQ(unscaled.xValue, 144);
}

TEST(SnapDiagramGeometryTest, TintOfTheMiniatureWindow) {
  using preferences::SnapPreviewTint;
  struct Case {
    std::uint64_t number;
    int transformType;
    SnapPreviewTint tint;
  };
  const Case cases[] = {
      {104, 0, SnapPreviewTint::Blue}, {199, 0, SnapPreviewTint::Blue},  {122, 0, SnapPreviewTint::Grey},
      {128, 0, SnapPreviewTint::Grey}, {201, 0, SnapPreviewTint::Green}, {200, 0, SnapPreviewTint::Grey},
      {4, 0, SnapPreviewTint::Grey},   {5, 0, SnapPreviewTint::Grey},    {5, 1, SnapPreviewTint::Blue},
      {35, 2, SnapPreviewTint::Green}, {35, 3, SnapPreviewTint::Grey},   {0, 0, SnapPreviewTint::Grey},
  };
  for (const Case& c : cases) EXPECT_EQ(preferences::snapPreviewTint(c.number, c.transformType), c.tint) << c.number;
  EXPECT_EQ(preferences::snapPreviewColor(SnapPreviewTint::Blue, false, false),
            QColor::fromRgbF(0, 112 / 255.0f, 245 / 255.0f, 0.2f));
  EXPECT_NEAR(preferences::snapPreviewColor(SnapPreviewTint::Green, true, true).alphaF(), 0.3, 1e-3);
}

}  // namespace
