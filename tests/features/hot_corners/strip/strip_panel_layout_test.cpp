// The open strip's geometry as tables: the panel against each corner with its margins, scrolling
// mode, rounded corner and page buttons; the fade of a kept-open strip; the wheel's selection steps
// with the end-stop; the selection after a removal; where a new window goes.
#include "features/hot_corners/strip/strip_panel_layout.h"

#include <gtest/gtest.h>

namespace {

using hot_corners::StripInsertKey;
using hot_corners::StripPanelInput;
using hot_corners::StripPanelLayout;
using platform::Point;
using platform::Rect;

StripPanelInput stripInput(int corner, std::size_t count, double blank = 10) {
  StripPanelInput in;
  in.corner = corner;
  in.screen = Rect{0, 0, 1440, 900};
  in.count = count;
  in.cell = platform::Size{200, 150};
  in.spacing = 8;
  in.blank = blank;
  in.maxCount = 5;
  in.maximumCount = 12;
  return in;
}

TEST(StripPanelLayoutTest, MarginsFrameAndRoundedCornerAtEachCorner) {
  struct Case {
    int corner;
    double upper, left, lower, right;
    Rect panel;
    std::uint32_t rounded;
  } cases[] = {
      // Three cells: 3 x 208 - 8 = 616 wide, 150 high; blank 10, far margins 11.
      {1, 10, 10, 11, 11, Rect{-1, 901 - 171, 637, 171}, 8},
      {2, 11, 10, 10, 11, Rect{-1, -1, 637, 171}, 2},
      {3, 11, 11, 10, 10, Rect{1441 - 637, -1, 637, 171}, 1},
      {4, 10, 11, 11, 10, Rect{1441 - 637, 901 - 171, 637, 171}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    const StripPanelLayout l = hot_corners::stripPanelLayout(stripInput(c.corner, 3));
    EXPECT_EQ(l.upper, c.upper);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.lower, c.lower);
    EXPECT_EQ(l.right, c.right);
    EXPECT_EQ(l.panel, c.panel);
    EXPECT_EQ(l.rectCorner, c.rounded);
    EXPECT_EQ(l.cornerRadius, 12) << "macOS 11 and later";
    EXPECT_EQ(l.edgeType, 0);
    EXPECT_EQ(l.scroll, (Rect{c.left, c.upper, 616, 150}));
  }
}

TEST(StripPanelLayoutTest, FittingScrollingAndEdgeToEdgeStrips) {
  struct Case {
    const char* what;
    std::size_t count;
    unsigned maxCount, maximumCount;
    double blank;
    int scale;
    double contentWidth, left;
    int edgeType;
    bool edgeToEdge;
    Rect leading;
  } cases[] = {
      {"no windows: room for one", 0, 5, 12, 10, 1, 200, 10, 0, false, Rect{}},
      {"exactly maxCount: everything fits", 5, 5, 12, 10, 1, 5 * 208 - 8, 10, 0, false, Rect{}},
      // The limit stops the strip and the display has room: maxCount cells and page buttons of the
      // end margin 26, narrowed by one on a 1x display.
      {"the user's limit stops it", 6, 5, 5, 10, 1, 5 * 208 - 8, 26, 1, false, Rect{0, 11, 26, 150}},
      {"the user's limit, a 2x display", 6, 5, 5, 10, 2, 5 * 208 - 8, 26, 1, false, Rect{0, 11, 26, 150}},
      {"an odd margin on 1x: one thinner, one in", 6, 5, 5, 15, 1, 5 * 208 - 8, 39, 1, false, Rect{1, 17, 38, 150}},
      {"an odd margin on 2x: the margin", 6, 5, 5, 15, 2, 5 * 208 - 8, 39, 1, false, Rect{0, 17, 39, 150}},
      {"the display stops it: edge to edge", 6, 5, 12, 10, 1, 1442 - 52, 26, 1, true, Rect{0, 11, 26, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StripPanelInput in = stripInput(2, c.count, c.blank);
    in.maxCount = c.maxCount;
    in.maximumCount = c.maximumCount;
    in.scaleFactor = c.scale;
    const StripPanelLayout l = hot_corners::stripPanelLayout(in);
    EXPECT_EQ(l.content.width, c.contentWidth);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.edgeType, c.edgeType);
    EXPECT_EQ(l.edgeToEdge, c.edgeToEdge);
    EXPECT_EQ(l.leading, c.leading);
    if (c.edgeToEdge) {
      EXPECT_EQ(l.panel.size.width, 1442) << "a point past each end";
      EXPECT_EQ(l.rectCorner, 15u);
      EXPECT_EQ(l.cornerRadius, 0);
    } else if (c.edgeType != 0) {
      EXPECT_EQ(l.trailing.origin.x, l.panel.size.width - c.leading.origin.x - c.leading.size.width);
    }
  }
}

TEST(StripPanelLayoutTest, RadiusAndVerticalStrip) {
  struct Case {
    double blank;
    std::int32_t version;
    double radius;
  } radii[] = {{10, 1300, 12}, {10, 15, 7}, {20, 1300, 22}, {20, 15, 12}};
  for (const auto& c : radii) {
    StripPanelInput in = stripInput(1, 2, c.blank);
    in.systemVersion = c.version;
    EXPECT_EQ(hot_corners::stripPanelLayout(in).cornerRadius, c.radius) << c.blank << " " << c.version;
  }
  // A column at the right-top corner that scrolls: buttons at its top and bottom ends.
  StripPanelInput in = stripInput(4, 7);
  in.layoutType = 1;
  in.maximumCount = 5;
  const StripPanelLayout l = hot_corners::stripPanelLayout(in);
  EXPECT_EQ(l.edgeType, 2);
  EXPECT_EQ(l.content, (platform::Size{200, 5 * 158 - 8}));
  EXPECT_EQ(l.upper, 26);
  EXPECT_EQ(l.lower, 26);
  EXPECT_EQ(l.leading, (Rect{11, 0, 200, 26}));
  EXPECT_EQ(l.trailing, (Rect{11, l.panel.size.height - 26, 200, 26}));
}

// Cut to its display, the strip loses the point it lies past the corner's edges, the cells staying
// where they were on screen; built against a work area (Preferences' preview) it stays inside it.
TEST(StripPanelLayoutTest, CutToItsDisplayOrWorkArea) {
  const Rect screen{0, 0, 1440, 900}, workArea{0, 30, 1440, 846};  // a 30-high panel below, 24 above
  struct Case {
    const char* what;
    int corner;
    std::size_t count;
    Rect layoutOn, cutTo, panel, scroll;
    double upper, left, lower, right;
  } cases[] = {
      {"left-bottom", 2, 3, screen, screen, Rect{0, 0, 636, 170}, Rect{9, 11, 616, 150}, 11, 9, 9, 11},
      {"right-top", 4, 3, screen, screen, Rect{804, 730, 636, 170}, Rect{11, 9, 616, 150}, 9, 11, 11, 9},
      {"right-bottom of a work area", 3, 3, workArea, workArea, Rect{804, 30, 636, 170}, Rect{11, 11, 616, 150}, 11, 11,
       9, 9},
      {"left-top of a work area", 1, 3, workArea, workArea, Rect{0, 706, 636, 170}, Rect{9, 9, 616, 150}, 9, 9, 11, 11},
      {"edge to edge: a point off each end", 2, 9, screen, screen, Rect{0, 0, 1440, 170}, Rect{25, 11, 1390, 150}, 11,
       25, 9, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StripPanelInput in = stripInput(c.corner, c.count);
    in.screen = c.layoutOn;
    const StripPanelLayout whole = hot_corners::stripPanelLayout(in);
    const StripPanelLayout l = hot_corners::stripPanelCutTo(whole, c.cutTo);
    EXPECT_EQ(l.panel, c.panel);
    EXPECT_EQ(l.scroll, c.scroll);
    EXPECT_EQ(l.upper, c.upper);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.lower, c.lower);
    EXPECT_EQ(l.right, c.right);
    // The first cell's top-left on screen stays put.
    EXPECT_EQ(l.panel.minX() + l.scroll.origin.x, whole.panel.minX() + whole.scroll.origin.x);
    EXPECT_EQ(l.panel.maxY() - l.scroll.origin.y, whole.panel.maxY() - whole.scroll.origin.y);
  }
  const StripPanelInput inside = stripInput(2, 3);
  StripPanelLayout away = hot_corners::stripPanelLayout(inside);
  away.panel.origin = Point{100, 100};
  EXPECT_EQ(hot_corners::stripPanelCutTo(away, screen).panel, away.panel) << "wholly on it: unchanged";
}

TEST(StripPanelLayoutTest, TheStripFadesAsThePointerLeavesIt) {
  // A row 400 x 100 with items 200 x 150: bands 38 high above and below, 200 wide at the sides.
  const Rect r{0, 0, 400, 100};
  const platform::Size item{200, 150};
  struct Case {
    Point p;
    std::optional<double> alpha;
  } cases[] = {
      {{400, 100}, 1.0},              // on the strip's edge
      {{200, 119}, 1 - 0.8 * 0.5},    // half way up the band above
      {{200, 138}, 0.2},              // its outer edge
      {{200, 139}, std::nullopt},     // past it: the corner's action ends
      {{-100, 50}, 0.6},              // half way into the left band
      {{400.5, 119}, 1 - 0.8 * 0.5},  // within a point of the edge line: the band's rule
      {{600, 138}, std::nullopt},     // the far corner of the corner box lies off the ellipse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    const auto alpha = hot_corners::stripFadeAlpha(r, item, false, c.p);
    ASSERT_EQ(alpha.has_value(), c.alpha.has_value());
    if (alpha) {
      EXPECT_NEAR(*alpha, *c.alpha, 1e-9);
    }
  }
  const auto inBox = hot_corners::stripFadeAlpha(r, item, false, Point{450, 110});
  ASSERT_TRUE(inBox);
  EXPECT_GT(*inBox, 0.2);
  EXPECT_LT(*inBox, 1.0);
}

TEST(StripPanelLayoutTest, TheWheelStepsWrapsAndStopsAtTheEnds) {
  struct Step {
    std::optional<std::size_t> from;
    double delta;
    bool latchBefore;
    std::optional<std::size_t> to;
    bool latchAfter;
  } steps[] = {
      {std::nullopt, -1, false, 0, false},  // none selected: the first
      {std::nullopt, 1, false, 0, true},    // backward from none sets the end-stop
      {1, -1, false, 2, false},
      {3, -1, false, 4, true},            // onto the last: the end-stop
      {4, -1, true, std::nullopt, true},  // held at the last
      {4, -1, false, 0, false},           // released: wraps
      {0, 1, false, 4, false},            // backward from the first wraps
      {1, 1, false, 0, true},
  };
  for (const auto& s : steps) {
    bool latch = s.latchBefore;
    EXPECT_EQ(hot_corners::stripWheelSelection(5, s.from, s.delta, 1, false, &latch), s.to);
    EXPECT_EQ(latch, s.latchAfter);
  }
  bool latch = false;
  EXPECT_EQ(hot_corners::stripWheelSelection(5, std::nullopt, -1, 1, true, &latch), std::optional<std::size_t>(4));
  EXPECT_TRUE(latch) << "an inverted strip starts from its last item";
  EXPECT_EQ(hot_corners::stripWheelStepSize(-120, 50), 3u);
  EXPECT_EQ(hot_corners::stripWheelStepSize(-120, 0), 1u);
  latch = false;
  EXPECT_EQ(hot_corners::stripWheelSelection(8, 1, -120, 3, false, &latch), std::optional<std::size_t>(4));
}

TEST(StripPanelLayoutTest, SelectionAfterARemovalAndPlaceOfANewWindow) {
  // By index, kept within what remains; the focused window; past the end: the last item.
  EXPECT_EQ(hot_corners::stripSelectionAfterRemoval(3, 3, 0, std::nullopt, true), 2u);
  EXPECT_EQ(hot_corners::stripSelectionAfterRemoval(3, 1, -1, std::nullopt, true), 0u);
  EXPECT_EQ(hot_corners::stripSelectionAfterRemoval(3, 0, -1, std::nullopt, true), 0u);
  EXPECT_EQ(hot_corners::stripSelectionAfterRemoval(3, 2, 0, 1, false), 1u);
  EXPECT_EQ(hot_corners::stripSelectionAfterRemoval(3, 2, 0, std::nullopt, false), 2u) << "the mended place";

  const std::vector<StripInsertKey> items = {{false, 0, true}, {false, 0, true}, {false, 3, true}, {true, 0, true}};
  EXPECT_EQ(hot_corners::stripInsertIndex(items, {false, 0, true}, false), 0u) << "in front of its group";
  EXPECT_EQ(hot_corners::stripInsertIndex(items, {false, 0, true}, true), 2u) << "inverted: after its group";
  EXPECT_EQ(hot_corners::stripInsertIndex(items, {true, 3, true}, false), 4u) << "no group: appended";
  EXPECT_EQ(hot_corners::stripInsertIndex(items, {true, 3, true}, true), 0u) << "inverted, no group: first";
  EXPECT_EQ(hot_corners::stripInsertIndex(items, {false, 0, false}, false), 4u) << "off the centre stage";
}

}  // namespace
