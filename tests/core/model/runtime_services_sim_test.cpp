// Runtime services on virtual time: the glide's arithmetic, glides on the simulated desktop (pace,
// catch-up, gaps between displays, a newer move taking over), the jump, the bring-forward ticks
// with their limit, the context-menu guard with its generation, and the key hand-over.
#include <gtest/gtest.h>

#include "core/model/runtime_services.h"
#include "platform/sim/sim_areas.h"
#include "tests/core/model/model_fixture.h"

namespace model_test {
namespace {

using platform::Point;
using platform::Rect;
using platform::sim::LogKind;

TEST(GlideArithmetic, StepCountFollowsDistanceVelocityAndRate) {
  struct Case {
    double distance;
    float velocity;
    double rate;
    int steps;
  } cases[] = {
      {1000, 0.2f, 60, 12},  // the default: a 1000-point glide in 0.2 s
      {400, 0.2f, 60, 9},    // f = 0.4^0.3 = 0.76
      {10, 0.2f, 60, 4},     // f held at 1/3
      {4000, 0.2f, 60, 16},  // f held at 4/3
      {1000, 0.2f, 120, 24}, {1000, 0.5f, 60, 30}, {2, 0.01f, 60, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::glideStepCount(Point{0, 0}, Point{c.distance * 0.6, c.distance * 0.8}, c.velocity, c.rate), c.steps)
        << c.distance << " at " << c.velocity << " and " << c.rate;
}

TEST(GlideArithmetic, StepsLandOnWholePointsAndDropFramesWhenBehind) {
  EXPECT_EQ(core::glideStepPoint(Point{0, 0}, Point{100, -50}, 1, 3), (Point{33, -17}));
  EXPECT_EQ(core::glideStepPoint(Point{10, 10}, Point{20, 20}, 3, 4), (Point{18, 18}));  // 17.5 rounds up

  struct Case {
    int step, skipped;
    double elapsedFrames;
    double sleepFrames;
    int next;
  } cases[] = {
      {1, 0, 0, 1, 2},                           // on time: wait for step 1's due time
      {3, 0, 2.5, 0.5, 4}, {3, 1, 1.5, 0.5, 4},  // a skipped step moves the schedule forward
      {3, 0, 3, 0, 4},                           // just due: go on at once
      {3, 0, 7, 0, 6},                           // 4 frames behind: drop two more steps
      {5, 0, 5.9, 0, 6},
  };
  for (const Case& c : cases) {
    const core::GlidePace p = core::glidePace(c.step, c.skipped, c.elapsedFrames / 60, 60);
    EXPECT_NEAR(p.sleepSeconds, c.sleepFrames / 60, 1e-9) << c.step << " " << c.elapsedFrames;
    EXPECT_EQ(p.nextStep, c.next) << c.step << " " << c.elapsedFrames;
  }
}

// One 1440 x 900 display at 60 Hz with "Alpha" frontmost and "Beta" behind it; the pointer at (100, 100).
class RuntimeServicesTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    auto b = scene();
    b.primary(1440, 900)
        .app("Alpha", {{"Alpha 1", Rect(100, 100, 800, 600)}})
        .app("Beta", {{"Beta 1", Rect(900, 100, 400, 300)}});
    alpha = b.pids()[0];
    beta = b.pids()[1];
    desk().activateApp(alpha);
    events().injectMove(Point{100, 100});
    rt.drain();
  }
  platform::sim::SimEvents& events() { return platform::sim::simEvents(desk()); }
  std::vector<std::string> moves() { return log().textsSinceMark({LogKind::Event, LogKind::Warp, LogKind::Wait}); }
  int alpha = 0, beta = 0;
};

TEST_F(RuntimeServicesTest, GlideOfAThousandPointsTakesTwelveStepsPacedAtSixtyHertz) {
  core::Model& m = make();
  log().mark();
  m.executeMouseMove(Point{1100, 100});
  const std::string w = "wait 0.01666666667 s";
  EXPECT_EQ(moves(),
            (std::vector<std::string>{
                "post mouse moved (183, 100)", w, "post mouse moved (267, 100)",  w, "post mouse moved (350, 100)", w,
                "post mouse moved (433, 100)", w, "post mouse moved (517, 100)",  w, "post mouse moved (600, 100)", w,
                "post mouse moved (683, 100)", w, "post mouse moved (767, 100)",  w, "post mouse moved (850, 100)", w,
                "post mouse moved (933, 100)", w, "post mouse moved (1017, 100)", w, "post mouse moved (1100, 100)"}));
  EXPECT_EQ(events().pointerLocation(), (Point{1100, 100}));
  EXPECT_EQ(m.mouseMoveMousePoint(), (Point{1100, 100}));
  EXPECT_TRUE(m.runningMouseMove.load());  // cleared on the main queue
  rt.drain();
  EXPECT_FALSE(m.runningMouseMove.load());
}

TEST_F(RuntimeServicesTest, AGlideThatFallsBehindDropsStepsToCatchUp) {
  core::Model& m = make();
  int posted = 0;
  log().setAppendListener([&](const platform::sim::LogEntry& e) {
    // The second step takes 0.06 s (3.6 frames) to post: the glide is behind at step 2.
    if (e.kind == LogKind::Event && ++posted == 2) rt.sleep(0.06);
  });
  log().mark();
  m.executeMouseMove(Point{1100, 100});
  log().setAppendListener(nullptr);
  const auto all = log().textsSinceMark({LogKind::Event});
  EXPECT_EQ(all, (std::vector<std::string>{
                     "post mouse moved (183, 100)", "post mouse moved (267, 100)", "post mouse moved (433, 100)",
                     "post mouse moved (517, 100)", "post mouse moved (600, 100)", "post mouse moved (683, 100)",
                     "post mouse moved (767, 100)", "post mouse moved (850, 100)", "post mouse moved (933, 100)",
                     "post mouse moved (1017, 100)", "post mouse moved (1100, 100)"}));
}

TEST_F(RuntimeServicesTest, VelocityZeroJumpsAndWarpsWhileAListIsOpen) {
  store->set("MoveMouseCursorVelocity", platform::PlistValue::real(0));
  core::Model& m = make();
  struct Case {
    bool windowList, desktopWindows;
    std::string logged;
  } cases[] = {
      {false, false, "post mouse moved (700, 400)"},
      {true, false, "warp (700, 400)"},
      {false, true, "warp (700, 400)"},
  };
  for (const Case& c : cases) {
    m.runningOpenWindowList = c.windowList;
    m.runningHotKeyCycleWindows = c.desktopWindows;
    log().mark();
    m.executeMouseMove(Point{700, 400});
    EXPECT_EQ(moves(), (std::vector<std::string>{c.logged}));
    EXPECT_FALSE(m.runningMouseMove.load());  // no main-queue pass needed
  }
}

TEST_F(RuntimeServicesTest, AMoveUnderOnePointMovesNothingAndStillEnds) {
  core::Model& m = make();
  log().mark();
  m.executeMouseMove(Point{100.6, 99.5});
  rt.drain();
  EXPECT_TRUE(moves().empty());
  EXPECT_FALSE(m.runningMouseMove.load());
}

TEST_F(RuntimeServicesTest, ANewerMoveStopsTheOlderAtItsNextStep) {
  core::Model& m = make();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  int posted = 0;
  log().setAppendListener([&](const platform::sim::LogEntry& e) {
    if (e.kind == LogKind::Event && ++posted == 3) m.executeMouseMove(Point{100, 600});
  });
  m.executeMouseMove(Point{1100, 100});
  log().mark();
  ASSERT_TRUE(rt.runNextBackground());  // the first glide: three steps, then it sees the newer move
  EXPECT_EQ(log().textsSinceMark({LogKind::Event}),
            (std::vector<std::string>{"post mouse moved (183, 100)", "post mouse moved (267, 100)",
                                      "post mouse moved (350, 100)"}));
  rt.drain();
  EXPECT_TRUE(m.runningMouseMove.load());  // the older glide's end leaves the flag to the newer
  log().setAppendListener(nullptr);
  rt.runBackground();
  EXPECT_EQ(events().pointerLocation(), (Point{100, 600}));
  rt.drain();
  EXPECT_FALSE(m.runningMouseMove.load());
}

TEST_F(RuntimeServicesTest, StepsOverTheGapBetweenDisplaysAreSkippedWithoutWaiting) {
  // A second display to the right and raised above the primary's top: in top-left coordinates it
  // spans x 1440-3360, y -1080-0, so the straight path from (100, 800) to (3000, -700) leaves both
  // displays in between.
  scene().right(1920, 1080, 900);
  core::Model& m = make();
  events().injectMove(Point{100, 800});
  rt.drain();
  log().mark();
  const double start = rt.uptime();
  m.executeMouseMove(Point{3000, -700});
  const int steps = core::glideStepCount(Point{100, 800}, Point{3000, -700}, 0.2f, 60);
  const auto posted = log().textsSinceMark({LogKind::Event});
  EXPECT_LT(static_cast<int>(posted.size()), steps);
  EXPECT_EQ(posted.back(), "post mouse moved (3000, -700)");
  // Each skipped step takes no frame: the glide ends as many frames early.
  const int skipped = steps - static_cast<int>(posted.size());
  EXPECT_NEAR(rt.uptime() - start, (steps - 1 - skipped) / 60.0, 1e-6);
}

TEST_F(RuntimeServicesTest, BringForwardWaitEndsAfterTwoHundredNinetyNineTicks) {
  core::Model& m = make();
  m.startCycleWindowsChangeWindow(beta);  // Beta never comes forward
  rt.advance(2.995);
  EXPECT_TRUE(m.cycleWindowsChangingWindow.load());
  ASSERT_TRUE(m.cycleWindowsChangeWindowTimer());
  rt.advance(0.01);
  EXPECT_FALSE(m.cycleWindowsChangingWindow.load());
  EXPECT_FALSE(m.cycleWindowsChangeWindowTimer());
  EXPECT_EQ(rt.activeTimers(), 0u);

  // Beta comes forward after half a second: the next tick ends the wait.
  m.startCycleWindowsChangeWindow(beta);
  rt.advance(0.5);
  desk().activateApp(beta);
  EXPECT_TRUE(m.cycleWindowsChangingWindow.load());
  rt.advance(0.01);
  EXPECT_FALSE(m.cycleWindowsChangingWindow.load());

  // A feature that gives up clears the flag; the timer goes at its next tick.
  m.startCycleWindowsChangeWindow(beta + 1000);
  m.cycleWindowsChangingWindow = false;
  rt.advance(0.01);
  EXPECT_FALSE(m.cycleWindowsChangeWindowTimer());
}

TEST_F(RuntimeServicesTest, MenuCleanUpLeavesANewerMenuAlone) {
  core::Model& m = make();
  int cancelledA = 0, cancelledB = 0;
  keyPanel->visible = true;
  m.runningShowPopupContextMenu = true;
  m.popupContextMenuWillOpen([&] { ++cancelledA; });
  m.popupContextMenuDidClose();
  rt.advance(0.03);
  // A second menu opens before the first one's clean-up ran.
  m.runningShowPopupContextMenu = true;
  m.popupContextMenuWillOpen([&] { ++cancelledB; });
  rt.advance(0.05);
  EXPECT_TRUE(m.runningShowPopupContextMenu.load());
  EXPECT_EQ(keyPanel->closes, 0);

  // Its monitor still stands: a click into another application cancels the newer menu, once.
  events().injectClick(Point{1000, 200});
  rt.drain();
  events().injectClick(Point{1000, 200});
  rt.drain();
  EXPECT_EQ(cancelledA, 0);
  EXPECT_EQ(cancelledB, 1);

  m.popupContextMenuDidClose();
  rt.advance(0.049);
  EXPECT_TRUE(m.runningShowPopupContextMenu.load());
  rt.advance(0.002);
  EXPECT_FALSE(m.runningShowPopupContextMenu.load());
  EXPECT_EQ(keyPanel->closes, 1);
}

TEST_F(RuntimeServicesTest, KeyPanelTakesKeyOnlyFromAKeyWindowOfTheActiveApplication) {
  FakeWindow list, other, stiff;
  list.key = true;
  other.becomesKey = true;
  stiff.becomesKey = false;
  bool active = true;
  core::ModelEnvironment env = environment();
  env.applicationIsActive = [&] { return active; };
  core::Model& m = make(env);
  m.orvanPID = platform::sim::SimDesktop::kOwnPid;
  keyPanel->rect = Rect(500, 500, 1, 1);

  ownWindows = {&list, &stiff};
  EXPECT_FALSE(m.makeKeyOrvanPanelInsteadOfKeyWindow(&list));  // nothing else could take it

  ownWindows = {&list, &stiff, &other};
  EXPECT_TRUE(m.makeKeyOrvanPanelInsteadOfKeyWindow(&list));
  EXPECT_EQ(keyPanel->madeKey, 1);
  EXPECT_EQ(keyPanel->rect.origin, (Point{0, 0}));

  EXPECT_FALSE(m.makeKeyOrvanPanelInsteadOfKeyWindow(&other));  // not the key window
  platform::RunningApplication self;
  self.pid = platform::sim::SimDesktop::kOwnPid;
  m.activeApp = std::optional<platform::RunningApplication>(self);
  EXPECT_FALSE(m.makeKeyOrvanPanelInsteadOfKeyWindow(&list));  // Zentile itself was activated last
  m.activeApp = std::nullopt;
  active = false;
  EXPECT_FALSE(m.makeKeyOrvanPanelInsteadOfKeyWindow(&list));
  EXPECT_EQ(keyPanel->madeKey, 1);
}

}  // namespace
}  // namespace model_test
