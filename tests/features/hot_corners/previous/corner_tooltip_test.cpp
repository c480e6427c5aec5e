// The previous-window tooltip's geometry and stepping as tables: the image box for display sizes and
// thumbnail scales, the capture limit, the panel's frame at each corner with its companions beside
// it, and the steps with the last-entry mark.
#include "features/hot_corners/previous/corner_tooltip.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

TEST(CornerTooltip, TheImageBoxFollowsTheDisplayAndTheScale) {
  struct Case {
    Size screen;
    double scale;
    Size box;
  } cases[] = {
      {{1920, 1080}, -2.8, {260, 130}}, {{1080, 1920}, -2.8, {260, 130}}, {{3440, 1440}, -2.8, {311, 130}},
      {{1920, 1080}, 0, {1080, 540}},   {{1000, 1000}, 0, {667, 500}},    {{0, 0}, -2.8, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_EQ(hot_corners::tooltipImageBox(c.screen, c.scale), c.box);
  }
  EXPECT_EQ(hot_corners::tooltipNominalSize({260, 130}, true, 2.0), (Size{780, 390}));
  EXPECT_EQ(hot_corners::tooltipNominalSize({260, 130}, true, 1.0), (Size{390, 195}));
  EXPECT_EQ(hot_corners::tooltipNominalSize({260, 130}, false, 2.0).width, std::numeric_limits<double>::max());
}

TEST(CornerTooltip, ThePanelSitsInsideItsCornerWithItsCompanionsBeside) {
  const Rect screen{0, 0, 1920, 1080};
  const Size area{260, 130};
  // Margin 6, gap 5: the panel is 272 × 142 (plus a 20 pt title), 10 pt in from both edges.
  struct Case {
    std::int32_t corner;
    double title;
    Rect panel;
    Point arrow, count;
    bool rightSide;
  } cases[] = {
      {1, 0, {10, 928, 272, 142}, {10, 1042}, {10, 903}, false},
      {2, 20, {10, 10, 272, 162}, {10, 144}, {10, 177}, false},
      {3, 0, {1638, 10, 272, 142}, {1882, 124}, {1870, 157}, true},
      {4, 0, {1638, 928, 272, 142}, {1882, 1042}, {1870, 903}, true},
      {0, 0, {0, 0, 272, 142}, {0, 0}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    const Rect p = hot_corners::tooltipPanelFrame(screen, c.corner, area, 6, 5, c.title);
    EXPECT_EQ(p, c.panel);
    EXPECT_EQ(hot_corners::tooltipArrowOrigin(c.corner, p, {28, 28}), c.arrow);
    EXPECT_EQ(hot_corners::tooltipCountOrigin(c.corner, p, {40, 20}, 5), c.count);
    // The first icon panel 4 pt (gap - 1) away from the count on the side away from the corner.
    const Rect count{c.count.x, c.count.y, 40, 20};
    const Point icon = hot_corners::tooltipIconOrigin(c.rightSide, count, 20, 4);
    EXPECT_EQ(icon, c.rightSide ? (Point{c.count.x - 24, c.count.y}) : (Point{c.count.x + 44, c.count.y}));
  }
}

TEST(CornerTooltip, StepsWrapAndMarkTheLastEntry) {
  struct Case {
    const char* what;
    std::size_t s, n;
    bool toFirst, match, mark;
    hot_corners::TooltipStep step;
  } cases[] = {
      {"on", 0, 3, false, true, false, {1, false}},
      {"onto the last", 1, 3, false, true, false, {2, true}},
      {"wraps, mark off", 2, 3, false, true, true, {0, false}},
      {"one entry toggles the mark on", 0, 1, false, true, false, {0, true}},
      {"one entry toggles the mark off", 0, 1, false, true, true, {0, false}},
      {"without the conditions the mark stays", 1, 3, false, false, true, {2, true}},
      {"back to the first", 2, 3, true, true, true, {0, false}},
      {"nothing to step", 0, 0, false, true, true, {0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const hot_corners::TooltipStep got = hot_corners::stepTooltip(c.s, c.n, c.toFirst, c.match, c.mark);
    EXPECT_EQ(got.selection, c.step.selection);
    EXPECT_EQ(got.mark, c.step.mark);
  }
}

}  // namespace
