// Moving and resizing another application's window on the simulated desktop: the exact sequence of
// accessibility writes, read-backs and waits, for the direct ways, the staged move near a
// neighbouring display, and applications that clamp, refuse or cannot resize.
#include <gmock/gmock.h>

#include "core/frames/frame_primitives.h"
#include "platform/accessibility.h"
#include "platform/sim/sim_desktop.h"
#include "tests/core/frames/frame_sim_fixture.h"

using namespace platform;
using MyMethod::FrameWriteReport;
using MyMethod::WindowFrameArgumentRecord;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace frame_sim;

namespace {

// A window shrinking and moving from 890 x 510 at (30, 555) to 500 x 340 at (830, 55) on a
// 1440 x 900 primary. With a display to the right, its current width at the target position would
// reach over the neighbour, so it is first staged left of the limit, then resized, then moved; on a
// single display it moves and resizes directly.
struct StagedMoveCase {
  const char* name;
  bool secondDisplay;
  bool separateSpaces;
  std::vector<std::string> log;
};

class ShrinkNextToADisplay : public FrameSimTest, public ::testing::WithParamInterface<StagedMoveCase> {};

TEST_P(ShrinkNextToADisplay, WritesInTheExpectedOrderWithTheirWaits) {
  const StagedMoveCase& c = GetParam();
  primary();
  if (c.secondDisplay) scene().right(1440, 900);
  desk().setSeparateSpaces(c.separateSpaces);
  desk().setDockThickness(0);
  const Rect from(30, 555, 890, 510), to(830, 55, 500, 340);
  const WindowNumber w = window(from);
  desk().setWindowFrame(w, from);
  log().clear();

  ASSERT_EQ(visibleTL(0), Rect(0, 25, 1440, 875));
  EXPECT_TRUE(MyMethod::setWindowRefRect(desk().windowElement(w), args(to, from)));
  EXPECT_THAT(writesReadsAndWaits(), ElementsAreArray(c.log));
  EXPECT_EQ(frameOf(w), to);
}

INSTANTIATE_TEST_SUITE_P(
    SetWindowRefRect, ShrinkNextToADisplay,
    ::testing::Values(
        // 1416 = 1440 - 24 kept from the display to the right; 526 = 1416 - 890.
        // clang-format off
        StagedMoveCase{"SharedSpaces", true, false,
                   {"AXPosition (526, 55)", "wait 0.02 s", "AXSize (500, 340)", "read AXSize",
                    "AXPosition (830, 55)", "wait 0.02 s"}},
        // Separate spaces: only the adjacent display counts, the limit is the visible edge: 1440 - 890.
        StagedMoveCase{"SeparateSpaces", true, true,
                   {"AXPosition (550, 55)", "wait 0.02 s", "AXSize (500, 340)", "read AXSize",
                    "AXPosition (830, 55)", "wait 0.02 s"}},
        // clang-format on
        StagedMoveCase{"SingleDisplay", false, true, {"AXPosition (830, 55)", "AXSize (500, 340)", "wait 0.02 s"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
  const char* name;
  Layout layout;
  Rect from, to;
  AppKind app;
  bool expected;
  std::vector<std::string> log;
  Rect finalFrame;
  bool maximize = false;
  float widthDelta = 1;
};

sim::Behaviour refusingPosition() {
  sim::Behaviour b;
  b.refusePosition = true;
  return b;
}

class SetFrame : public FrameSimTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SetFrame, WritesAndResult) {
  const FrameCase& c = GetParam();
  layout(c.layout);
  const WindowNumber w = window(c.from, behaviourOf(c.app));
  desk().setWindowFrame(w, c.from);
  log().clear();

  WindowFrameArgumentRecord a = args(c.to, c.from);
  a.maximize = c.maximize;
  a.widthDelta = c.widthDelta;
  EXPECT_EQ(MyMethod::setWindowRefRect(desk().windowElement(w), a), c.expected);
  EXPECT_THAT(writesReadsAndWaits(), ElementsAreArray(c.log));
  EXPECT_EQ(frameOf(w), c.finalFrame);
}

INSTANTIATE_TEST_SUITE_P(
    SetWindowRefRect, SetFrame,
    // clang-format off
    ::testing::Values(
        FrameCase{"LessThanAPointIsNoChange", Layout::Single, Rect(100, 100, 800, 600),
                  Rect(100.5, 100.5, 800.5, 599.5), AppKind::Plain, false, {}, Rect(100, 100, 800, 600)},
        FrameCase{"PositionOnly", Layout::Single, Rect(100, 100, 800, 600), Rect(200, 100, 800.5, 600), AppKind::Plain, true,
                  {"AXPosition (200, 100)", "wait 0.02 s"}, Rect(200, 100, 800, 600)},
        FrameCase{"GrowingMovesFirst", Layout::Single, Rect(100, 100, 400, 300), Rect(50, 50, 800, 600), AppKind::Plain, true,
                  {"AXPosition (50, 50)", "AXSize (800, 600)", "wait 0.02 s"}, Rect(50, 50, 800, 600)},
        // The application keeps 600 of the 440 asked for: the origin moves left to keep it visible.
        FrameCase{"ShrinkingResizesFirstAndKeepsTheWindowInside", Layout::TwoSeparate, Rect(100, 100, 1200, 700),
                  Rect(1000, 100, 440, 700), AppKind::MinWidth600, true,
                  {"AXSize (440, 700)", "read AXSize", "AXPosition (840, 100)", "wait 0.02 s"},
                  Rect(840, 100, 600, 700)},
        // Leaving a window that overlaps the other display: longer wait before the size.
        FrameCase{"FromTheOtherDisplayWaitsLonger", Layout::TwoSeparate, Rect(1300, 100, 400, 300),
                  Rect(100, 100, 600, 400), AppKind::Plain, true,
                  {"AXPosition (100, 100)", "wait 0.05 s", "AXSize (600, 400)", "wait 0.02 s"},
                  Rect(100, 100, 600, 400)},
        FrameCase{"MaximizeToleranceHidesASmallWidthChange", Layout::Single, Rect(0, 25, 1435, 875),
                  Rect(0, 25, 1440, 875), AppKind::Plain, false, {}, Rect(0, 25, 1435, 875), true, 10},
        FrameCase{"WithoutMaximizeTheSameChangeCounts", Layout::Single, Rect(0, 25, 1435, 875),
                  Rect(0, 25, 1440, 875), AppKind::Plain, true, {"AXSize (1440, 875)", "wait 0.02 s"}, Rect(0, 25, 1440, 875),
                  false, 10},
        // Taller than the visible frame: size first, read back, then only what still differs.
        FrameCase{"TallerThanVisibleResizesFirst", Layout::Single, Rect(100, 0, 800, 950), Rect(200, 25, 600, 800), AppKind::Plain, true, {"AXSize (600, 800)", "read AXFrame", "AXPosition (200, 25)", "wait 0.02 s"},
                  Rect(200, 25, 600, 800)},
        // Growing to the Dock at the right: staged 1 point short of the Dock so the size fits.
        FrameCase{"StagedBesideARightDock", Layout::SingleDockRight, Rect(1000, 100, 400, 600),
                  Rect(370, 100, 1000, 600), AppKind::Plain, true,
                  {"AXPosition (369, 100)", "wait 0.02 s", "AXSize (1000, 600)", "AXPosition (370, 100)",
                   "wait 0.02 s"},
                  Rect(370, 100, 1000, 600)},
        // Growing down to a Dock at the bottom (limit 829): staged 1 point above it, 830 - 1 - 430.
        FrameCase{"StagedAboveABottomDock", Layout::SingleDockBottom, Rect(100, 600, 600, 200),
                  Rect(100, 400, 600, 430), AppKind::Plain, true,
                  {"AXPosition (100, 399)", "wait 0.02 s", "AXSize (600, 430)", "AXPosition (100, 400)",
                   "wait 0.02 s"},
                  Rect(100, 400, 600, 430)},
        // Between displays on both sides, too wide to stage beside the right one: an intermediate
        // size at the visible left edge, then only the position that still differs.
        FrameCase{"StagedSizeBetweenTwoNeighbours", Layout::ThreeShared, Rect(-100, 100, 1600, 600),
                  Rect(500, 100, 900, 600), AppKind::Plain, true,
                  {"AXPosition (0, 100)", "AXSize (900, 600)", "wait 0.02 s", "read AXFrame",
                   "AXPosition (500, 100)", "wait 0.02 s"},
                  Rect(500, 100, 900, 600)},
        FrameCase{"RefusedSizeStillMoves", Layout::Single, Rect(100, 100, 800, 600), Rect(50, 50, 600, 400),
                  AppKind::RefusesSize, true,
                  {"AXSize (600, 400) -> cannot complete", "AXPosition (50, 50)", "wait 0.02 s"},
                  Rect(50, 50, 800, 600)},
        FrameCase{"EverythingRefused", Layout::Single, Rect(100, 100, 400, 300), Rect(50, 50, 800, 600),
                  AppKind::RefusesAll, false,
                  {"AXPosition (50, 50) -> cannot complete", "AXSize (800, 600) -> cannot complete"},
                  Rect(100, 100, 400, 300)},
        FrameCase{"NotResizableTakesOnlyThePosition", Layout::Single, Rect(100, 100, 400, 300),
                  Rect(50, 50, 800, 600), AppKind::FixedSize, true,
                  {"AXPosition (50, 50)", "AXSize (800, 600)", "wait 0.02 s"}, Rect(50, 50, 400, 300)}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameSimTest, ReportTellsAMoveWithARefusedSizeFromAFullSuccess) {
  layout(Layout::Single);
  const WindowNumber w = window(Rect(100, 100, 800, 600), behaviourOf(AppKind::RefusesSize));
  desk().setWindowFrame(w, Rect(100, 100, 800, 600));
  FrameWriteReport r;
  EXPECT_TRUE(
      MyMethod::setWindowRefRect(desk().windowElement(w), args(Rect(50, 50, 600, 400), Rect(100, 100, 800, 600)), &r));
  EXPECT_TRUE(r.positionWritten);
  EXPECT_TRUE(r.sizeNotTaken());
  EXPECT_FALSE(r.staged);

  desk().setBehaviour(desk().appByName("Doc")->pid, sim::Behaviour{});
  EXPECT_TRUE(
      MyMethod::setWindowRefRect(desk().windowElement(w), args(Rect(60, 60, 600, 400), Rect(50, 50, 800, 600)), &r));
  EXPECT_TRUE(r.positionWritten && r.sizeWritten);
  EXPECT_FALSE(r.sizeNotTaken() || r.positionNotTaken());
}

TEST_F(FrameSimTest, StagedWritesAreNotedButDoNotDecide) {
  layout(Layout::ThreeShared);
  const Rect from(-100, 100, 1600, 600);
  const WindowNumber w = window(from);
  desk().setWindowFrame(w, from);
  FrameWriteReport r;
  EXPECT_TRUE(MyMethod::setWindowRefRect(desk().windowElement(w), args(Rect(500, 100, 900, 600), from), &r));
  EXPECT_TRUE(r.staged);
  EXPECT_TRUE(r.positionWritten);
  // The staged size already landed, so no deciding size write was needed.
  EXPECT_FALSE(r.sizeWritten || r.sizeRefused);
}

TEST_F(FrameSimTest, NullElementWritesNothing) {
  layout(Layout::Single);
  log().clear();
  const WindowFrameArgumentRecord a = args(Rect(0, 25, 100, 100), Rect(10, 30, 200, 200));
  EXPECT_FALSE(MyMethod::setWindowRefRect(AXElement(), a));
  EXPECT_FALSE(MyMethod::restoreWindowRef(AXElement(), a));
  EXPECT_FALSE(MyMethod::setWindowRefPosition(AXElement(), Point{1, 1}));
  EXPECT_FALSE(MyMethod::setWindowRefSize(AXElement(), Size{1, 1}));
  EXPECT_EQ(MyMethod::getWindowRefRect(AXElement()), Rect());
  EXPECT_THAT(writesReadsAndWaits(), ElementsAre());
}

TEST_F(FrameSimTest, SingleSettersWaitOnlyAfterSuccess) {
  layout(Layout::Single);
  const WindowNumber w = window(Rect(100, 100, 400, 300), refusingPosition());
  log().clear();
  const AXElement e = desk().windowElement(w);
  EXPECT_FALSE(MyMethod::setWindowRefPosition(e, Point{10, 40}));
  EXPECT_TRUE(MyMethod::setWindowRefSize(e, Size{500, 350}));
  EXPECT_EQ(MyMethod::getWindowRefRect(e), Rect(100, 100, 500, 350));
  EXPECT_THAT(log().texts({sim::LogKind::Write, sim::LogKind::Wait}),
              ElementsAre("AXPosition (10, 40) -> cannot complete", "AXSize (500, 350)", "wait 0.02 s"));
}

TEST_F(FrameSimTest, EnhancedUserInterfacePair) {
  layout(Layout::Single);
  window(Rect(100, 100, 400, 300));
  const int pid = desk().appByName("Doc")->pid;
  const AXElement app = desk().appElement(pid);

  log().clear();
  EXPECT_FALSE(MyMethod::disableEnhancedUserInterface(app));  // off: nothing written
  EXPECT_THAT(log().texts({sim::LogKind::Write}), ElementsAre());

  MyMethod::enableEnhancedUserInterface(app);
  EXPECT_TRUE(desk().app(pid)->enhancedUserInterface);
  EXPECT_TRUE(MyMethod::disableEnhancedUserInterface(app));
  EXPECT_FALSE(desk().app(pid)->enhancedUserInterface);
  EXPECT_FALSE(MyMethod::disableEnhancedUserInterface(AXElement()));
}

}  // namespace
