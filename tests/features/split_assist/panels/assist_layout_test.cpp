// Where the open split assist's panels go: the list's size for its candidates, the icon metrics,
// the corner radius, the placement over the placed window and against a screen edge, and the icon
// panel and toolbar along the selected thumbnail. Frames in bottom-left coordinates.
#include "features/split_assist/panels/assist_layout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace split_assist;

AssistItemMetrics layoutTestMetrics(double textFieldHeight = 0, double textFieldOffset = 0) {
  AssistItemMetrics m;
  m.item = Size{200, 150};
  m.image = Size{200, 150 - textFieldHeight};
  m.blank = 20;
  m.textFieldHeight = textFieldHeight;
  m.textFieldOffset = textFieldOffset;
  m.horizontalMax = 4;
  m.verticalMax = 3;
  m.maximum = 4;
  return m;
}

TEST(AssistLayoutTest, LayoutTypeAndSpacingFollowTheEdge) {
  const AssistItemMetrics titled = layoutTestMetrics(20, 6);
  EXPECT_EQ(assistLayoutType(3), 0);
  EXPECT_EQ(assistLayoutType(4), 0);
  EXPECT_EQ(assistLayoutType(1), 1);
  EXPECT_EQ(assistLayoutType(2), 1);
  EXPECT_EQ(assistItemSpacing(0, titled), 16);  // nearest(0.8 * 20)
  EXPECT_EQ(assistItemSpacing(1, titled), 26);  // the blank and the titles' room
  EXPECT_EQ(assistItemSpacing(1, layoutTestMetrics()), 20);
}

TEST(AssistLayoutTest, ListSizeForItsCandidates) {
  struct Case {
    const char* name;
    int layoutType, count;
    double textFieldHeight, textFieldOffset;
    unsigned maximum;
    int snapEdge;
    AssistInsets insets;
    int edgeType;
    Size list;
  };
  // b11 = 22, the scrolling insets nearest(2.6 * 20) = 52; reference 1440 x 875, margin 25.
  const Case cases[] = {
      {"no candidates still one item", 0, 0, 0, 0, 4, 0, {22, 22, 22, 22}, 0, Size{244, 194}},
      {"a full row does not scroll", 0, 4, 0, 0, 4, 0, {22, 22, 22, 22}, 0, Size{22 + 848 + 22, 194}},
      {"one more scrolls at the maximum count", 0, 5, 0, 0, 4, 0, {22, 52, 22, 52}, 1, Size{52 + 848 + 52, 194}},
      {"below the maximum it stretches", 0, 5, 0, 0, 10, 0, {22, 52, 22, 52}, 1, Size{1440 - 50, 194}},
      {"a column keeps the titles' room", 1, 2, 20, 6, 4, 0, {28, 22, 22, 22}, 0, Size{244, 22 + 326 + 28}},
      {"a scrolling column drops it", 1, 4, 20, 6, 3, 0, {52, 22, 52, 22}, 2, Size{244, 52 + 502 + 52}},
      {"snapped to the left edge", 1, 1, 0, 0, 4, 1, {22, 20, 22, 22}, 0, Size{242, 194}},
      {"snapped to the top edge", 0, 1, 0, 0, 4, 3, {22, 22, 20, 22}, 0, Size{244, 192}},
  };
  for (const Case& c : cases) {
    AssistItemMetrics m = layoutTestMetrics(c.textFieldHeight, c.textFieldOffset);
    m.maximum = c.maximum;
    const double spacing = assistItemSpacing(c.layoutType, m);
    const AssistListSize s = assistListSize(c.layoutType, c.count, m, spacing, Rect(0, 0, 1440, 875), 25, c.snapEdge);
    EXPECT_EQ(s.insets, c.insets) << c.name;
    EXPECT_EQ(s.edgeType, c.edgeType) << c.name;
    EXPECT_EQ(s.list, c.list) << c.name;
    EXPECT_EQ(s.scroll, Rect(c.insets.left, c.insets.bottom, c.list.width - c.insets.left - c.insets.right,
                             c.list.height - c.insets.top - c.insets.bottom))
        << c.name;
  }
}

