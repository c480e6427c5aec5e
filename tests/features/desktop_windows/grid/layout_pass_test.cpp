// The layout pass's timing rules: a panel's glide by how far its edges move, the thumbnails' glide
// by their longest way and the scroll that goes with it, and where that scroll stops.
#include "features/desktop_windows/grid/layout_pass.h"

#include <gtest/gtest.h>

namespace {

using desktop_windows::itemMoveDuration;
using desktop_windows::itemMoveDurationWithScroll;
using desktop_windows::itemMoveScrollTarget;
using desktop_windows::panelResizeDuration;
using platform::Rect;

TEST(LayoutPassTiming, PanelGlideFollowsTheFarthestEdge) {
  struct Case {
    Rect from, to;
    double seconds;
  };
  const Case cases[] = {
      {{100, 100, 800, 400}, {100, 100, 800, 400}, 0.0},  // no change
      {{100, 100, 800, 400}, {250, 100, 500, 400}, 0.2},  // both sides in by 150
      {{100, 100, 800, 400}, {100, 100, 800, 700}, 0.4},  // the top up by 300
      {{100, 100, 800, 400}, {175, 175, 650, 250}, 0.1},  // every edge in by 75
  };
  for (const Case& c : cases) EXPECT_NEAR(panelResizeDuration(c.from, c.to), c.seconds, 1e-9);
}

TEST(LayoutPassTiming, ThumbnailsGlideLongerForLongerWaysAndScrolls) {
  struct Case {
    double farthest, scroll, visible, seconds;
  };
  const Case cases[] = {
      {0, 0, 1000, 0.25},       // nothing moved far: the shortest glide
      {100, 0, 1000, 0.25},     // a tenth of the visible side
      {550, 0, 1000, 0.375},    // halfway between a tenth and all of it
      {1000, 0, 1000, 0.5},     // the whole side
      {1500, 0, 1000, 0.5},     // beyond it
      {100, 550, 1000, 0.375},  // the scroll is the longer way
      {550, 100, 1000, 0.375},  // a short scroll leaves the glide
      {100, 2000, 1000, 0.5},   // a scroll beyond the visible side
      {300, 0, 0, 0.25},        // nothing visible
  };
  for (const Case& c : cases) {
    const double glide = itemMoveDuration(c.farthest, c.visible);
    EXPECT_NEAR(itemMoveDurationWithScroll(glide, c.scroll, c.visible), c.seconds, 1e-9)
        << c.farthest << " " << c.scroll << " " << c.visible;
  }
}

TEST(LayoutPassTiming, TheScrollCentresTheSelectionWithinTheContent) {
  struct Case {
    double center, visible, content, target;
  };
  const Case cases[] = {
      {100, 600, 2000, 0},       // near the start: no scroll before it
      {1000.7, 600, 2000, 700},  // centred, whole points
      {1900, 600, 2000, 1400},   // near the end: the last visible part
      {300, 600, 400, 0},        // content shorter than the visible part
  };
  for (const Case& c : cases) EXPECT_EQ(itemMoveScrollTarget(c.center, c.visible, c.content), c.target) << c.center;
}

}  // namespace
