// Restoring a saved frame on the simulated desktop: one scenario per way the restore can take
// (move first, resize first, a resize judged against the display the window is on now, and the
// staged moves beside a display to the left, to the right and below), with the write logs worked
// out by hand.
#include <gmock/gmock.h>

#include "core/frames/frame_primitives.h"
#include "core/system/system_version.h"
#include "tests/core/frames/frame_sim_fixture.h"

using namespace frame_sim;
using ::testing::ElementsAreArray;

namespace {

struct RestoreCase {
  const char* name;
  Layout layout;
  Rect from, to;
  bool nowDisplayGiven;  // pass the window's current display (index 1) as the "now" keys
  std::vector<std::string> log;
  Rect finalFrame;
};

class Restore : public FrameSimTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  void SetUp() override {
    FrameSimTest::SetUp();
    MyMethod::setSystemVersion(1300);
  }
  void TearDown() override {
    MyMethod::resetSystemVersionAndMetrics();
    FrameSimTest::TearDown();
  }
};

TEST_P(Restore, WritesAndResult) {
  const RestoreCase& c = GetParam();
  layout(c.layout);
  const WindowNumber w = window(c.from);
  desk().setWindowFrame(w, c.from);
  log().clear();

  WindowFrameArgumentRecord a = args(c.to, c.from);
  if (c.nowDisplayGiven) {
    a.nowWindowScreenRect = screenTL(1);
    a.nowWindowVisibleScreenRect = visibleTL(1);
  }
  EXPECT_TRUE(MyMethod::restoreWindowRef(desk().windowElement(w), a));
  EXPECT_THAT(writesReadsAndWaits(), ElementsAreArray(c.log));
  EXPECT_EQ(frameOf(w), c.finalFrame);
}

