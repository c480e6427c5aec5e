// The Adjust Windows preview's numbers: the strip beside the settings window (right, left or over
// it; below, above or over it; cut by a Stage Manager band), the bars of a 1440-point strip and an
// 875-point one, and the Dock thickness compared in one coordinate space.
#include <gtest/gtest.h>

#include "preferences/adjust_windows/adjust_windows_preview_geometry.h"

namespace {

using platform::Rect;
using preferences::autoResizeBarLayout;
using preferences::autoResizeDockThickness;
using preferences::autoResizePanelFrame;

TEST(AutoResizePanelFrame, TheStripLiesBesideTheWindowWhereThereIsRoom) {
  const Rect visible(0, 70, 1440, 805);
  const struct {
    const char* what;
    bool heightLayout;
    Rect window;
    double margin;
    Rect panel;
  } cases[] = {
      {"height, room on the right", true, Rect(100, 200, 800, 500), 0, Rect(912, 70, 77, 805)},
      {"height, window at the right edge", true, Rect(640, 200, 800, 500), 0, Rect(551, 70, 77, 805)},
      {"height, no room either side", true, Rect(50, 200, 1350, 500), 0, Rect(1363, 70, 77, 805)},
      {"width, room below", false, Rect(100, 300, 800, 400), 0, Rect(0, 211, 1440, 77)},
      {"width, room above only", false, Rect(100, 120, 800, 400), 0, Rect(0, 532, 1440, 77)},
      {"width, neither", false, Rect(100, 100, 800, 720), 0, Rect(0, 70, 1440, 77)},
      {"width, Stage Manager strip on the left", false, Rect(100, 300, 800, 400), 51, Rect(51, 211, 1389, 77)},
      {"width, strip on the right (Dock left)", false, Rect(100, 300, 800, 400), -47, Rect(0, 211, 1393, 77)},
      {"height ignores the margin", true, Rect(100, 200, 800, 500), 51, Rect(912, 70, 77, 805)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(autoResizePanelFrame(c.heightLayout, visible, c.window, c.margin), c.panel) << c.what;
}

TEST(AutoResizeBars, AStripOf1440AtNinetyFivePercent) {
  const auto bars = autoResizeBarLayout(false, Rect(0, 0, 1440, 77), 95, 0);
  EXPECT_EQ(bars[0].bar, Rect(0, 62, 1368, 3)) << "against the start edge";
  EXPECT_EQ(bars[1].bar, Rect(36, 37, 1368, 3)) << "centred";
  EXPECT_EQ(bars[2].bar, Rect(72, 12, 1368, 3)) << "against the end edge";
  // Caps at both ends, 25 high; the outlines one point wider and four shorter at each end.
  EXPECT_EQ(bars[2].min, Rect(72, 1, 3, 25));
  EXPECT_EQ(bars[2].max, Rect(1437, 1, 3, 25));
  EXPECT_EQ(bars[2].background, Rect(76, 11, 1360, 5));
  EXPECT_EQ(bars[1].minBackground, Rect(36, 25, 4, 27));
  // The caps of the three bars meet edge to edge across the strip.
  EXPECT_EQ(bars[2].min.maxY(), bars[1].min.minY());
  EXPECT_EQ(bars[1].min.maxY(), bars[0].min.minY());
}

TEST(AutoResizeBars, AHiddenDockIsLeftOutOfTheHeight) {
  const struct {
    double dock, threshold, length;
  } cases[] = {{70, 95, 765}, {0, 95, 831}, {0, 50, 438}, {70, 100, 805}};
  for (const auto& c : cases) {
    const auto bars = autoResizeBarLayout(true, Rect(0, 0, 77, 875), c.threshold, c.dock);
    EXPECT_EQ(bars[0].bar.size.height, c.length) << c.dock << " " << c.threshold;
    EXPECT_EQ(bars[0].bar.maxY(), 875) << "hangs from the top";
    EXPECT_EQ(bars[2].bar.minY(), 0) << "stands on the bottom";
    EXPECT_EQ(bars[0].bar.origin.x, 12);
    EXPECT_EQ(bars[1].bar.origin.x, 37);
    EXPECT_EQ(bars[2].bar.origin.x, 62);
  }
}

TEST(AutoResizeDockThickness, TheDockCountsAlongItsOwnEdgeOnly) {
  // Screen coordinates: the display 1440 x 900 with its origin at the bottom left.
  const Rect screen(0, 0, 1440, 900);
  using platform::DockOrientation;
  const struct {
    const char* what;
    DockOrientation side;
    Rect dock;
    bool heightLayout;
    double thickness;
  } cases[] = {
      {"bottom, height", DockOrientation::Bottom, Rect(0, 0, 1440, 70), true, 70},
      {"bottom, width", DockOrientation::Bottom, Rect(0, 0, 1440, 70), false, 0},
      {"left, width", DockOrientation::Left, Rect(0, 0, 64, 875), false, 64},
      {"right, width", DockOrientation::Right, Rect(1376, 0, 64, 875), false, 64},
      {"left, height", DockOrientation::Left, Rect(0, 0, 64, 875), true, 0},
      // In accessibility coordinates a Dock at the top has its bottom where the screen frame's
      // top-left origin puts the bottom edge; compared in one space it is not along the bottom.
      {"bottom reported at the top", DockOrientation::Bottom, Rect(0, 830, 1440, 70), true, 0},
      // The rectangle alone would put a full-height left Dock along the bottom edge too.
      {"right, not at the right edge", DockOrientation::Right, Rect(1200, 0, 64, 875), false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(autoResizeDockThickness(c.heightLayout, true, true, c.side, c.dock, screen), c.thickness) << c.what;
    EXPECT_EQ(autoResizeDockThickness(c.heightLayout, false, true, c.side, c.dock, screen), 0) << c.what;
    EXPECT_EQ(autoResizeDockThickness(c.heightLayout, true, false, c.side, c.dock, screen), 0) << c.what;
  }
}

}  // namespace