TEST(AssistLayoutTest, AfterAPlacementTheListKeepsItsFrameUntilItsCandidatesFit) {
  struct Case {
    const char* name;
    int layoutType, countBefore;
    unsigned maximum;
    Rect frame;
    int countAfter;
    std::optional<Rect> after;  // none: the frame stays
    Rect scroll;
  };
  const Case cases[] = {
      {"still too many for the row", 0, 6, 4, Rect(100, 50, 952, 194), 5, std::nullopt, Rect()},
      {"a row that never scrolled", 0, 3, 4, Rect(100, 50, 676, 194), 2, std::nullopt, Rect()},
      {"the row sheds its buttons about its centre", 0, 5, 4, Rect(100, 50, 953, 194), 4, Rect(130, 50, 892, 194),
       Rect(22, 22, 848, 150)},
      {"a stretched row keeps the room it had", 0, 5, 10, Rect(25, 50, 1390, 194), 4, Rect(55, 50, 1330, 194),
       Rect(22, 22, 848, 150)},
      {"a column rounds up about its centre", 1, 4, 3, Rect(300, 100, 244, 607), 3, Rect(300, 128, 244, 552),
       Rect(22, 22, 200, 502)},
  };
  for (const Case& c : cases) {
    AssistItemMetrics m = c.layoutType == 1 ? layoutTestMetrics(20, 6) : layoutTestMetrics();
    m.maximum = c.maximum;
    if (c.layoutType == 1) m.verticalMax = c.maximum;
    const double spacing = assistItemSpacing(c.layoutType, m);
    const AssistListSize before = assistListSize(c.layoutType, c.countBefore, m, spacing, Rect(0, 0, 1440, 875), 25, 0);
    const auto after = assistListAfterPlacement(c.layoutType, c.frame, before, c.countAfter, m, spacing, 0);
    ASSERT_EQ(after.has_value(), c.after.has_value()) << c.name;
    if (!after) continue;
    EXPECT_EQ(after->frame, *c.after) << c.name;
    EXPECT_EQ(after->size.edgeType, 0) << c.name;
    EXPECT_EQ(after->size.list, after->frame.size) << c.name;
    EXPECT_EQ(after->size.scroll, c.scroll) << c.name;
  }
}

