// The preset editor's parameter model: ranges, conversions, steps, the title, the preview display
// and frame, the screen map's scale and grid, and drag editing, as worked numbers.
#include "features/window_operation/geometry/preset_parameters.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using namespace WindowOperation;

// A margin rectangle 1000 wide from x 0, no corrections.
PresetPreviewScreen plainScreen() {
  PresetPreviewScreen s;
  s.screenRect = Rect(0, 0, 1000, 800);
  s.visibleScreenRect = Rect(0, 0, 1000, 800);
  s.marginRect = Rect(0, 0, 1000, 800);
  return s;
}

// Every value on, in pixels from the near edges.
PresetParameterSet pixelFrameParameters(double x, double y, double width, double height) {
  PresetParameterSet p;
  p.xFlag = p.yFlag = p.widthFlag = p.heightFlag = true;
  p.xValue = x;
  p.yValue = y;
  p.widthValue = width;
  p.heightValue = height;
  return p;
}

TEST(PresetParametersTest, AnchorAndUnitChangesKeepTheFrameInPlace) {
  struct Case {
    const char* name;
    std::int64_t unit, before, after;
    double value, width;
    bool widthSet;
    double expected;
  };
  const Case cases[] = {
      {"left to centre", 0, 0, 1, 100, 400, true, -200},
      {"left to right", 0, 0, 2, 100, 400, true, 500},
      {"percent left to centre", 1, 0, 1, 10, 400, true, -20},
      {"pulled back inside", 0, 0, 2, 900, 400, true, 0},
      {"no width: a third of the visible width", 0, 0, 2, 100, 0, false, 567},
      {"right to left", 0, 2, 0, 0, 400, true, 600},
      {"left to one third", 0, 0, 3, 200, 400, true, 0},
  };
  for (const Case& c : cases) {
    PresetParameterSet p;
    p.xFlag = true;
    p.xUnitTag = c.unit;
    p.xTag = c.after;
    p.xValue = c.value;
    p.widthFlag = c.widthSet;
    p.widthValue = c.width;
    EXPECT_NEAR(presetValueForAnchorChange(p, 0, c.before, plainScreen()), c.expected, 1e-6) << c.name;
  }
  // The Stage Manager strip at the left with the fix-centre flag: centred 0 to left is 200.
  PresetPreviewScreen strip = plainScreen();
  strip.marginRect = Rect(100, 0, 900, 800);
  strip.stageManagerMarginDelta = -50;
  PresetParameterSet p;
  p.xFlag = p.widthFlag = true;
  p.widthValue = 400;
  p.xTag = 0;
  EXPECT_DOUBLE_EQ(presetValueForAnchorChange(p, 0, 1, strip), 200);

  PresetParameterSet u;
  u.xUnitTag = 1;
  u.xValue = 250;
  EXPECT_DOUBLE_EQ(presetValueForUnitChange(u, 0, 0, plainScreen()), 25);
  u.xUnitTag = 0;
  u.xValue = 33.33;
  EXPECT_NEAR(presetValueForUnitChange(u, 0, 1, plainScreen()), 333.3, 1e-9);
  u.widthUnitTag = 1;
  u.widthValue = 5000;  // 500 % of the width is held at 100
  EXPECT_DOUBLE_EQ(presetValueForUnitChange(u, 2, 0, plainScreen()), 100);
}

