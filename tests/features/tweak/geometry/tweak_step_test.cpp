// The tweak overlay's frame arithmetic as tables of numbers: plain steps inside the visible frame
// (0, 25, 1440, 805), the correction after a refused size, the Dock side and the grid area.
#include <gtest/gtest.h>

#include <cmath>

#include "features/tweak/geometry/tweak_step.h"

namespace {

using platform::Point;
using platform::Rect;
using tweak::StepRect;

const Rect kStepVisible(0, 25, 1440, 805);

TEST(TweakStepTest, PlainSteps) {
  struct Row {
    const char* what;
    Rect frame;
    bool resizable;
    StepRect step;
    bool shift;
    Rect expected;
  };
  const Row rows[] = {
      {"move right", Rect(100, 100, 800, 600), true, {1, 0, 0, 0}, false, Rect(101, 100, 800, 600)},
      {"shift moves ten", Rect(100, 100, 800, 600), true, {0, 1, 0, 0}, true, Rect(100, 110, 800, 600)},
      {"left edge out", Rect(100, 100, 800, 600), true, {-1, 0, 1, 0}, false, Rect(99, 100, 801, 600)},
      {"both bottom edges in", Rect(100, 100, 800, 600), true, {0, 1, 0, -2}, false, Rect(100, 101, 800, 598)},
      // Past the right edge: pulled in flush, the step dropped.
      {"pulled in", Rect(700, 100, 800, 600), true, {1, 0, 0, 0}, false, Rect(640, 100, 800, 600)},
      // Wider than the visible frame: cut for a resizable window, left edge on it otherwise.
      {"cut to the width", Rect(-10, 100, 1500, 600), true, {1, 0, 0, 0}, false, Rect(0, 100, 1440, 600)},
      {"fixed wide window", Rect(-10, 100, 1500, 600), false, {1, 0, 0, 0}, false, Rect(0, 100, 1500, 600)},
      {"fixed tall window", Rect(10, 0, 500, 900), false, {0, 1, 0, 0}, false, Rect(10, 25, 500, 900)},
      // Shift grows the right edge only up to the visible frame: 4, not 10.
      {"right edge stops", Rect(636, 100, 800, 600), true, {0, 0, 1, 0}, true, Rect(636, 100, 804, 600)},
      // Shift's left edge out 3 points from the left: the right edge stays, the width grows by 3.
      {"left edge stops", Rect(3, 100, 800, 600), true, {-1, 0, 1, 0}, true, Rect(0, 100, 803, 600)},
      // A shrink that would leave no width changes nothing along that axis.
      {"no width left", Rect(100, 100, 1, 600), true, {1, 0, -1, 0}, false, Rect(100, 100, 1, 600)},
      {"no height left", Rect(100, 100, 300, 5), true, {0, 0, 0, -1}, true, Rect(100, 100, 300, 5)},
      {"both sides in on 2", Rect(100, 100, 2, 600), true, {1, 0, -2, 0}, false, Rect(100, 100, 2, 600)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(tweak::plainStepFrame(r.frame, kStepVisible, r.resizable, r.step, r.shift), r.expected) << r.what;
}

TEST(TweakStepTest, CorrectionAfterARefusedSize) {
  struct Row {
    const char* what;
    Rect requested, before, taken;
    bool center, rightBottom;
    Point expected;
  };
  const Rect c(100, 100, 800, 600);
  const Row rows[] = {
      // Left edge in, the application keeps its width: the right edge stays at 900.
      {"right edge kept", Rect(101, 100, 799, 600), c, Rect(101, 100, 800, 600), false, false, Point{100, 100}},
      // Both sides in on a window that kept 801: centred on 500, the half point rounded by the key.
      {"centre up", Rect(101, 100, 798, 600), c, Rect(101, 100, 801, 600), false, false, Point{100, 100}},
      {"centre down", Rect(101, 100, 798, 600), c, Rect(101, 100, 801, 600), false, true, Point{99, 100}},
      // The size along y was taken: y stays as the application put it.
      {"only the refused axis", Rect(101, 100, 799, 600), c, Rect(101, 90, 800, 600), false, false, Point{100, 90}},
      // By the centre, in the area's right part: the request's centre rounded up.
      {"centre right part", Rect(1000, 100, 401, 600), c, Rect(1000, 100, 390, 600), true, false, Point{1006, 100}},
      // Centred in the area: its middle.
      {"centred", Rect(520, 100, 400, 600), c, Rect(520, 100, 391, 600), true, false, Point{524, 100}},
      // Kept inside the visible frame.
      {"clamped", Rect(1040, 100, 399, 600), Rect(1040, 100, 400, 600), Rect(1040, 100, 420, 600), false, false,
       Point{1020, 100}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(tweak::correctedOrigin(r.requested, r.before, r.taken, kStepVisible, r.center, r.rightBottom,
                                     kStepVisible, Point{0, 0}),
              r.expected)
        << r.what;
}

TEST(TweakStepTest, DockSideAndGridArea) {
  const Rect frame(0, 0, 1440, 900);
  EXPECT_EQ(tweak::dockSide(frame, Rect(0, 25, 1440, 805), true), 2);
  EXPECT_EQ(tweak::dockSide(frame, Rect(60, 25, 1380, 875), true), 3);
  EXPECT_EQ(tweak::dockSide(frame, Rect(0, 25, 1380, 875), true), 4);
  EXPECT_EQ(tweak::dockSide(frame, Rect(0, 0, 1440, 875), false), 0) << "the menu bar's edge is never tested";
  EXPECT_EQ(tweak::dockSide(frame, Rect(0, 70, 1440, 805), false), 2);
  // View coordinates, y up: margin 10 insets all sides, the Dock trim then does not apply.
  const Rect g(0, 70, 1440, 805);
  EXPECT_EQ(tweak::gridArea(g, 2, 10, 0, false), Rect(10, 80, 1420, 785));
  EXPECT_EQ(tweak::gridArea(g, 2, -1, 0, false), Rect(0, 71, 1440, 804));
  EXPECT_EQ(tweak::gridArea(g, 3, -1, 50, false), Rect(51, 70, 1389, 805));
  EXPECT_EQ(tweak::gridArea(g, 0, -1, -40, false), Rect(0, 70, 1400, 805));
  EXPECT_EQ(tweak::gridArea(g, 3, 10, 50, true), Rect(1, 70, 1439, 805)) << "ignored: only the Dock trim";
  EXPECT_EQ(tweak::gridArea(g, 0, 10, 30, false), Rect(30, 80, 1400, 785));
  EXPECT_EQ(tweak::tweakMargin(true, 12.3), static_cast<double>(12.3f));
  EXPECT_EQ(tweak::tweakMargin(false, 12), -1.0);
  EXPECT_EQ(tweak::tweakMargin(true, 1e300), -1.0) << "beyond any display: none";
  EXPECT_EQ(tweak::tweakMargin(true, std::nan("")), -1.0);
  EXPECT_EQ(tweak::viewRect(Rect(100, 100, 800, 600), frame), Rect(100, 200, 800, 600));
  EXPECT_EQ(tweak::viewRect(Rect(1540, 100, 900, 700), Rect(1440, 0, 1920, 1080)), Rect(100, 280, 900, 700));
}

}  // namespace
