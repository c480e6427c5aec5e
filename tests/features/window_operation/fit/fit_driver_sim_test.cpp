// The fit driver on the simulated desktop: a 1440 x 900 display with the Dock at the bottom, margins
// off (working area: the visible frame less a point at the Dock, (0, 25, 1440, 804)), the target
// window in front and the neighbour "Right" filling the right 40 % behind it.
#include "features/window_operation/fit/fit_driver.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "platform/platform.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

class FitDriverTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    auto b = scene();
    b.primary(1440, 900)
        .separateSpaces(false)
        .app("Right", {{"Right 1", Rect(864, 25, 576, 875)}})
        .app("Front", {{"Front 1", Rect(100, 100, 600, 400)}})
        .app("Other", {{"Other 1", Rect(50, 500, 300, 300)}});
    rightPid = b.pids()[0];
    frontPid = b.pids()[1];
    otherPid = b.pids()[2];
    right = desk().windowsOf(rightPid).at(0);
    front = desk().windowsOf(frontPid).at(0);
    other = desk().windowsOf(otherPid).at(0);
    desk().raiseWindow(other);
    desk().raiseWindow(right);
    desk().raiseWindow(front);
    rt.drain();
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  Rect fit(std::uint64_t number) {
    FitDriverInput in;
    in.number = number;
    in.windowNumber = static_cast<std::int32_t>(front);
    const auto screen = platform::screens().screens().at(0);
    in.windowScreenID = static_cast<std::int32_t>(screen.displayId);
    in.windowScreenRect = MyMethod::convertRectFlipped(screen.frame);
    in.windowVisibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
    in.options.tooltipInset = 8;
    return resizeRepositionWindowFitRect(*model, in, tooltip);
  }

  std::unique_ptr<core::Model> model;
  FitTooltipState tooltip;
  int rightPid = 0, frontPid = 0, otherPid = 0;
  platform::WindowNumber right = 0, front = 0, other = 0;
};

TEST_F(FitDriverTest, LeftHalfStopsShortOfTheNeighbour) {
  EXPECT_EQ(fit(4), Rect(0, 25, 852, 804));
  EXPECT_EQ(tooltip.rect, Rect(872, 33, 12, 788));
  EXPECT_EQ(tooltip.windowNumber, static_cast<std::int64_t>(right));
  EXPECT_EQ(tooltip.edge, kFitEdgeRight);
  EXPECT_EQ(tooltip.edge2, kFitEdgeNone);
  // The 1xx and 2xx forms fit the same way; customise, maximise and the right half do not.
  EXPECT_EQ(fit(104), Rect(0, 25, 852, 804));
  EXPECT_EQ(fit(204), Rect(0, 25, 852, 804));
  tooltip = {};
  EXPECT_EQ(fit(5), Rect());
  EXPECT_EQ(fit(10), Rect());
  EXPECT_EQ(fit(6), Rect());
  EXPECT_EQ(tooltip, FitTooltipState{});
}

TEST_F(FitDriverTest, WhatIsNoNeighbour) {
  // Covered within the working area by another application's window in front of it.
  desk().editWindow(other, [](platform::sim::Window& w) { w.frame = Rect(1000, 300, 300, 300); });
  desk().raiseWindow(other);
  desk().raiseWindow(front);
  rt.drain();
  EXPECT_EQ(fit(4), Rect());
  // Covered only by its own attached window, it still counts.
  desk().editWindow(right, [this](platform::sim::Window& w) { w.attached = {other}; });
  desk().editWindow(other, [this](platform::sim::Window& w) { w.pid = rightPid; });
  EXPECT_EQ(fit(4), Rect(0, 25, 852, 804));

  // Transparent, or one of Zentile's own untitled panels: never a neighbour.
  desk().editWindow(other, [](platform::sim::Window& w) { w.frame = Rect(50, 500, 300, 300); });
  desk().editWindow(right, [](platform::sim::Window& w) { w.alpha = 0; });
  EXPECT_EQ(fit(4), Rect());
  desk().editWindow(right, [](platform::sim::Window& w) { w.alpha = 1; });
  model->orvanPID = rightPid;
  EXPECT_EQ(fit(4), Rect());
  model->orvanPID = 0;
  // Floating in the middle, touching no edge of the working area.
  desk().editWindow(right, [](platform::sim::Window& w) { w.frame = Rect(864, 200, 400, 400); });
  EXPECT_EQ(fit(4), Rect());
}