TEST(PresetParametersTest, StepsAnchorsRangesAndTitles) {
  PresetParameterSet p;
  p.xValue = 120;
  EXPECT_DOUBLE_EQ(presetSteppedValue(p, 0, 1, 1), 121);
  EXPECT_DOUBLE_EQ(presetSteppedValue(p, 0, 1, 10), 130);
  p.yUnitTag = 1;
  p.yValue = 33.33;
  EXPECT_NEAR(presetSteppedValue(p, 1, 1, 1), 33.43, 1e-6);
  EXPECT_NEAR(presetSteppedValue(p, 1, 1, 0.1), 33.34, 1e-6);
  EXPECT_NEAR(presetSteppedValue(p, 1, -1, 10), 32.33, 1e-6);
  p.yValue = 100;
  EXPECT_DOUBLE_EQ(presetSteppedValue(p, 1, 1, 1), 100);  // held at the maximum

  std::int64_t tag = 0;
  std::vector<std::int64_t> walk;
  for (int i = 0; i < 5; ++i) walk.push_back(tag = presetNextAnchor(tag, false));
  EXPECT_EQ(walk, (std::vector<std::int64_t>{3, 1, 4, 2, 0}));
  EXPECT_EQ(presetNextAnchor(0, true), 2);
  EXPECT_EQ(presetNextAnchor(7, true), 0);

  struct RangeCase {
    std::int64_t tag, unit;
    double minimum, maximum;
  };
  for (const RangeCase& c : {RangeCase{1, 1, -50, 50}, RangeCase{1, 0, -5000, 5000}, RangeCase{3, 1, -33.33, 66.67},
                             RangeCase{4, 0, -6667, 3333}, RangeCase{9, 0, 0, 10000}}) {
    PresetParameterSet r;
    r.xTag = c.tag;
    r.xUnitTag = c.unit;
    EXPECT_DOUBLE_EQ(presetValueRange(r, 0).minimum, c.minimum) << c.tag;
    EXPECT_DOUBLE_EQ(presetValueRange(r, 0).maximum, c.maximum) << c.tag;
  }

  const QLocale c(QLocale::C);
  PresetParameterSet t;
  t.xFlag = t.yFlag = t.widthFlag = true;
  t.xTag = 1;
  t.widthUnitTag = 1;
  t.widthValue = 50;
  EXPECT_EQ(presetTitleString(t, c), "( 0 , 0 ) [ 50.00 , - ]");
  t.transformType = 1;
  t.displayTag = 2;
  EXPECT_EQ(presetTitleString(t, c), "( 0 , 0 ) [ 50.00 , - ] M 2");
  // Pixel values of four digits keep no thousands separator inside the pair, in any locale.
  const PresetParameterSet big = pixelFrameParameters(966, 3, 954, 1043);
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)})
    EXPECT_EQ(presetTitleString(big, locale), "( 966 , 3 ) [ 954 , 1043 ]") << locale.name().toStdString();
  PresetParameterSet g;
  g.modeType = 1;
  g.horizontalGrid = 6;
  g.verticalGrid = 2;
  g.widthGrid = 3;
  g.heightGrid = 2;
  EXPECT_EQ(presetTitleString(g, c), "( 1/6 , 1/2 ) [ 3/6 , 2/2 ]");
}

TEST(PresetParametersTest, FieldsRoundTripAndLoadBoundsThem) {
  platform::PlistDictionary d;
  d["modeType"] = platform::PlistValue::integer(7);
  d["xType"] = platform::PlistValue::integer(kFieldSet | kFieldPercent | kFieldFarEdge | kFieldThird);
  d["xValue"] = platform::PlistValue::real(150);
  d["widthType"] = platform::PlistValue::integer(kFieldSet);
  d["widthValue"] = platform::PlistValue::real(-4);
  d["horizontalGrid"] = platform::PlistValue::integer(15);
  d["xGrid"] = platform::PlistValue::integer(12);
  d["widthGrid"] = platform::PlistValue::integer(0);
  const PresetParameterSet p = presetParametersFromFields(d);
  EXPECT_EQ(p.modeType, 0);
  EXPECT_EQ(p.xTag, 2);  // the far-edge bit is tested before the third's
  EXPECT_EQ(p.xUnitTag, 1);
  EXPECT_DOUBLE_EQ(p.xValue, 100);
  EXPECT_DOUBLE_EQ(p.widthValue, 0);
  EXPECT_EQ(p.horizontalGrid, 10);
  EXPECT_EQ(p.xGrid, 10);
  EXPECT_EQ(p.widthGrid, 1);
  EXPECT_TRUE(p.variableTypeFlag);
  const PresetParameterSet back = presetParametersFromFields(presetFieldsFromParameters(p));
  EXPECT_TRUE(samePresetParameters(p, back));
  EXPECT_EQ(presetFieldsFromParameters(p).at("xType").toInt(), kFieldSet | kFieldPercent | kFieldFarEdge);
}

