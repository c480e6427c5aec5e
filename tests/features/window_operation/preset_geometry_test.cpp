#include "features/window_operation/geometry/preset_geometry.h"

#include "core/localization.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using namespace WindowOperation;

constexpr int kSet = kFieldSet;
constexpr int kPct = kFieldSet | kFieldPercent;

const Rect kArea(0, 25, 1000, 800);

struct ValueCase {
  const char* name;
  Rect base;
  ValueParameters values;
  Point marginDelta;
  Rect expected;
};

TEST(PresetGeometryTest, ValueMode) {
  const std::vector<ValueCase> cases = {
      // clang-format off
      {"half each way, centred", Rect(10, 10, 100, 100), {kSet | kFieldCentre, kSet | kFieldCentre, kPct, kPct, 0, 0, 50, 50}, {}, Rect(250, 225, 500, 400)},
      {"far edge 10", Rect(), {kSet | kFieldFarEdge, kSet | kFieldFarEdge, kSet, kSet, 10, 10, 400, 300}, {}, Rect(590, 515, 400, 300)},
      {"third", Rect(), {kSet | kFieldThird, kSet | kFieldThird, kSet, kSet, 0, 0, 400, 300}, {}, Rect(200, 191, 400, 300)},
      {"two thirds", Rect(), {kSet | kFieldTwoThirds, kSet | kFieldTwoThirds, kSet, kSet, 0, 0, 400, 300}, {}, Rect(400, 358, 400, 300)},
      {"centre plus 10 percent", Rect(), {kPct | kFieldCentre, kSet, kPct, kPct, 10, 0, static_cast<float>(66.67), 75}, {}, Rect(266, 25, 667, 600)},
      // clang-format on
      {"nothing set, too wide", Rect(100, 50, 1300, 200), {}, {}, Rect(0, 50, 1000, 200)},
      {"centred with the Dock trim",
       Rect(0, 100, 10, 10),
       {kSet | kFieldCentre, 0, kSet, 0, 0, 0, 333, 0},
       {-0.5, 0},
       Rect(333, 100, 333, 10)},
      {"near edge in points", Rect(), {kSet, kSet, kSet, kSet, 30, 40, 200, 100}, {}, Rect(30, 65, 200, 100)},
      // Centre wins over far edge when both are set.
      {"first anchor wins",
       Rect(),
       {kSet | kFieldCentre | kFieldFarEdge, kSet, kSet, kSet, 0, 0, 400, 300},
       {},
       Rect(300, 25, 400, 300)},
      // Confined to M even when the value pushes it out.
      {"pushed out", Rect(), {kSet, kSet, kSet, kSet, 900, -50, 400, 300}, {}, Rect(600, 25, 400, 300)},
  };
  for (const ValueCase& c : cases) {
    const std::optional<Rect> got = windowRectFromValueParameters(c.base, c.values, kArea, kArea, c.marginDelta, 0);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
  // The Stage Manager correction shifts centred x only.
  const ValueParameters centred{kSet | kFieldCentre, kSet | kFieldCentre, kSet, kSet, 0, 0, 400, 300};
  EXPECT_EQ(*windowRectFromValueParameters(Rect(), centred, kArea, kArea, {}, -40), Rect(260, 275, 400, 300));
  // M inside V: confined to M first.
  EXPECT_EQ(*windowRectFromValueParameters(Rect(), {kSet, kSet, kSet, kSet, 0, 0, 400, 300}, kArea,
                                           Rect(10, 35, 980, 780), {}, 0),
            Rect(10, 35, 400, 300));
}

struct GridCase {
  const char* name;
  Rect area;
  GridParameters grid;
  double padding;
  Rect expected;
};

TEST(PresetGeometryTest, GridMode) {
  const Rect wide(0, 0, 1005, 800);
  const Rect tiny(0, 0, 20, 20);
  const std::vector<GridCase> cases = {
      {"3 columns, 1", kArea, {1, 1, 3, 1, 1, 1}, -1, Rect(0, 25, 333, 800)},
      {"3 columns, 2", kArea, {2, 1, 3, 1, 1, 1}, -1, Rect(334, 25, 332, 800)},
      {"3 columns, 3", kArea, {3, 1, 3, 1, 1, 1}, -1, Rect(667, 25, 333, 800)},
      {"2 columns, no padding", kArea, {2, 1, 2, 1, 1, 1}, -1, Rect(501, 25, 499, 800)},
      {"2 columns, padding 0, 1", kArea, {1, 1, 2, 1, 1, 1}, 0, Rect(0, 25, 500, 800)},
      {"2 columns, padding 0, 2", kArea, {2, 1, 2, 1, 1, 1}, 0, Rect(500, 25, 500, 800)},
      {"2 columns, padding 10, 1", kArea, {1, 1, 2, 1, 1, 1}, 10, Rect(0, 25, 490, 800)},
      {"2 columns, padding 10, 2", kArea, {2, 1, 2, 1, 1, 1}, 10, Rect(510, 25, 490, 800)},
      // Two leftover points go to the first and the last column.
      {"4 columns, 1", wide, {1, 1, 4, 1, 1, 1}, -1, Rect(0, 0, 251, 800)},
      {"4 columns, 2", wide, {2, 1, 4, 1, 1, 1}, -1, Rect(252, 0, 250, 800)},
      {"4 columns, 3", wide, {3, 1, 4, 1, 1, 1}, -1, Rect(503, 0, 250, 800)},
      {"4 columns, 4", wide, {4, 1, 4, 1, 1, 1}, -1, Rect(754, 0, 251, 800)},
      {"3 x 2, columns 1-2 of row 1, padding 6", kArea, {1, 2, 3, 1, 1, 2}, 6, Rect(0, 25, 663, 394)},
      {"12 columns give 10", kArea, {10, 1, 12, 1, 1, 1}, -1, Rect(901, 25, 99, 800)},
      {"no grid: one cell", kArea, {0, 0, 0, 0, 0, 0}, -1, Rect(0, 25, 1000, 800)},
      {"span limited to the grid", kArea, {2, 5, 3, 1, 1, 1}, -1, Rect(334, 25, 666, 800)},
      {"padding drops to fit", tiny, {1, 1, 2, 1, 1, 2}, 8, Rect(0, 0, 6, 6)},
  };
  for (const GridCase& c : cases) {
    const std::optional<Rect> got =
        windowRectFromGridParameters(Rect(1, 2, 3, 4), c.grid, c.area, c.area, {}, c.padding);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

TEST(PresetGeometryTest, PositionOnly) {
  const Rect left(0, 25, 500, 800);
  const int centre = kSet | kFieldCentre, far = kSet | kFieldFarEdge;
  EXPECT_EQ(windowPositionFromParameters(left, Size{300, 200}, centre, centre, kArea, kArea, {}), (Point{100, 325}));
  EXPECT_EQ(windowPositionFromParameters(left, Size{300, 200}, far, far, kArea, kArea, {}), (Point{200, 625}));
  EXPECT_EQ(windowPositionFromParameters(Rect(250, 225, 500, 400), Size{300, 200}, centre, centre, kArea, kArea, {}),
            (Point{350, 325}));
  // An area nearer M's right edge rounds its centring up.
  EXPECT_EQ(windowPositionFromParameters(Rect(501, 25, 499, 800), Size{300, 200}, centre, 0, kArea, kArea, {}),
            (Point{601, 25}));
  EXPECT_EQ(
      windowPositionFromParameters(left, Size{300, 200}, kSet | kFieldThird, kSet | kFieldTwoThirds, kArea, kArea, {}),
      (Point{66, 425}));
  // Unset: the area's origin; values of the percent bit play no part.
  EXPECT_EQ(windowPositionFromParameters(Rect(40, 60, 500, 400), Size{300, 200}, 0, kPct, kArea, kArea, {}),
            (Point{40, 60}));
}

TEST(PresetGeometryTest, DegenerateAreasAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ValueParameters half{kSet | kFieldCentre, kSet | kFieldCentre, kPct, kPct, 0, 0, 50, 50};
  for (const Rect& broken : {Rect(), Rect(0, 0, 0, 800), Rect(0, 0, nan, 800), platform::rectNull()}) {
    EXPECT_EQ(windowRectFromValueParameters(Rect(), half, broken, broken, {}, 0), std::nullopt) << broken;
    EXPECT_EQ(windowRectFromValueParameters(Rect(), half, kArea, broken, {}, 0), std::nullopt) << broken;
    EXPECT_EQ(windowRectFromGridParameters(Rect(), {}, kArea, broken, {}, 6), std::nullopt) << broken;
    EXPECT_EQ(windowPositionFromParameters(kArea, Size{10, 10}, kSet, kSet, broken, kArea, {}), std::nullopt);
  }
  EXPECT_EQ(windowRectFromValueParameters(Rect(), {kSet, kSet, kSet, kSet, nan, 0, 10, 10}, kArea, kArea, {}, 0),
            std::nullopt);
}

TEST(PresetGeometryTest, DisplayStringsAndRemarks) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(stringForValue(66.67, 3, german), "66,67");
  EXPECT_EQ(stringForValue(66.67, 3, english), "66.67");
  EXPECT_EQ(stringForValue(5, 3, english), "5.00");
  EXPECT_EQ(stringForValue(1200, 1, english), "1,200");
  EXPECT_EQ(stringForValue(1200, 1, german), "1.200");
  EXPECT_EQ(stringForValue(1200, 0, english), "-");
  EXPECT_EQ(remarkStringForTransformType(1, false, true), "M, R, I");
  EXPECT_EQ(remarkStringForTransformType(2, true, false), "❖");
  EXPECT_EQ(remarkStringForTransformType(0, true, false), std::nullopt);
  EXPECT_EQ(remarkTooltipForTransformType(0, true, false), std::nullopt);
  // Without a string table each part reads empty, one line per part.
  core::resetLocalizationTable();
  EXPECT_EQ(remarkTooltipForTransformType(1, false, false), "\n");
}

// Both programs show the remarks' tooltips, so both string tables carry every part's text.
TEST(PresetGeometryTest, RemarkTooltipsComeFromBothStringTables) {
  for (const char* table : {"/zentile/Localizable.json", "/preferences/Localizable.json"}) {
    ASSERT_TRUE(core::loadLocalizationTable(std::string(ZENTILE_RESOURCES_DIR) + table)) << table;
    const std::optional<std::string> all = remarkTooltipForTransformType(1, false, true);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->find("\n\n"), std::string::npos) << *all;
    EXPECT_EQ(all->front() == '\n' || all->back() == '\n', false) << *all;
    const std::optional<std::string> proportional = remarkTooltipForTransformType(2, true, false);
    EXPECT_FALSE(proportional.value_or("").empty()) << table;
  }
  core::resetLocalizationTable();
}

}  // namespace