TEST_F(FitDriverTest, QuarterFitsBothEdgesOrOneIsEnough) {
  desk().editWindow(other, [](platform::sim::Window& w) { w.frame = Rect(0, 600, 800, 300); });
  EXPECT_EQ(fit(1), Rect(0, 25, 852, 563));
  EXPECT_EQ(tooltip.edge, kFitEdgeRight);
  EXPECT_EQ(tooltip.edge2, kFitEdgeBottom);
  EXPECT_EQ(tooltip.window2Number, static_cast<std::int64_t>(other));
  desk().editWindow(other, [](platform::sim::Window& w) { w.frame = Rect(50, 300, 300, 300); });
  EXPECT_EQ(fit(1), Rect(0, 25, 852, 396));
  EXPECT_EQ(tooltip.edge, kFitEdgeRight);
  EXPECT_EQ(tooltip.edge2, kFitEdgeNone);
}

// The operation holds the windows' reads before it fits: windows that appear, cover, gain a dialog
// or go after the hold was taken fit as a full read afterwards tells them.
TEST_F(FitDriverTest, WhatChangesUnderTheOperationsHoldFitsAsAFullRead) {
  platform::WindowNumber cover = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
    Rect fitted;
  };
  const Step steps[] = {
      {"a window appears in front of the neighbour, touching both edges",
       [&] {
         cover = desk().addWindow(otherPid, {"Cover", Rect(800, 25, 300, 875)});
         desk().raiseWindow(cover);
         desk().raiseWindow(front);
       },
       Rect(0, 25, 788, 804)},
      {"a dialog of that window in front of it",
       [&] {
         desk().addChildWindow(cover, {"Dialog", Rect(820, 100, 200, 200)});
       },
       Rect(0, 25, 788, 804)},
      {"another application's window over part of it, clear of the neighbour",
       [&] {
         const auto over = desk().addWindow(rightPid, {"Over", Rect(805, 600, 50, 100)});
         desk().raiseWindow(over);
         desk().raiseWindow(front);
       },
       Rect()},
      {"the covering window gone", [&] { desk().closeWindow(cover); }, Rect(0, 25, 852, 804)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Rect held;
    {
      const auto hold = platform::windowServer().holdWindowReadsFromFirstList();
      step.change();
      rt.drain();
      held = fit(4);
    }
    const Rect full = fit(4);
    EXPECT_EQ(held, full);
    EXPECT_EQ(full, step.fitted);
  }
}

}  // namespace

namespace {

// With separate spaces a neighbour belongs to the display whose current space shows it, wherever
// its frame lies.
class FitDriverSpacesTest : public TwoDisplaysDockBottom {};

TEST_F(FitDriverSpacesTest, ANeighbourOnAnotherDisplaysSpaceIsNone) {
  core::Model model;
  WindowOperation::OperationWindowContext context;
  context.model = &model;
  desk().editWindow(windows[1][1], [](platform::sim::Window& w) { w.frame = Rect(864, 25, 576, 805); });
  desk().setMinimized(windows[2][1], true);
  rt.drain();
  const auto fitOnce = [&] {
    const auto focused = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, context);
    EXPECT_TRUE(focused.has_value());
    if (!focused) return Rect();
    WindowOperation::FitDriverInput in;
    in.number = 4;
    in.windowNumber = focused->windowID;
    in.windowScreenID = focused->windowScreenID;
    in.windowScreenRect = focused->windowScreenRect;
    in.windowVisibleScreenRect = focused->windowVisibleScreenRect;
    in.isSeparateSpaces = focused->isSeparateSpaces;
    in.screenListArray = focused->screenListArray;
    WindowOperation::FitTooltipState tooltip;
    return WindowOperation::resizeRepositionWindowFitRect(model, in, tooltip);
  };
  EXPECT_EQ(fitOnce(), Rect(0, 25, 852, 804));
  desk().moveWindowToSpace(windows[1][1], desk().currentSpace(1));
  rt.drain();
  EXPECT_EQ(fitOnce(), Rect());
}

}  // namespace