TEST(PresetParametersTest, PreviewDisplayAndMarginRectangle) {
  PresetEditContext c;
  c.windowScreenID = 1;
  c.windowScreenRect = Rect(0, 0, 1440, 900);
  c.windowVisibleScreenRect = Rect(0, 25, 1440, 875);
  c.windowRect = Rect(100, 100, 500, 400);
  c.screens = {{1, c.windowScreenRect, c.windowVisibleScreenRect},
               {2, Rect(1440, 0, 1000, 800), Rect(1440, 0, 1000, 800)}};
  struct Case {
    const char* name;
    double margin, stage;
    bool fix, ignore;
    std::int64_t display;
    Rect expected;
    Point delta;
    double stageDelta;
  };
  const Case cases[] = {
      {"own display", -1, 0, false, false, 0, Rect(0, 25, 1440, 875), Point{0, 0}, 0},
      {"second display", -1, 0, false, false, 2, Rect(1440, 0, 1000, 800), Point{0, 0}, 0},
      {"beyond the list", -1, 0, false, false, 5, Rect(0, 25, 1440, 875), Point{0, 0}, 0},
      {"margin", 20, 0, false, false, 0, Rect(20, 45, 1400, 835), Point{0, 0}, 0},
      {"margin and strip", 20, 100, true, false, 0, Rect(100, 45, 1320, 835), Point{0, 0}, -40},
      {"strip at the right", 20, -100, true, false, 0, Rect(20, 45, 1320, 835), Point{0, 0}, 40},
      {"strip inside the margin", 20, 10, true, false, 0, Rect(20, 45, 1400, 835), Point{0, 0}, 0},
      {"margin ignored", 20, 100, true, true, 0, Rect(0, 25, 1440, 875), Point{0, 0}, 0},
  };
  for (const Case& k : cases) {
    c.margin = k.margin;
    c.stageManagerMargin = k.stage;
    c.stageManagerMarginFixCenterFlag = k.fix;
    PresetParameterSet p;
    p.ignoreMarginFlag = k.ignore;
    p.displayTag = k.display;
    const PresetPreviewScreen s = presetPreviewScreen(p, c);
    EXPECT_EQ(s.marginRect, k.expected) << k.name;
    EXPECT_EQ(s.marginDelta.x, k.delta.x) << k.name;
    EXPECT_DOUBLE_EQ(s.stageManagerMarginDelta, k.stageDelta) << k.name;
  }
  // The Dock at the left without margin: one point off its side, half a point of correction.
  c.margin = -1;
  c.stageManagerMargin = 0;
  c.windowVisibleScreenRect = Rect(60, 25, 1380, 875);
  PresetParameterSet p;
  PresetPreviewScreen s = presetPreviewScreen(p, c);
  EXPECT_EQ(s.marginRect, Rect(61, 25, 1379, 875));
  EXPECT_DOUBLE_EQ(s.marginDelta.x, -0.5);
  // A preset with nothing set previews a third of V wide, half of V tall, at M's corner.
  c.windowVisibleScreenRect = Rect(0, 25, 1440, 875);
  s = presetPreviewScreen(p, c);
  EXPECT_EQ(presetPreviewRect(p, c, s), Rect(0, 25, 480, 438));
  p.widthFlag = p.xFlag = true;
  p.widthUnitTag = p.xUnitTag = 1;
  p.widthValue = 40;
  p.xValue = 10;
  EXPECT_EQ(presetPreviewRect(p, c, s), Rect(144, 25, 576, 438));
}

TEST(PresetParametersTest, MapScaleAndGridLayout) {
  // The map keeps the display's shape, centred in a view of any other shape.
  struct Area {
    double width, height;
    Rect margin, area;
  } areas[] = {
      {450, 170, Rect(0, 0, 1920, 1080), Rect(75, 1, 299, 168)},  // a wide view: bands at the sides
      {290, 170, Rect(0, 25, 1440, 840), Rect(1, 1, 288, 168)},   // 12:7 in 288 × 168: all of it
      {290, 170, Rect(0, 0, 1080, 1920), Rect(97, 1, 95, 168)},   // a portrait display
      {290, 170, Rect(0, 0, 3840, 1080), Rect(1, 44, 288, 81)},   // a very wide one: bands above and below
      {290, 170, Rect(), Rect(1, 1, 288, 168)},                   // no display: the whole view
  };
  for (const Area& a : areas) {
    const Rect area = presetMapArea(a.width, a.height, a.margin);
    EXPECT_EQ(area, a.area) << a.margin.size.width << " x " << a.margin.size.height;
    if (a.margin.size.width > 0) {
      EXPECT_NEAR(area.size.width / area.size.height, a.margin.size.width / a.margin.size.height, 0.02);
    }
  }
  EXPECT_EQ(presetMapRect(Rect(720, 445, 720, 420), Rect(0, 25, 1440, 840), Rect(1, 1, 288, 168)),
            Rect(145, 85, 144, 84));
  EXPECT_EQ(presetMapRect(Rect(2000, 0, 100, 100), Rect(0, 0, 1000, 800), Rect(1, 1, 100, 80)), Rect());
  const auto cells = presetGridCells(0, 100, 3);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_DOUBLE_EQ(cells[0].width, 33);
  EXPECT_DOUBLE_EQ(cells[1].width, 32);
  EXPECT_DOUBLE_EQ(cells[2].width, 33);
  EXPECT_DOUBLE_EQ(cells[1].start, 34);
  EXPECT_EQ(presetGridCells(0, 100, 0).size(), 1u);
  EXPECT_EQ(presetGridCells(0, 100, 15).size(), 10u);
  // 301 points of cells in three columns: the remainder point goes to the middle one.
  struct Case {
    double x;
    std::int64_t column;
  };
  for (const Case& c : {Case{-4, 1}, Case{100.5, 1}, Case{100.6, 2}, Case{202.5, 2}, Case{202.6, 3}, Case{900, 3}})
    EXPECT_EQ(presetGridIndex(c.x, 0, 303, 3), c.column) << c.x;
}

