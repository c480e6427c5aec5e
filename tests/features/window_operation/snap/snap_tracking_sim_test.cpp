// Windows tiled beside Alpha's front window follow its dragged side on the simulated desktop: the
// press, the drag steps that resize it as the window manager would, and the release, all through
// the engine's handlers; timers, the settle wait and the second pass on virtual time.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "core/displays/coordinate_flips.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/screens.h"
#include "platform/sim/sim_events.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/panels.h"

namespace {

using namespace window_operation_tests;
using platform::Event;
using platform::EventType;
using platform::Point;

// On the second display, out of the way.
const Rect kAsideFrame(1600, 500, 300, 300);

class SnapTrackingDragTest : public EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    visible_ = MyMethod::convertRectFlipped(platform::screens().screens().at(0).visibleFrame);
    // Alpha's second window out of the way, on the second display.
    desk().setWindowFrame(windows[0][1], kAsideFrame);
    rt.drain();
  }
  platform::WindowNumber dragged() const { return windows[0][0]; }
  platform::WindowNumber betaWindow() const { return windows[1][1]; }
  platform::WindowNumber gammaWindow() const { return windows[2][1]; }
  platform::sim::SimEvents& input() { return platform::sim::simEvents(desk()); }
  WindowOperation::SnapTracking& tracking() {
    return static_cast<WindowOperation::WindowSnap*>(engine->windowSnap)->tracking();
  }

  // Quarters of the visible frame, 12 pt apart (the padding of 6 on both sides).
  Rect quarter(int column, int row) const {
    const double w = visible_.size.width / 2, h = visible_.size.height / 2;
    return Rect(visible_.origin.x + column * (w + 6), visible_.origin.y + row * (h + 6), w - 6, h - 6);
  }
  double right(const Rect& r) const { return r.origin.x + r.size.width; }

  void press(Point at) {
    last_ = at;
    const Rect start = frameOf(dragged());
    input().inject(Event::mouse(EventType::LeftMouseDown, at));
    rt.drain();
    const Point inWindow{at.x - start.origin.x, start.origin.y + start.size.height - at.y};
    engine->windowOperationWindowSnapLeftMouseDown(dragged(), alpha, inWindow, at, nullptr, false);
  }
  // The pointer goes to `to` and the dragged window's right side with it.
  void pullRightTo(double x, double y) {
    input().injectMove(Point{x, y});
    rt.drain();
    Rect f = frameOf(dragged());
    f.size.width = x - f.origin.x;
    desk().setWindowFrame(dragged(), f);
    step(EventType::LeftMouseDragged, Point{x, y});
  }
  void releaseAt(Point at) {
    input().inject(Event::mouse(EventType::LeftMouseUp, at));
    rt.drain();
    step(EventType::LeftMouseUp, at);
  }
  void step(EventType type, Point at) {
    Event e = Event::mouse(type, at);
    e.deltaX = at.x - last_.x;
    e.deltaY = at.y - last_.y;
    last_ = at;
    e.windowNumber = static_cast<std::uint32_t>(dragged());
    e.timestamp = rt.uptime();
    if (type == EventType::LeftMouseUp) {
      engine->windowOperationWindowSnapLeftMouseUp(dragged(), e);
    } else {
      engine->windowOperationWindowSnapLeftMouseDragged(dragged(), e);
    }
  }
  // The panel over window `number` while it is shown (screen coordinates), else nothing.
  std::optional<Rect> panelOver(platform::WindowNumber number) {
    for (const auto& n : tracking().neighbours()) {
      if (n.number == number && n.panel && n.panel->isVisible()) return MyMethod::convertRectFlipped(n.panel->frame());
    }
    return std::nullopt;
  }

  Rect visible_;
  Point last_;
};

// Four quarters: the top-left one (Alpha's) pulled 150 pt to the right by its right side. The
// top-right one follows in line and the bottom-right one as the window beside; both keep 12 pt from
// the side, their right sides where they were. A panel lies over each at the frame it will take.
TEST_F(SnapTrackingDragTest, WindowsBesideTheDraggedSideFollowItOnRelease) {
  desk().setWindowFrame(dragged(), quarter(0, 0));
  desk().setWindowFrame(betaWindow(), quarter(1, 0));
  desk().setWindowFrame(gammaWindow(), quarter(1, 1));
  rt.drain();
  const Rect q = quarter(0, 0);
  press({right(q) - 1, 200});
  pullRightTo(right(q) + 20, 200);
  ASSERT_EQ(tracking().neighbours().size(), 2u);
  EXPECT_EQ(tracking().neighbours()[0].number, static_cast<std::uint32_t>(betaWindow())) << "in line first";
  pullRightTo(right(q) + 150, 200);
  rt.advance(0.3);  // the fade-in
  const auto over = panelOver(betaWindow());
  ASSERT_TRUE(over);
  EXPECT_EQ(over->origin.x, right(q) + 150 + 12);
  EXPECT_EQ(right(*over), right(quarter(1, 0)));
  EXPECT_TRUE(panelOver(gammaWindow()));
  rt.advance(0.5);  // released well after the last step: no settle wait
  releaseAt({right(q) + 150, 200});
  EXPECT_EQ(frameOf(betaWindow()).origin.x, right(q) + 150 + 12);
  EXPECT_EQ(right(frameOf(betaWindow())), right(quarter(1, 0)));
  EXPECT_EQ(frameOf(betaWindow()).origin.y, quarter(1, 0).origin.y);
  EXPECT_EQ(frameOf(gammaWindow()).origin.x, right(q) + 150 + 12);
  EXPECT_EQ(right(frameOf(gammaWindow())), right(quarter(1, 1)));
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(tracking().fadingOut(), 2u) << "both panels fade out";
  rt.advance(0.3);
  EXPECT_EQ(tracking().fadingOut(), 0u);
}