// Mid-glide each edge is rounded on its own: rounding the size instead would leave the far edge a
// point short of where it is on its way.
TEST(AssistLayoutTest, AGlideRoundsEachEdge) {
  struct Case {
    const char* name;
    Rect from, to;
    double v;
    Rect at;
  };
  const Case cases[] = {
      {"both edges on their way", Rect(10, 0, 100, 50), Rect(20, 0, 102, 50), 0.24, Rect(12, 0, 101, 50)},
      {"the vertical axis", Rect(0, 10, 50, 100), Rect(0, 20, 50, 102), 0.24, Rect(0, 12, 50, 101)},
      {"a far edge that stays", Rect(10.4, 0, 89.6, 50), Rect(30, 0, 70, 50), 0.5, Rect(20, 0, 80, 50)},
      {"the start", Rect(10, 10, 100, 100), Rect(40, 40, 200, 200), 0, Rect(10, 10, 100, 100)},
      {"the end, unrounded", Rect(10, 10, 100, 100), Rect(40.5, 40, 200.25, 200), 1, Rect(40.5, 40, 200.25, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(assistGlideFrame(c.from, c.to, c.v), c.at) << c.name;
}

TEST(AssistLayoutTest, AnInterruptedGlideThatKeptItsCentreIsPutBackOnIt) {
  struct Case {
    const char* name;
    Rect start, end, current;
    std::optional<Rect> centred;
  };
  const Case cases[] = {
      // Centres 200 on x: the glide grows about it; the panel stopped a point off it.
      {"grown from right of the centre", Rect(150, 0, 100, 50), Rect(100, 0, 200, 50), Rect(126, 0, 150, 50),
       Rect(124, 0, 152, 50)},
      {"grown from left of the centre", Rect(150, 0, 100, 50), Rect(100, 0, 200, 50), Rect(124, 0, 150, 50),
       Rect(124, 0, 152, 50)},
      {"shrunk while larger than the end", Rect(50, 0, 300, 50), Rect(100, 0, 200, 50), Rect(76, 0, 250, 50),
       Rect(76, 0, 248, 50)},
      {"half a point off", Rect(150, 0, 100, 50), Rect(100, 0, 200, 50), Rect(125, 0, 151, 50), Rect(124, 0, 152, 50)},
      {"on the centre already", Rect(150, 0, 100, 50), Rect(100, 0, 200, 50), Rect(125, 0, 150, 50), std::nullopt},
      {"more than a point off", Rect(150, 0, 100, 50), Rect(100, 0, 200, 50), Rect(128, 0, 150, 50), std::nullopt},
      {"a glide that moved its centre", Rect(0, 0, 100, 50), Rect(100, 0, 200, 50), Rect(126, 0, 150, 50),
       std::nullopt},
      {"the vertical axis", Rect(0, 150, 50, 100), Rect(0, 100, 50, 200), Rect(0, 126, 50, 150), Rect(0, 124, 50, 152)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assistCentredAfterInterruptedMove(c.start, c.end, c.current), c.centred) << c.name;
}

TEST(AssistLayoutTest, IconMetricsAndCornerRadius) {
  const AssistPanelConstants c = assistPanelConstants(1300);
  struct IconCase {
    Size image;
    double iconSize, iconBlank;
  };
  const IconCase icons[] = {
      {Size{120, 80}, 32, 9}, {Size{200, 160}, 64, 16}, {Size{200, 170}, 68, 17}, {Size{200, 82}, 34, 9}};
  for (const IconCase& i : icons) {
    AssistItemMetrics m = layoutTestMetrics();
    m.image = i.image;
    const AssistIconMetrics icon = assistIconMetrics(m, c);
    EXPECT_EQ(icon.iconSize, i.iconSize) << i.image.width << "x" << i.image.height;
    EXPECT_EQ(icon.iconBlank, i.iconBlank) << i.image.width << "x" << i.image.height;
    EXPECT_EQ(icon.panelOffset, 16);
  }
  // A 32-point icon with a blank of 9 (E = 50) needs two rows of next-area buttons.
  AssistItemMetrics small = layoutTestMetrics();
  small.image = Size{60, 40};
  const AssistIconMetrics icon = assistIconMetrics(small, c);
  EXPECT_EQ(assistIconPanelSize(1, icon, small, c), (Size{50, 93}));
  EXPECT_EQ(assistIconPanelSize(0, icon, layoutTestMetrics(), c), (Size{200, 50}));

  EXPECT_EQ(assistCornerRadius(20, 1200), 22);
  EXPECT_EQ(assistCornerRadius(20, 1015), 12);
  EXPECT_EQ(assistCornerRadius(8, 1200), 10);
  EXPECT_EQ(assistCornerRadius(8, 1015), 6);
}

TEST(AssistLayoutTest, PlacedOverTheWindowIconTowardsTheScreenEdgeToolbarTowardsTheFreeArea) {
  const AssistPanelConstants c = assistPanelConstants(1300);
  struct Case {
    const char* name;
    int edge;
    Rect area, window;
    Size list;
    Rect icon, list_, toolbar;
  };
  const Case cases[] = {
      {"left half", 1, Rect(0, 71, 714, 804), Rect(0, 71, 714, 804), Size{244, 570}, Rect(153, 0, 66, 150),
       Rect(235, 188, 244, 570), Rect(484, 0, 40, 100)},
      {"held inside the area", 1, Rect(0, 71, 400, 804), Rect(0, 71, 700, 804), Size{244, 570}, Rect(58, 0, 66, 150),
       Rect(140, 188, 244, 570), Rect(389, 0, 40, 100)},
      {"off the screen edge", 1, Rect(0, 71, 300, 804), Rect(0, 71, 300, 804), Size{244, 570}, Rect(10, 0, 66, 150),
       Rect(92, 188, 244, 570), Rect(341, 0, 40, 100)},
      {"right half", 2, Rect(726, 71, 714, 804), Rect(726, 71, 714, 804), Size{244, 570}, Rect(1221, 0, 66, 150),
       Rect(961, 188, 244, 570), Rect(916, 0, 40, 100)},
      {"top half", 3, Rect(0, 473, 1440, 402), Rect(0, 473, 1440, 402), Size{500, 194}, Rect(0, 740, 66, 150),
       Rect(470, 530, 500, 194), Rect(0, 425, 40, 100)},
      {"a row too wide ends at the right margin", 4, Rect(0, 71, 1440, 402), Rect(0, 71, 1440, 402), Size{1500, 194},
       Rect(0, 10, 66, 150), Rect(-85, 176, 1500, 194), Rect(0, 375, 40, 100)},
  };
  for (const Case& k : cases) {
    AssistPlacementInput in;
    in.edge = k.edge;
    in.layoutType = assistLayoutType(k.edge);
    in.area = k.area;
    in.window = k.window;
    in.screen = Rect(0, 0, 1440, 900);
    in.visible = Rect(0, 0, 1440, 875);
    in.list = k.list;
    in.icon = Size{66, 150};
    in.toolbar = Size{40, 100};
    in.panelOffset = 16;
    const AssistFrames f = assistPlaceOverWindow(in, c);
    EXPECT_EQ(f.list, k.list_) << k.name;
    EXPECT_EQ(k.edge <= 2 ? f.icon.origin.x : f.icon.origin.y, k.edge <= 2 ? k.icon.origin.x : k.icon.origin.y)
        << k.name;
    EXPECT_EQ(k.edge <= 2 ? f.toolbar.origin.x : f.toolbar.origin.y,
              k.edge <= 2 ? k.toolbar.origin.x : k.toolbar.origin.y)
        << k.name;
    EXPECT_EQ(f.corners, kAssistCornersAll) << k.name;
  }
  // A toolbar that takes no part is not placed.
  AssistPlacementInput in;
  in.edge = 1;
  in.layoutType = 1;
  in.area = in.window = Rect(0, 71, 714, 804);
  in.screen = Rect(0, 0, 1440, 900);
  in.visible = Rect(0, 0, 1440, 875);
  in.list = Size{244, 570};
  EXPECT_TRUE(platform::rectIsEmpty(assistPlaceOverWindow(in, c).toolbar));
  EXPECT_TRUE(platform::rectIsEmpty(assistPlaceOverWindow(in, c).icon));
}

TEST(AssistLayoutTest, SnappedAgainstTheScreenEdgeAndSlidUnderThePointer) {
  const AssistPanelConstants c = assistPanelConstants(1300);
  AssistPlacementInput in;
  in.edge = 1;
  in.layoutType = 1;
  in.window = Rect(0, 71, 714, 804);
  in.screen = Rect(0, 0, 1440, 900);
  in.list = Size{242, 570};
  const AssistInsets insets{22, 20, 22, 22};
  struct Case {
    Point pointer;
    double listY;
    bool outside;
  };
  // The end slots' centres lie at 285 and 661 before any slide.
  const Case cases[] = {{Point{5, 300}, 188, false}, {Point{5, 700}, 227, false},
                        {Point{5, 870}, 305, false},  // slid, then held 25 below the top
                        {Point{5, 890}, 305, true},   // ... which leaves the pointer above the list
                        {Point{5, 100}, 25, false},  {Point{600, 300}, 188, true}};
  for (const Case& k : cases) {
    const AssistFrames f = assistPlaceSnapped(in, insets, Size{200, 150}, k.pointer, c);
    EXPECT_EQ(f.list, Rect(-1, k.listY, 242, 570)) << k.pointer.y;
    EXPECT_EQ(f.pointerOutside, k.outside) << k.pointer.x << "," << k.pointer.y;
    EXPECT_EQ(f.corners, kAssistCornerTopRight | kAssistCornerBottomRight);
    EXPECT_TRUE(platform::rectIsEmpty(f.icon));
  }
  // On the top edge the row hangs 1 point over it; the toolbar below, centred.
  in.edge = 3;
  in.layoutType = 0;
  in.window = Rect(0, 473, 1440, 427);
  in.list = Size{500, 192};
  in.toolbar = Size{100, 34};
  const AssistFrames top = assistPlaceSnapped(in, AssistInsets{22, 22, 20, 22}, Size{200, 150}, Point{720, 800}, c);
  EXPECT_EQ(top.list, Rect(470, 709, 500, 192));
  EXPECT_EQ(top.toolbar, Rect(670, 670, 100, 34));
  EXPECT_EQ(top.corners, kAssistCornerBottomLeft | kAssistCornerBottomRight);
}

TEST(AssistLayoutTest, IconPanelAndToolbarFollowTheSelectedThumbnail) {
  const AssistPanelConstants c = assistPanelConstants(1300);
  struct Case {
    Rect selected;
    double iconX, toolbarX;
  };
  const Case cases[] = {{Rect(300, 22, 200, 150), 440, 450},
                        {Rect(0, 22, 40, 150), 100, 70},     // the icon held to the list's start
                        {Rect(780, 22, 20, 150), 780, 840},  // ... and to its end
                        {Rect(-90, 22, 20, 150), 100, 25}};  // the toolbar held inside the visible frame
  for (const Case& k : cases) {
    AssistFrames f;
    f.list = Rect(100, 200, 800, 194);
    f.icon = Rect(0, 410, 120, 50);
    f.toolbar = Rect(0, 170, 100, 34);
    assistAlongSelected(0, k.selected, Rect(0, 0, 1440, 875), c, f);
    EXPECT_EQ(f.icon.origin.x, k.iconX) << k.selected.origin.x;
    EXPECT_EQ(f.toolbar.origin.x, k.toolbarX) << k.selected.origin.x;
    EXPECT_EQ(f.icon.origin.y, 410);
  }
}

}  // namespace

namespace {

using namespace split_assist;

// 20 items of 200 with spacing 16 (pitch 216), 7 of them fitting into 1496.
AssistStrip layoutTestStrip() {
  AssistStrip s;
  s.itemLength = 200;
  s.spacing = 16;
  s.count = 20;
  s.visibleLength = 7 * 216 - 16;
  s.maxCount = 7;
  return s;
}

TEST(AssistStripTest, ScrollingToAnItem) {
  const AssistStrip strip = layoutTestStrip();
  struct Case {
    const char* name;
    double offset;
    int item;
    bool center;
    int nextIndex;
    double expected;
  };
  const Case cases[] = {
      {"a wholly visible item stays", 0, 3, true, 0, 0},
      {"centred", 0, 10, true, 0, 10 * 216 + 100 - 748},
      {"a step looks four items ahead, brought to the trailing edge", 0, 7, true, 1, 11 * 216 + 200 - 1496},
      {"near the end the item itself is centred", 2100, 17, true, 1, strip.maxOffset()},
      {"a step back brings the look-ahead to the leading edge", 2000, 8, true, -1, 4 * 216},
      {"a step of two does not look ahead and the sign picks the edge", 0, 9, false, 2, 9 * 216 + 200 - 1496},
      {"no step: the nearer edge", 2000, 2, false, 0, 2 * 216},
      {"centring held at the start", 500, 0, true, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assistScrollOffsetForItem(strip, c.offset, c.item, c.center, c.nextIndex), c.expected) << c.name;
  AssistStrip fits = strip;
  fits.count = 5;
  EXPECT_EQ(assistScrollOffsetForItem(fits, 0, 4, true, 1), 0);
}

TEST(AssistStripTest, EdgeButtonsAndTheirArrows) {
  const AssistStrip strip = layoutTestStrip();
  EXPECT_EQ(assistEdgeButtonItem(strip, 0, true), std::nullopt);
  EXPECT_EQ(assistEdgeButtonItem(strip, 0, false), std::optional<int>(7));
  EXPECT_EQ(assistEdgeButtonItem(strip, 216 * 3 + 50, true), std::optional<int>(3));
  // One point before lies in the gap after item 2: item 2 comes in, and the next press goes on.
  EXPECT_EQ(assistEdgeButtonItem(strip, 216 * 3, true), std::optional<int>(2));
  EXPECT_EQ(assistEdgeButtonItem(strip, 216 * 2, true), std::optional<int>(1));
  EXPECT_EQ(assistEdgeButtonItem(strip, strip.maxOffset(), false), std::nullopt);

  EXPECT_EQ(assistEdgeArrows(strip, 0), (AssistEdgeArrows{true, false, true}));
  EXPECT_EQ(assistEdgeArrows(strip, 300), (AssistEdgeArrows{true, true, true}));
  EXPECT_EQ(assistEdgeArrows(strip, strip.maxOffset()), (AssistEdgeArrows{true, true, false}));
  EXPECT_EQ(assistEdgeArrows(strip, strip.maxOffset() - 0.05), (AssistEdgeArrows{true, true, false}));
  AssistStrip fits = strip;
  fits.count = 7;
  EXPECT_EQ(assistEdgeArrows(fits, 0), AssistEdgeArrows{});
}

}  // namespace

namespace {

TEST(AssistLayoutTest, ASnapOpenedAssistFadesWithThePointersDistanceAndClosesPastItsMargin) {
  // A column of 200 x 120 thumbnails: 120 points above and below, 50 to the sides.
  const Rect around(0, 100, 240, 400);
  const Size item{200, 120};
  struct Case {
    const char* name;
    Point pointer;
    std::optional<double> factor;
  } cases[] = {
      {"inside", Point{100, 300}, 0.0},
      {"60 above", Point{100, 560}, 0.4},
      {"120 below, the margin's end", Point{100, -20}, 0.8},
      {"121 below", Point{100, -21}, std::nullopt},
      {"25 to the right", Point{265, 300}, 0.4},
      {"51 to the left", Point{-51, 300}, std::nullopt},
      {"beside a corner's edge line", Point{-25, 500.5}, 0.4},
      {"inside the corner's ellipse", Point{255, 530},
       0.8 * std::hypot(15.0, 30.0) / (1.0 / std::sqrt(0.2 / 2500 + 0.8 / 14400))},
      {"past the corner's ellipse", Point{290, 600}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> f = assistSnapFadeFactor(around, c.pointer, item, 1);
    ASSERT_EQ(f.has_value(), c.factor.has_value()) << c.name;
    if (f) {
      EXPECT_NEAR(*f, *c.factor, 1e-9) << c.name;
    }
  }
  // A row: a quarter of a thumbnail above and below, a whole one to the sides.
  EXPECT_NEAR(*assistSnapFadeFactor(around, Point{100, 515}, item, 0), 0.4, 1e-9);
  EXPECT_NEAR(*assistSnapFadeFactor(around, Point{340, 300}, item, 0), 0.4, 1e-9);
}

}  // namespace