TEST(PresetParametersTest, HitZones) {
  const Rect r(100, 100, 100, 80);
  PresetParameterSet all;
  all.xFlag = all.yFlag = all.widthFlag = all.heightFlag = true;
  PresetParameterSet noX = all;
  noX.xFlag = false;
  struct Case {
    const char* name;
    const PresetParameterSet* p;
    Point point;
    int type;
  };
  const Case cases[] = {
      {"corner reaches 5 in", &all, Point{196, 176}, kPresetDragBottomRight},
      {"6 in moves", &all, Point{194, 174}, kPresetDragMove},
      {"top-left", &all, Point{100, 100}, kPresetDragTopLeft},
      {"right edge", &all, Point{203, 140}, kPresetDragRight},
      {"top edge", &all, Point{150, 97}, kPresetDragTop},
      {"no x: no left edge", &noX, Point{100, 140}, kPresetDragMoveVertical},
      {"no x: bottom-left is the bottom edge", &noX, Point{100, 180}, kPresetDragBottom},
      {"outside", &all, Point{20, 20}, kPresetDragNone},
  };
  for (const Case& c : cases) EXPECT_EQ(presetDragTypeAt(*c.p, r, c.point), c.type) << c.name;
}

TEST(PresetParametersTest, DraggingMovesResizesAndSelectsCells) {
  // M 1000 x 800 on a map of 200 x 160: one view point is five screen points.
  const PresetPreviewScreen s = plainScreen();
  const Rect map(1, 1, 200, 160);
  PresetParameterSet p = pixelFrameParameters(100, 100, 400, 300);
  const Rect start(100, 100, 400, 300);
  auto drag = [&](const PresetParameterSet& q, int type, Point to, bool shift = false, bool option = false) {
    PresetDragStart d{type, Point{50, 50}, start, Point{}};
    return presetDragUpdate(q, s, map, d, to, shift, option);
  };
  // Moves: past the right margin it stops on it; Shift holds a diagonal move to the horizontal.
  PresetDragResult m = drag(p, kPresetDragMove, Point{250, 50});
  EXPECT_DOUBLE_EQ(m.parameters.xValue, 600);
  m = drag(p, kPresetDragMove, Point{60, 60}, true);
  EXPECT_DOUBLE_EQ(m.parameters.xValue, 150);
  EXPECT_DOUBLE_EQ(m.parameters.yValue, 100);
  // Centre anchor: within five view points of the centred position snaps to 0; left never snaps.
  PresetParameterSet centred = p;
  centred.xTag = 1;
  centred.xValue = -200;
  m = drag(centred, kPresetDragMoveHorizontal, Point{50 + 40 + 4, 50});  // 20 points short of centre
  EXPECT_DOUBLE_EQ(m.parameters.xValue, 0);
  m = drag(p, kPresetDragMoveHorizontal, Point{51, 50});
  EXPECT_DOUBLE_EQ(m.parameters.xValue, 105);

  // Resizes.
  PresetDragResult r = drag(p, kPresetDragRight, Point{70, 50});
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 500);
  EXPECT_EQ(r.cursor, PresetDragCursor::EastWest);
  r = drag(p, kPresetDragTop, Point{50, 20});  // 150 above: stops on the margin
  EXPECT_DOUBLE_EQ(r.parameters.yValue, 0);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 400);
  EXPECT_EQ(r.cursor, PresetDragCursor::South);
  r = drag(p, kPresetDragTop, Point{50, 150});  // below the bottom edge: collapsed there
  EXPECT_DOUBLE_EQ(r.parameters.yValue, 400);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 0);
  EXPECT_EQ(r.cursor, PresetDragCursor::North);
  r = drag(p, kPresetDragLeft, Point{48, 50}, false, true);  // Option: both sides by 10
  EXPECT_DOUBLE_EQ(r.parameters.xValue, 90);
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 420);
  PresetParameterSet noX = p;
  noX.xFlag = false;
  r = drag(noX, kPresetDragRight, Point{52, 50}, false, true);  // Option with x off: right only
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 410);
  r = drag(p, kPresetDragBottomRight, Point{90, 60}, true);  // Shift keeps 4:3 inside the drag
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 467);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 350);
  // Shift on the bottom edge with x off: the width follows at the start's proportions to the right;
  // at the right margin it stops and the height is derived back, the edge can only go up.
  r = drag(noX, kPresetDragBottom, Point{50, 70}, true);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 400);
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 533);
  r = drag(noX, kPresetDragBottom, Point{50, 130}, true);
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 900);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 675);
  EXPECT_EQ(r.cursor, PresetDragCursor::North);
  PresetParameterSet flat = p;
  PresetDragStart empty{kPresetDragBottomRight, Point{50, 50}, Rect(100, 100, 0, 300), Point{}};
  r = presetDragUpdate(flat, s, map, empty, Point{60, 60}, true, false);
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 50);  // Shift without a start width has no effect

  // An axis the drag does not touch keeps its precision.
  PresetParameterSet precise = p;
  precise.yUnitTag = precise.heightUnitTag = 1;
  precise.yValue = 12.5;
  precise.heightValue = 33.333;
  PresetDragStart rightEdge{kPresetDragRight, Point{50, 50}, Rect(100, 100, 400, 266.664), Point{}};
  r = presetDragUpdate(precise, s, map, rightEdge, Point{60, 50}, false, false);
  EXPECT_DOUBLE_EQ(r.parameters.heightValue, 33.333);
  EXPECT_DOUBLE_EQ(r.parameters.widthValue, 450);

  // Grid: from cell (4, 2) to (2, 3) of a 6 x 4 grid.
  PresetParameterSet g;
  g.modeType = 1;
  g.horizontalGrid = 6;
  g.verticalGrid = 4;
  const Rect gridMap(1, 1, 600, 400);
  PresetDragStart gs{kPresetDragNone, Point{}, Rect(), Point{4, 2}};
  const PresetDragResult gr = presetDragUpdate(g, s, gridMap, gs, Point{150, 250}, false, false);
  EXPECT_EQ(gr.parameters.xGrid, 2);
  EXPECT_EQ(gr.parameters.widthGrid, 3);
  EXPECT_EQ(gr.parameters.yGrid, 2);
  EXPECT_EQ(gr.parameters.heightGrid, 2);
}