// Command held once the drag began: the window beside (bottom-right) stays, the one in line follows.
TEST_F(SnapTrackingDragTest, CommandHeldKeepsTheWindowBesideWhereItIs) {
  desk().setWindowFrame(dragged(), quarter(0, 0));
  desk().setWindowFrame(betaWindow(), quarter(1, 0));
  desk().setWindowFrame(gammaWindow(), quarter(1, 1));
  rt.drain();
  const Rect q = quarter(0, 0);
  press({right(q) - 1, 200});
  pullRightTo(right(q) + 20, 200);
  input().injectFlags(platform::kModifierCommand);
  rt.drain();
  pullRightTo(right(q) + 100, 200);
  EXPECT_FALSE(panelOver(gammaWindow())) << "hidden while Command is held";
  rt.advance(0.5);
  releaseAt({right(q) + 100, 200});
  input().injectFlags(0);
  EXPECT_EQ(frameOf(betaWindow()).origin.x, right(q) + 100 + 12);
  EXPECT_EQ(frameOf(gammaWindow()), quarter(1, 1));
}

// Three columns, the left one pulled by its right side: only the middle one follows; the right one
// lies in its lane.
TEST_F(SnapTrackingDragTest, OfThreeColumnsOnlyTheMiddleOneFollows) {
  const double w = (visible_.size.width - 24) / 3;
  const Rect left(visible_.origin.x, visible_.origin.y, w, visible_.size.height);
  const Rect middle(right(left) + 12, visible_.origin.y, w, visible_.size.height);
  const Rect last(right(middle) + 12, visible_.origin.y, visible_.size.width - 2 * w - 24, visible_.size.height);
  desk().setWindowFrame(dragged(), left);
  desk().setWindowFrame(betaWindow(), last);
  desk().setWindowFrame(gammaWindow(), middle);
  rt.drain();
  press({right(left) - 1, 300});
  pullRightTo(right(left) + 10, 300);
  pullRightTo(right(left) + 150, 300);
  rt.advance(0.5);
  releaseAt({right(left) + 150, 300});
  EXPECT_EQ(frameOf(gammaWindow()).origin.x, right(left) + 150 + 12);
  EXPECT_EQ(right(frameOf(gammaWindow())), right(middle));
  EXPECT_EQ(frameOf(betaWindow()), last);
}

// The dragged side still moves after the release: the neighbour is fitted to it again half a second
// later. A new press within that half second cancels the second pass.
TEST_F(SnapTrackingDragTest, TheSecondPassFitsTheNeighbourToASideThatMovedOn) {
  for (const bool pressAgain : {false, true}) {
    SCOPED_TRACE(pressAgain ? "pressed again" : "left alone");
    const Rect q = quarter(0, 0);
    desk().setWindowFrame(dragged(), q);
    desk().setWindowFrame(betaWindow(), quarter(1, 0));
    desk().setWindowFrame(gammaWindow(), kAsideFrame);  // it would cover Beta's window
    rt.drain();
    press({right(q) - 1, 200});
    pullRightTo(right(q) + 20, 200);
    pullRightTo(right(q) + 100, 200);
    rt.advance(0.5);
    releaseAt({right(q) + 100, 200});
    ASSERT_EQ(frameOf(betaWindow()).origin.x, right(q) + 112);
    // The application finishes its resize a little later.
    Rect late = frameOf(dragged());
    late.size.width += 30;
    desk().setWindowFrame(dragged(), late);
    rt.advance(0.2);
    if (pressAgain) press({200, 200});
    rt.advance(0.4);
    EXPECT_EQ(frameOf(betaWindow()).origin.x, pressAgain ? right(q) + 112 : right(late) + 12);
    EXPECT_EQ(right(frameOf(betaWindow())), right(quarter(1, 0)));
    if (pressAgain) releaseAt({200, 200});
  }
}