INSTANTIATE_TEST_SUITE_P(
    RestoreWindowRef, Restore,
    ::testing::Values(
        // Saved above the menu bar and taller than the display: brought to y 25 and 875 high, then
        // moved first.
        RestoreCase{"MovesFirstAfterClampingIntoTheVisibleFrame",
                    Layout::Single,
                    Rect(100, 100, 400, 300),
                    Rect(50, 10, 800, 1000),
                    false,
                    {"AXPosition (50, 25)", "AXSize (800, 875)", "wait 0.02 s"},
                    Rect(50, 25, 800, 875)},
        // Moving first would leave the current 700-point height hanging below the new frame.
        // clang-format off
        RestoreCase{"ResizesFirst", Layout::Single, Rect(100, 100, 1000, 700), Rect(500, 100, 940, 600), false,
                    {"AXSize (940, 600)", "AXPosition (500, 100)", "wait 0.02 s"}, Rect(500, 100, 940, 600)},
        RestoreCase{"PositionOnlyAfterTheClamp", Layout::Single, Rect(100, 25, 800, 600), Rect(200, 0, 800, 600),
                    false, {"AXPosition (200, 25)", "wait 0.02 s"}, Rect(200, 25, 800, 600)},
        // clang-format on
        // On the right display now: resizing there first is safe, so no staging.
        RestoreCase{"ResizesFirstOnTheCurrentDisplay",
                    Layout::TwoSeparate,
                    Rect(1500, 100, 1200, 700),
                    Rect(500, 100, 900, 600),
                    true,
                    {"AXSize (900, 600)", "AXPosition (500, 100)", "wait 0.02 s"},
                    Rect(500, 100, 900, 600)},
        // The same without the "now" keys: staged at 1440 - 1200 so the old width stays on the primary.
        RestoreCase{
            "WithoutTheCurrentDisplayStages",
            Layout::TwoSeparate,
            Rect(1500, 100, 1200, 700),
            Rect(500, 100, 900, 600),
            false,
            {"AXPosition (240, 100)", "wait 0.02 s", "AXSize (900, 600)", "AXPosition (500, 100)", "wait 0.02 s"},
            Rect(500, 100, 900, 600)},
        // A target starting left of the primary with a display there: staged at the visible left edge.
        // clang-format off
        RestoreCase{"StagedLeft", Layout::LeftShared, Rect(-300, 100, 400, 300), Rect(-100, 100, 600, 400), false,
                    {"AXPosition (0, 100)", "wait 0.02 s", "AXSize (600, 400)", "AXPosition (-100, 100)",
                     "wait 0.02 s"},
                    Rect(-100, 100, 600, 400)},
        // A target reaching past the right edge: staged at 1440 - 600 with the new width inside.
        RestoreCase{"StagedRight", Layout::TwoShared, Rect(1300, 100, 400, 300), Rect(1000, 100, 600, 400), false,
                    {"AXPosition (840, 100)", "wait 0.02 s", "AXSize (600, 400)", "AXPosition (1000, 100)",
                     "wait 0.02 s"},
                    Rect(1000, 100, 600, 400)},
        // A target reaching below the bottom with a display below: staged at 900 - 500.
        RestoreCase{"StagedBelow", Layout::BelowShared, Rect(100, 600, 600, 400), Rect(100, 500, 800, 500), false,
                    {"AXPosition (100, 400)", "wait 0.02 s", "AXSize (800, 500)", "AXPosition (100, 500)",
                     "wait 0.02 s"},
                    Rect(100, 500, 800, 500)},
        // Entirely left of the visible frame with no display there: never moved first; staged so
        // that one point of the old width stays visible (1 - 400).
        RestoreCase{"TargetLeftOfTheVisibleFrameNeverMovesFirst", Layout::Single, Rect(100, 10, 400, 300),
                    Rect(-500, 100, 600, 400), false,
                    {"AXPosition (-399, 100)", "wait 0.02 s", "AXSize (600, 400)", "AXPosition (-500, 100)",
                     "wait 0.02 s"},
                    Rect(-500, 100, 600, 400)},
        // Between two neighbours an intermediate size is staged at the visible left edge; the frame
        // read back shows the size already right, so only the position follows.
        RestoreCase{"StagedSizeThenOnlyWhatStillDiffers", Layout::ThreeShared, Rect(-100, 100, 1600, 600),
                    Rect(500, 100, 900, 600), false,
                    {"AXPosition (0, 100)", "AXSize (900, 600)", "wait 0.02 s", "read AXFrame",
                     "AXPosition (500, 100)", "wait 0.02 s"},
                    // clang-format on
                    Rect(500, 100, 900, 600)},
        // Displays on both sides share spaces: a saved width above 1440 becomes 1440 at x 0.
        RestoreCase{"WidthClampedBetweenNeighbours",
                    Layout::ThreeShared,
                    Rect(100, 100, 800, 600),
                    Rect(-200, 100, 1800, 600),
                    false,
                    {"AXPosition (0, 100)", "AXSize (1440, 600)", "wait 0.02 s"},
                    Rect(0, 100, 1440, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameSimTest, RestoreWithNothingToChangeWritesNothing) {
  layout(Layout::Single);
  const WindowNumber w = window(Rect(100, 100, 400, 300));
  log().clear();
  // Less than a point of difference counts as none.
  EXPECT_FALSE(
      MyMethod::restoreWindowRef(desk().windowElement(w), args(Rect(100, 100, 400, 300.5), Rect(100, 100, 400, 300))));
  EXPECT_TRUE(writesReadsAndWaits().empty());
}

TEST_F(FrameSimTest, RestoreReportsARefusedSize) {
  layout(Layout::Single);
  const WindowNumber w = window(Rect(100, 100, 400, 300), behaviourOf(AppKind::RefusesSize));
  MyMethod::FrameWriteReport r;
  EXPECT_TRUE(
      MyMethod::restoreWindowRef(desk().windowElement(w), args(Rect(50, 50, 800, 600), Rect(100, 100, 400, 300)), &r));
  EXPECT_TRUE(r.positionWritten);
  EXPECT_TRUE(r.sizeNotTaken());
  EXPECT_EQ(frameOf(w), Rect(50, 50, 400, 300));
}

}  // namespace