TEST(PresetParametersTest, AFrameInTheParametersTerms) {
  PresetPreviewScreen s;
  s.visibleScreenRect = s.marginRect = Rect(0, 0, 1200, 800);
  PresetParameterSet p;
  struct Case {
    std::int64_t tag, unit;
    Rect frame;
    double x;
  };
  const Case cases[] = {{0, 0, Rect(120, 0, 300, 200), 120}, {0, 1, Rect(120, 0, 300, 200), 10},
                        {1, 0, Rect(450, 0, 300, 200), 0},   {1, 0, Rect(480, 0, 300, 200), 30},
                        {2, 0, Rect(900, 0, 300, 200), 0},   {0, 0, Rect(-50, 0, 300, 200), 0}};
  for (const Case& c : cases) {
    p.xTag = c.tag;
    p.xUnitTag = c.unit;
    EXPECT_DOUBLE_EQ(presetValuesFromFrame(p, c.frame, s).xValue, c.x) << c.tag << " " << c.frame;
  }
  p.widthUnitTag = 1;
  EXPECT_DOUBLE_EQ(presetValuesFromFrame(p, Rect(0, 0, 300, 200), s).widthValue, 25);

  PresetParameterSet g;
  g.horizontalGrid = 4;
  g.verticalGrid = 0;
  PresetParameterSet cells = presetGridFromFrame(g, Rect(310, 0, 580, 800), s);
  EXPECT_EQ(cells.xGrid, 2);
  EXPECT_EQ(cells.widthGrid, 2);
  EXPECT_EQ(cells.verticalGrid, 1);
  EXPECT_EQ(cells.heightGrid, 1);
  EXPECT_EQ(presetGridFromFrame(g, Rect(-40, 0, 100, 100), s).xGrid, 1);
  EXPECT_EQ(presetGridFromFrame(g, Rect(1200, 0, 100, 100), s).xGrid, 4);
}

}  // namespace
