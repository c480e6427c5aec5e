// Alignment to other windows as tables of numbers (view coordinates, y up): edges cut by the
// windows in front, centre bands, and the jump to the nearest line ahead.
#include <gtest/gtest.h>

#include "features/tweak/geometry/tweak_alignment.h"

namespace {

using platform::Rect;
using tweak::StepRect;

TEST(TweakAlignmentTest, TargetsCutByWindowsInFront) {
  // A window in front covering the middle of another's left edge leaves two pieces; a piece
  // shorter than 10 points goes, one of exactly 10 stays.
  auto cut = tweak::cutEdgeSegment(Rect(100, 0, 1, 300), true, 10, {Rect(50, 100, 100, 100)});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0], Rect(100, 0, 1, 100));
  EXPECT_EQ(cut[1], Rect(100, 200, 1, 100));
  cut = tweak::cutEdgeSegment(Rect(100, 0, 1, 300), true, 10, {Rect(50, 9, 100, 282)});
  EXPECT_TRUE(cut.empty()) << "9 points left either side";
  cut = tweak::cutEdgeSegment(Rect(100, 0, 1, 300), true, 10, {Rect(50, 10, 100, 280)});
  EXPECT_EQ(cut.size(), 2u);

  const Rect visible(0, 0, 1440, 875);
  std::vector<tweak::AlignmentWindow> windows{
      {1, 11, Rect(600, 300, 400, 300), {}},  // in front
      {2, 22, Rect(800, 100, 400, 400), {}},  // behind it: its left edge hidden, its centre covered
      {3, 33, Rect(-50, 100, 300, 200), {}},  // left of the visible area: no left edge
  };
  const auto t = tweak::alignmentTargets(windows, 1440, 900, visible, true);
  // The second window's left edge shows below the first one only.
  EXPECT_EQ(t.left, (std::vector<Rect>{Rect(600, 300, 1, 300), Rect(800, 100, 1, 200)}));
  EXPECT_EQ(t.right.size(), 3u);
  ASSERT_EQ(t.verticalCenter.size(), 3u);
  EXPECT_EQ(t.verticalCenter[0], Rect(719, 0, 2, 900)) << "the display's centre first";
  EXPECT_EQ(t.verticalCenter[1], Rect(790, 300, 20, 300));
  // Without alignment assist no centres; the edges stay.
  const auto plain = tweak::alignmentTargets(windows, 1440, 900, visible, false);
  EXPECT_TRUE(plain.verticalCenter.empty());
  EXPECT_EQ(plain.left, t.left);
}

TEST(TweakAlignmentTest, JumpToTheNearestLineAhead) {
  tweak::AlignmentView v;
  v.window = Rect(100, 300, 400, 300);
  v.visible = Rect(0, 0, 1001, 875);
  v.resizable = true;
  // A neighbour's left edge 40 points right of the window's right edge, overlapping it by 200.
  v.left = std::vector<Rect>{Rect(540, 200, 1, 300)};
  struct Row {
    const char* what;
    double padding2;
    Rect neighbour;
    StepRect step;
    Rect expected;
  };
  const Row rows[] = {
      {"stops a point short", -1, Rect(540, 200, 1, 300), {1, 0, 0, 0}, Rect(39, 0, 0, 0)},
      {"padding line nearer", 10, Rect(540, 200, 1, 300), {1, 0, 0, 0}, Rect(30, 0, 0, 0)},
      {"overlap of 9: no padding", 10, Rect(540, 591, 1, 300), {1, 0, 0, 0}, Rect(39, 0, 0, 0)},
      {"right edge out to it", -1, Rect(540, 200, 1, 300), {0, 0, 1, 0}, Rect(0, 0, 39, 0)},
      // Left edge in: only lines for the left edge; the right edge stays.
      {"left edge in", -1, Rect(300, 200, 1, 300), {1, 0, -1, 0}, Rect(200, 0, -200, 0)},
      {"left edge in past the right", -1, Rect(540, 200, 1, 300), {1, 0, -1, 0}, Rect(0, 0, 0, 0)},
  };
  for (const Row& r : rows) {
    v.padding2 = r.padding2;
    v.left = std::vector<Rect>{r.neighbour};
    EXPECT_EQ(tweak::alignmentJumpDelta(v, r.step), r.expected) << r.what;
  }
  // A move left to the visible frame's left edge; nothing ahead past it.
  v.left.reset();
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {-1, 0, 0, 0}), Rect(-100, 0, 0, 0));
  v.window = Rect(0, 300, 400, 300);
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {-1, 0, 0, 0}), Rect(0, 0, 0, 0));
  // Up to the visible frame's top: the returned y is minus the shift.
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {0, -1, 0, 0}), Rect(0, -275, 0, 0));
  // The visible frame's centre at 500.5 rounds down to 500: a window centred at 500.9 is centred.
  v.verticalCenter = std::vector<Rect>{Rect(499.5, 0, 2, 900)};
  v.window = Rect(300.9, 300, 400, 300);
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {1, 0, 0, 0}).origin.x, 300.1) << "on to the right edge";
  v.window = Rect(299.9, 300, 400, 300);
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {1, 0, 0, 0}).origin.x, 1) << "499 to 500";
  // Margin -1, no Dock, no strip: the margin frame takes no part; margin 20: its edge is a line.
  v.window = Rect(100, 300, 400, 300);
  v.verticalCenter.reset();
  v.margin = 20;
  EXPECT_EQ(tweak::alignmentJumpDelta(v, {-1, 0, 0, 0}), Rect(-80, 0, 0, 0));
}

}  // namespace
