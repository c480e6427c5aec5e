// The tweak overlay's grid as tables of numbers: cell sizes with and without padding, grid steps
// on a four-column area from 0 to 1000, cells to a frame, the cells a drag selects and the
// window's place on the grid.
#include <gtest/gtest.h>

#include "features/tweak/geometry/tweak_grid.h"

namespace {

using platform::Point;
using platform::Rect;
using tweak::StepRect;

TEST(TweakGridTest, CellSizes) {
  struct Row {
    double width;
    int columns;
    bool paddingOn;
    double padding;
    std::vector<double> expected;
    double expectedPadding;
  };
  const Row rows[] = {
      {1000, 3, false, 0, {333, 332, 333}, -1},
      {1003, 4, false, 0, {250, 250, 250, 250}, -1},
      {1001, 4, false, 0, {250, 249, 249, 250}, -1},
      {1000, 3, true, 10, {330, 339, 329}, 10},
      {1000, 1, true, 10, {1000}, 10},
      // Base cells of 9 under twice the padding: the padding becomes 4.
      {100, 10, true, 10, {}, 4},
  };
  for (const Row& r : rows) {
    const auto g = tweak::gridCells(r.width, 2000, r.columns, 1, false, r.paddingOn, r.padding);
    EXPECT_EQ(g.padding, r.expectedPadding) << r.width << " / " << r.columns;
    if (!r.expected.empty()) {
      EXPECT_EQ(g.widths, r.expected) << r.width << " / " << r.columns;
    }
  }
  // Ignoring the padding gives the plain grid.
  EXPECT_EQ(tweak::gridCells(1000, 100, 3, 1, true, true, 10).widths, (std::vector<double>{333, 332, 333}));
  // Counts from a settings file: 0 and below would divide by zero.
  EXPECT_EQ(tweak::clampedGridCount(0), 1);
  EXPECT_EQ(tweak::clampedGridCount(-5), 1);
  EXPECT_EQ(tweak::clampedGridCount(7), 7);
  EXPECT_EQ(tweak::gridCells(1000, 100, 0, -3, false, false, 0).widths.size(), 1u);
}

TEST(TweakGridTest, Steps) {
  // Columns 249, 250, 249, 249 without padding; 248, 251, 251, 247 with padding 5. One row.
  auto input = [](const Rect& w, bool padded, bool resizable) {
    tweak::GridStepInput in;
    in.window = w;
    in.visible = Rect(0, 0, 1000, 800);
    in.area = Rect(0, 0, 1000, 800);
    in.resizable = resizable;
    in.columns = padded ? tweak::gridStops(0, {248, 251, 251, 247}, 5) : tweak::gridStops(0, {249, 250, 249, 249}, -1);
    in.rows = tweak::gridStops(0, {800}, padded ? 5 : -1);
    return in;
  };
  struct Row {
    const char* what;
    Rect window;
    bool padded;
    StepRect step;
    bool otherSide, rightBottom;
    Rect expected;
  };
  const Row rows[] = {
      {"move right", Rect(100, 0, 300, 800), false, {1, 0, 0, 0}, false, false, Rect(250, 0, 300, 800)},
      {"move left", Rect(100, 0, 300, 800), false, {-1, 0, 0, 0}, false, false, Rect(0, 0, 300, 800)},
      {"other side right", Rect(100, 0, 300, 800), false, {1, 0, 0, 0}, true, false, Rect(200, 0, 300, 800)},
      {"right edge out", Rect(100, 0, 300, 800), false, {0, 0, 1, 0}, false, true, Rect(100, 0, 400, 800)},
      {"right edge in", Rect(100, 0, 300, 800), false, {0, 0, -1, 0}, false, true, Rect(100, 0, 149, 800)},
      {"touch-up onto 249", Rect(250, 0, 250, 800), false, {-1, 0, 0, 0}, false, false, Rect(0, 0, 249, 800)},
      {"last column stays", Rect(751, 0, 249, 800), false, {1, 0, 0, 0}, false, false, Rect(751, 0, 249, 800)},
      {"last column left in", Rect(751, 0, 249, 800), false, {1, 0, -1, 0}, false, false, Rect(751, 0, 249, 800)},
      {"both in", Rect(501, 0, 499, 800), false, {1, 0, -2, 0}, false, false, Rect(751, 0, 249, 800)},
      {"snap", Rect(120, 0, 300, 800), false, {0.5, 0, 0.5, 0}, false, false, Rect(0, 0, 500, 800)},
      {"padded left out", Rect(253, 0, 242, 800), true, {-1, 0, 1, 0}, false, false, Rect(0, 0, 495, 800)},
      {"padded both in", Rect(253, 0, 494, 800), true, {1, 0, -2, 0}, false, false, Rect(505, 0, 242, 800)},
      {"padded both in, right", Rect(253, 0, 494, 800), true, {1, 0, -2, 0}, false, true, Rect(253, 0, 242, 800)},
      {"padded one slot", Rect(253, 0, 242, 800), true, {1, 0, -2, 0}, false, false, Rect(253, 0, 242, 800)},
      {"padded other side", Rect(505, 0, 242, 800), true, {1, 0, 0, 0}, true, false, Rect(757, 0, 243, 800)},
      // Column 1 (250 wide) onto column 2 (249): the left edge lands at 500, a point short of 501.
      {"other side onto a narrower column",
       Rect(250, 0, 250, 800),
       false,
       {1, 0, 0, 0},
       true,
       false,
       Rect(501, 0, 249, 800)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(tweak::gridStepFrame(input(r.window, r.padded, true), r.step, false, r.otherSide, r.rightBottom),
              r.expected)
        << r.what;

  // Cells to a frame: columns 1 and 2; a fixed window centred on one cell or on the middle.
  const Rect w(100, 0, 300, 800);
  EXPECT_EQ(tweak::gridStepFrame(input(w, false, true), {1, 0, 2, 1}, true, false, false), Rect(250, 0, 500, 800));
  EXPECT_EQ(tweak::gridStepFrame(input(w, false, false), {1, 0, 1, 1}, true, false, false).origin.x, 225);
  EXPECT_EQ(tweak::gridStepFrame(input(w, false, false), {1, 0, 2, 1}, true, false, false).origin.x, 350);
  // Column 4 of four, or no columns: the window stays.
  EXPECT_EQ(tweak::gridStepFrame(input(w, false, true), {4, 0, 1, 1}, true, false, false), w);
  EXPECT_EQ(tweak::gridStepFrame(input(w, false, true), {1, 0, 0, 1}, true, false, false), w);
  // Wider than the area: the left edge on the area's.
  EXPECT_EQ(
      tweak::gridStepFrame(input(Rect(50, 0, 1200, 800), false, false), {1, 0, 0, 0}, false, false, false).origin.x, 0);
}

TEST(TweakGridTest, DragSelectionAndPlace) {
  // Three columns of 100 from 0 (at 0, 101, 202), one row 0 to 300 (view coordinates).
  const Rect g(0, 0, 302, 300);
  const std::vector<double> widths{100, 100, 100}, heights{300};
  auto sel = tweak::gridDragSelection(Point{150, 100}, Point{250, 150}, g, widths, heights, 10);
  EXPECT_EQ(sel.dragRect, Rect(110, 0, 192, 300));
  EXPECT_EQ(sel.dragCountRect, Rect(2, 1, 2, 1));
  sel = tweak::gridDragSelection(Point{150, 100}, Point{250, 150}, g, widths, heights, -1);
  EXPECT_EQ(sel.dragRect, Rect(101, 0, 201, 300));
  // From left of the grid into column 2: from the grid's left edge.
  sel = tweak::gridDragSelection(Point{-20, 100}, Point{150, 150}, g, widths, heights, -1);
  EXPECT_EQ(sel.dragRect, Rect(0, 0, 201, 300));
  // A span beside the grid selects nothing.
  sel = tweak::gridDragSelection(Point{310, 100}, Point{350, 150}, g, widths, heights, -1);
  EXPECT_TRUE(platform::rectIsEmpty(sel.dragRect));

  // The hovered cell; on the line after a column the previous column stays.
  auto hover = tweak::gridHover(Point{100, 10}, g, widths, heights, {});
  EXPECT_EQ(hover.moveRect, Rect(0, 0, 100, 300));
  EXPECT_EQ(hover.moveCountPoint.x, 1);
  EXPECT_EQ(tweak::gridHover(Point{100.5, 10}, g, widths, heights, hover).moveRect, hover.moveRect);

  // Four columns of 100 from 0: a window from 101 to 302 is on columns 2 and 3, both edges on lines.
  const auto pos = tweak::gridPosition(Rect(101, 0, 201, 300), Rect(0, 0, 403, 300), {100, 100, 100, 100}, {300}, -1);
  EXPECT_EQ(pos.column, 2);
  EXPECT_EQ(pos.columnSpan, 2);
  EXPECT_TRUE(pos.leftOnGrid && pos.rightOnGrid);
  EXPECT_EQ(tweak::gridPosition(Rect(-5, 0, 100, 300), Rect(0, 0, 403, 300), {100, 100, 100, 100}, {300}, -1).column,
            0);

  // Dragged cells: a resizable window takes them, no taller than the visible frame; a fixed one is
  // centred on them, on the area's middle when they are centred in it.
  const Rect area(0, 0, 1000, 800), visible(0, 0, 1000, 800);
  EXPECT_EQ(tweak::dragCellsFrame(Rect(250, 0, 500, 900), Rect(0, 0, 10, 10), true, area, visible, Point{0, 0}),
            Rect(250, 0, 500, 800));
  EXPECT_EQ(
      tweak::dragCellsFrame(Rect(250, 0, 500, 800), Rect(0, 0, 300, 200), false, area, visible, Point{0.5, 0}).origin.x,
      350);
}

}  // namespace