// Released right after the last step with the side lagging behind the pointer: the release waits
// (0.4 s since the step, the side being more than a window's smallest side away) before it reads
// the window's frame, and the neighbour follows the frame the window has by then.
TEST_F(SnapTrackingDragTest, AQuickReleaseWaitsForTheSideToCatchUp) {
  const Rect q = quarter(0, 0);
  desk().setWindowFrame(dragged(), q);
  desk().setWindowFrame(betaWindow(), quarter(1, 0));
  desk().setWindowFrame(gammaWindow(), kAsideFrame);  // it would cover Beta's window
  rt.drain();
  press({right(q) - 1, 200});
  pullRightTo(right(q) + 20, 200);
  // The pointer runs ahead to +100 while the window is still at +20; it arrives 0.2 s later.
  input().injectMove(Point{right(q) + 100, 200});
  rt.drain();
  step(EventType::LeftMouseDragged, Point{right(q) + 100, 200});
  const double before = rt.uptime();
  Rect arrived = frameOf(dragged());
  arrived.size.width = right(q) + 100 - arrived.origin.x;
  rt.after(0.2, [&] { desk().setWindowFrame(dragged(), arrived); });
  rt.advance(0.05);
  releaseAt({right(q) + 100, 200});
  EXPECT_GE(rt.uptime() - before, 0.4 - 1e-9);
  EXPECT_EQ(frameOf(betaWindow()).origin.x, right(q) + 112);
}

// A hung application: its neighbour's move does not finish within the bounded wait. The release
// returns after the wait, the move counts as failed (one beep), and its late answer lands only in its own record.
TEST_F(SnapTrackingDragTest, AHungApplicationDoesNotHoldTheReleaseForever) {
  const Rect q = quarter(0, 0);
  desk().setWindowFrame(dragged(), q);
  desk().setWindowFrame(betaWindow(), quarter(1, 0));   // primary, moved on the main thread
  desk().setWindowFrame(gammaWindow(), quarter(1, 1));  // further, moved on the background queue
  rt.drain();
  press({right(q) - 1, 200});
  pullRightTo(right(q) + 20, 200);
  pullRightTo(right(q) + 100, 200);
  rt.advance(0.5);
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  // Gamma answers only once the test lets it; its move runs on a thread of the test's own, taken
  // off the queue while the main thread moves Beta's window.
  std::atomic<bool> hung{true}, started{false};
  std::thread worker;
  bool spawned = false;
  desk().setAnswerHook(gamma, [&] {
    started = true;
    while (hung) std::this_thread::yield();
  });
  desk().setAnswerHook(beta, [&] {
    if (spawned || rt.pendingBackground() == 0) return;
    spawned = true;
    worker = std::thread([&] { rt.runNextBackground(); });
    while (!started) std::this_thread::yield();
  });
  const double before = rt.uptime();
  releaseAt({right(q) + 100, 200});
  EXPECT_GE(rt.uptime() - before, WindowOperation::kTrackingMoveWait - 1e-9);
  EXPECT_LT(rt.uptime() - before, WindowOperation::kTrackingMoveWait + 1);
  EXPECT_EQ(frameOf(betaWindow()).origin.x, right(q) + 112);
  EXPECT_EQ(beeps(), 1);
  hung = false;
  if (worker.joinable()) worker.join();
  desk().setAnswerHook(gamma, nullptr);
  desk().setAnswerHook(beta, nullptr);
  EXPECT_TRUE(spawned);
}

// After a drag step the window catches up with the pointer on its own: the panel over the neighbour
// follows it for about a second, then stops following.
TEST_F(SnapTrackingDragTest, ThePanelFollowsTheWindowForASecondAfterTheLastStep) {
  const Rect q = quarter(0, 0);
  desk().setWindowFrame(dragged(), q);
  desk().setWindowFrame(betaWindow(), quarter(1, 0));
  desk().setWindowFrame(gammaWindow(), kAsideFrame);
  rt.drain();
  press({right(q) - 1, 200});
  pullRightTo(right(q) + 20, 200);
  rt.advance(0.3);
  ASSERT_TRUE(panelOver(betaWindow()));
  EXPECT_EQ(panelOver(betaWindow())->origin.x, right(q) + 32);
  Rect later = frameOf(dragged());
  later.size.width += 40;
  desk().setWindowFrame(dragged(), later);
  rt.advance(0.2);
  EXPECT_EQ(panelOver(betaWindow())->origin.x, right(q) + 72) << "followed without a drag step";
  rt.advance(1.0);
  later.size.width += 40;
  desk().setWindowFrame(dragged(), later);
  rt.advance(0.3);
  EXPECT_EQ(panelOver(betaWindow())->origin.x, right(q) + 72) << "no longer followed";
  releaseAt({right(q) + 20, 200});
}

}  // namespace
