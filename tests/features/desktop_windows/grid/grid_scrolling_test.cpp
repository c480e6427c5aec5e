// Where the desktop-windows grid scrolls: durations by travel, an item just into view or centred
// (a sideways step looking half a row ahead), a display's section, and the slide when the pointer
// leaves a sideways grid beside a cut-off thumbnail. Worked examples with numbers.
#include <gtest/gtest.h>

#include "features/desktop_windows/grid/grid_scrolling.h"

namespace desktop_windows {
namespace {

using platform::Point;
using platform::Rect;

TEST(GridScrollingTest, DurationGrowsWithTheTravelBetweenAQuarterAndHalfASecond) {
  const Rect v(0, 0, 1000, 300);
  struct Case {
    double delta, seconds;
  } cases[] = {{0, 0.25}, {100, 0.25}, {-100, 0.25}, {550, 0.375}, {-550, 0.375}, {1000, 0.5}, {4000, 0.5}};
  for (const Case& c : cases) EXPECT_NEAR(gridScrollDuration(c.delta, v), c.seconds, 1e-9) << c.delta;
}

// A row of 10 thumbnails 100 wide, 6 columns, 450 of a 1000-wide document visible at x = 200.
GridScrollView row(double visibleX) {
  GridScrollView g;
  g.document = Rect(0, 0, 1000, 120);
  g.visible = Rect(visibleX, 0, 450, 120);
  g.horizontal = true;
  g.layoutColumn = 6;
  return g;
}
GridScrollItem rowItem(std::int64_t i) {
  GridScrollItem item;
  item.frame = Rect(i * 100.0, 0, 100, 120);
  item.item = i;
  item.sectionCount = 10;
  item.frameInSection = [](std::int64_t k) { return Rect(k * 100.0, 0, 100, 120); };
  return item;
}

TEST(GridScrollingTest, ItemsComeIntoViewAtTheNearerEdgeOrCentred) {
  struct Case {
    const char* name;
    double visibleX;
    std::int64_t item;
    bool center;
    int step;
    bool animate;
    std::optional<GridScrollTarget> expected;
  } cases[] = {
      {"visible, not centred: stays", 200, 3, false, 1, true, std::nullopt},
      {"visible, centred without sections: stays", 200, 3, true, 0, true, std::nullopt},
      {"right of view, step +1: trailing edge", 200, 7, false, 1, true, GridScrollTarget{Point{350, 0}, 150}},
      {"left of view, step -1: leading edge", 200, 1, false, -1, true, GridScrollTarget{Point{100, 0}, -100}},
      {"left of view, not animated: leading edge", 200, 1, false, 1, false, GridScrollTarget{Point{100, 0}, -100}},
      // Step +1 from item 6: item 9 (three on) is cut off, so it comes to the trailing edge.
      {"centred step looks three ahead", 200, 6, true, 1, true, GridScrollTarget{Point{550, 0}, 350}},
      // Item 8 + 3 does not exist: item 8 is centred, measured to the document's end.
      {"centred near the end", 200, 8, true, 1, true, GridScrollTarget{Point{550, 0}, 350}},
      {"centred near the start", 400, 1, true, 0, true, GridScrollTarget{Point{0, 0}, -400}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gridScrollToItem(row(c.visibleX), rowItem(c.item), c.center, c.step, c.animate), c.expected) << c.name;

  GridScrollView all = row(0);
  all.visible = all.document;
  EXPECT_FALSE(gridScrollToItem(all, rowItem(9), true, 1, true)) << "a grid that shows everything never scrolls";
}

TEST(GridScrollingTest, VerticalGridsAndTheFirstSectionsHeader) {
  GridScrollView g;
  g.document = Rect(0, 0, 600, 2000);
  g.visible = Rect(0, 500, 600, 400);
  g.layoutColumn = 3;
  GridScrollItem below;
  below.frame = Rect(200, 1000, 200, 150);
  EXPECT_EQ(gridScrollToItem(g, below, false, 1, true), (GridScrollTarget{Point{0, 750}, 250})) << "bottom edge";
  GridScrollItem above;
  above.frame = Rect(0, 300, 200, 150);
  EXPECT_EQ(gridScrollToItem(g, above, false, -1, true), (GridScrollTarget{Point{0, 300}, -200})) << "top edge";
  EXPECT_EQ(gridScrollToItem(g, below, true, 0, true), (GridScrollTarget{Point{0, 875}, 375})) << "centred";

  // The first row of the first section is in view but the header above it is not: centring
  // scrolls back to the start; with the view at its start nothing moves.
  g.visible = Rect(0, 20, 600, 400);
  GridScrollItem first;
  first.frame = Rect(0, 40, 200, 150);
  first.item = 1;
  first.separateSections = true;
  EXPECT_EQ(gridScrollToItem(g, first, true, 0, true), (GridScrollTarget{Point{0, 0}, -20}));
  first.separateSections = false;
  EXPECT_FALSE(gridScrollToItem(g, first, true, 0, true));
  first.separateSections = true;
  g.visible = Rect(0, 0, 600, 400);
  EXPECT_FALSE(gridScrollToItem(g, first, true, 0, true));
}

TEST(GridScrollingTest, ToASectionsStartClampedToTheDocument) {
  GridScrollView g = row(0);
  EXPECT_EQ(gridScrollToSection(g, Rect(300, 0, 40, 120)), (GridScrollTarget{Point{300, 0}, 300}));
  EXPECT_EQ(gridScrollToSection(g, Rect(800, 0, 40, 120)), (GridScrollTarget{Point{550, 0}, 550})) << "the end";
  g.visible = Rect(300.5, 0, 450, 120);
  EXPECT_FALSE(gridScrollToSection(g, Rect(300, 0, 40, 120))) << "below a point";
  EXPECT_FALSE(gridScrollToSection(row(0), Rect())) << "no target";
}

TEST(GridScrollingTest, LeavingASidewaysGridSlidesACutOffSelectionIn) {
  const Rect doc(0, 0, 1000, 120), v(200, 0, 450, 120);
  const double s = 10;
  struct Case {
    const char* name;
    Rect selected;
    double pointX;
    std::optional<double> x;
  } cases[] = {
      // Cut off by 30 at the right: its right edge ends 3 spacings inside.
      {"right, a little cut off", Rect(580, 0, 100, 120), 660, 260},
      {"right, within two spacings of the edge", Rect(535, 0, 100, 120), 660, 215},
      {"right, half or more hidden", Rect(600, 0, 100, 120), 660, std::nullopt},
      {"left, a little cut off", Rect(170, 0, 100, 120), 190, 140},
      {"pointer inside the view", Rect(580, 0, 100, 120), 400, std::nullopt},
      {"slide beyond the document's start", Rect(20, 0, 400, 120), 190, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(gridExitSlideX(doc, v, c.selected, s, c.pointX), c.x) << c.name;
}

}  // namespace
}  // namespace desktop_windows
