// Sending a window back in the real application delegate on the simulated desktop: three
// applications' windows A (in front, focused), B and C overlapping on one display, with a fourth, D,
// on the second display. Each press of the hot key pushes A one step further down and activates the
// window that came forward; at the bottom the front window becomes the target; a held key repeats;
// letting go of every modifier key ends the sequence. The double press is one step of a fresh
// sequence and beeps when nothing moved. Behind all others: A goes under B and C in one request,
// B comes forward; D on the other display stays where it was. A step asked while an earlier
// activation settles is retried, and its caller hears the outcome of the retries, not success. A
// window smaller than 20 x 10 is passed over, Mission Control's Dock overlay refuses, and a focused
// window of another layer hands the target to the normal window behind it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model/model.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "tests/features/mouse_operations/mouse_operations_sim_fixture.h"

namespace {

using platform::PlistValue;
using platform::Rect;
using ::testing::ElementsAre;

constexpr const char* kToBackHotKey = "Zentile.hotkey.sendWindowToBack";

class WindowToBackSimTest : public mouse_operations_test::MouseOperationsSimTest {
 protected:
  void SetUp() override {
    MouseOperationsSimTest::SetUp();
    scene().right(1440, 900);
    scene().app("Gamma", {{"C", Rect{200, 160, 500, 400}}});
    scene().app("Beta", {{"B", Rect{150, 130, 500, 400}}});
    scene().app("Delta", {{"D", Rect{1600, 100, 500, 400}}});
    scene().app("Alpha", {{"A", Rect{100, 100, 500, 400}}});
  }
  void start() {
    startMouseOperations(false);
    ASSERT_TRUE(desk().activateApp(pid("Alpha")));
    rt.drain();
    ASSERT_THAT(order(), ElementsAre("A", "D", "B", "C"));
    // The hot key's modifiers are held.
    platform::sim::simEvents(desk()).injectFlags(platform::kModifierControl | platform::kModifierOption);
    rt.drain();
  }
  int pid(const char* name) { return desk().appByName(name)->pid; }
  // The titles of the application windows, front to back.
  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (const platform::sim::Window& w : desk().stack())
      if (w.layer == 0 && w.pid != platform::sim::SimDesktop::kOwnPid) out.push_back(w.title);
    return out;
  }
  std::string frontmost() {
    const auto front = platform::workspace().frontmostApplication();
    return front ? front->localizedName : "";
  }
  // Lets an activation settle (Model's watch ends when the application is in front).
  void settle() {
    rt.advance(0.5);
    rt.drain();
  }
  void pressHotKey() {
    ASSERT_TRUE(hotKeys().press(kToBackHotKey));
    rt.drain();
    ASSERT_TRUE(hotKeys().release(kToBackHotKey));
    rt.drain();
  }
  void modifiersReleased() {
    platform::sim::simEvents(desk()).injectFlags(0);
    rt.drain();
  }
  int beeps() { return static_cast<platform::sim::SimUiServices&>(platform::uiServices()).beepCount(); }
};

TEST_F(WindowToBackSimTest, EachPressPushesTheFocusedWindowOneStepDownUntilTheModifiersAreReleased) {
  start();
  ASSERT_TRUE(hotKeys().hotKeyWithIdentifier(kToBackHotKey).has_value()) << "registered at start";
  pressHotKey();
  settle();
  EXPECT_THAT(order(), ElementsAre("B", "A", "D", "C"));
  EXPECT_EQ(frontmost(), "Beta");
  // The same sequence: A again, under C now; D on the other display takes no part.
  pressHotKey();
  settle();
  EXPECT_THAT(order(), ElementsAre("C", "B", "A", "D"));
  EXPECT_EQ(frontmost(), "Gamma");
  // Nothing behind A: the front window, C, becomes the target and B comes forward.
  pressHotKey();
  settle();
  EXPECT_THAT(order(), ElementsAre("B", "C", "A", "D"));
  ASSERT_TRUE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  EXPECT_EQ(mouse->windowToBackState().windowToBackWindowDict()->windowAppPID, pid("Gamma"));
  // Letting go of the modifiers ends the sequence: the next press starts from the focused window.
  modifiersReleased();
  EXPECT_FALSE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  pressHotKey();
  settle();
  EXPECT_THAT(order(), ElementsAre("C", "B", "A", "D"));
}

TEST_F(WindowToBackSimTest, AHeldHotKeyRepeatsAtTheKeyRepeatRateAndItsReleaseStops) {
  start();
  platform::sim::simEvents(desk()).setKeyRepeat(1.0, 2.0);
  ASSERT_TRUE(hotKeys().press(kToBackHotKey));
  rt.drain();
  settle();
  EXPECT_THAT(order(), ElementsAre("B", "A", "D", "C"));
  // The first repeat one interval after the delay, at 3 s.
  rt.advance(2.4);
  rt.drain();
  EXPECT_THAT(order(), ElementsAre("B", "A", "D", "C"));
  rt.advance(0.101);
  rt.drain();
  settle();
  EXPECT_THAT(order(), ElementsAre("C", "B", "A", "D"));
  ASSERT_TRUE(hotKeys().release(kToBackHotKey));
  rt.drain();
  EXPECT_FALSE(mouse->windowToBackState().keyRepeating());
  rt.advance(5.0);
  rt.drain();
  EXPECT_THAT(order(), ElementsAre("C", "B", "A", "D")) << "no step after the release";
}

TEST_F(WindowToBackSimTest, TheDoublePressIsOneStepAndBeepsWhenNothingCameForward) {
  start();
  mouse->sendWindowToBack(nullptr);
  settle();
  EXPECT_THAT(order(), ElementsAre("B", "A", "D", "C"));
  EXPECT_FALSE(mouse->windowToBackState().windowToBackWindowDict().has_value()) << "a fresh sequence each time";
  EXPECT_EQ(beeps(), 0);
  // While an activation still settles the double press does not wait: nothing moves, a beep.
  model->cycleWindowsChangingWindow = true;
  mouse->sendWindowToBack(nullptr);
  EXPECT_EQ(beeps(), 0) << "the double press drops the activation watch first";
  settle();
  EXPECT_THAT(order(), ElementsAre("A", "B", "D", "C"));
  // A lone window that has the focus already: nothing comes forward.
  for (const char* name : {"Alpha", "Beta", "Gamma"})
    for (platform::WindowNumber n : desk().windowsOf(pid(name)))
      if (name != std::string("Alpha")) desk().closeWindow(n);
  rt.drain();
  ASSERT_TRUE(desk().activateApp(pid("Alpha")));
  rt.drain();
  mouse->sendWindowToBack(nullptr);
  EXPECT_EQ(beeps(), 1);
}

// What a step passes over or refuses: a window smaller than 20 x 10 behind the target is skipped;
// with Mission Control's Dock overlay on screen nothing moves (the double press beeps); a focused
// window of another layer has the layer-0 window behind it raised, which becomes the target.
TEST_F(WindowToBackSimTest, ASmallWindowIsPassedOverTheDockOverlayRefusesAndAnotherLayerHandsOverTheTarget) {
  start();
  const auto tiny = desk().addWindow(pid("Beta"), {"tiny", Rect{120, 120, 15, 8}});
  ASSERT_EQ(platform::windowServer().orderWindowBelow(tiny, desk().windowsOf(pid("Alpha")).front()),
            platform::CGError::Success);
  ASSERT_TRUE(desk().activateApp(pid("Alpha")));
  rt.drain();
  mouse->sendWindowToBack(nullptr);
  settle();
  EXPECT_EQ(order().front(), "B") << ::testing::PrintToString(order());
  EXPECT_EQ(beeps(), 0);
  desk().closeWindow(tiny);

  const auto overlay = desk().addWindow(platform::sim::SimDesktop::kDockPid, {"", Rect{0, 0, 1440, 900}, false, 18});
  ASSERT_TRUE(desk().activateApp(pid("Alpha")));
  rt.drain();
  const std::vector<std::string> before = order();
  mouse->sendWindowToBack(nullptr);
  settle();
  EXPECT_EQ(order(), before);
  EXPECT_EQ(beeps(), 1);
  desk().closeWindow(overlay);

  const auto aNumber = desk().windowsOf(pid("Alpha")).front();
  const auto floating = desk().addWindow(pid("Alpha"), {"F", Rect{120, 120, 300, 200}, false, 3});
  ASSERT_TRUE(desk().activateApp(pid("Alpha")));
  // The watch over Beta's activation, which Alpha took over, runs out first.
  rt.advance(3.5);
  rt.drain();
  ASSERT_EQ(order().front(), "A");
  const std::string backOne = order()[1];
  // Behind the floating window lies A: raised, and the target from then on.
  pressHotKey();
  settle();
  ASSERT_TRUE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  EXPECT_EQ(mouse->windowToBackState().windowToBackWindowDict()->windowNumber, static_cast<std::int32_t>(aNumber));
  EXPECT_NE(aNumber, floating);
  pressHotKey();
  settle();
  EXPECT_EQ(order().front(), backOne) << "A went one step down";
}

// A window the person keeps on top of its layer stays in front whatever is raised: like a window
// of another layer, it hands the target to the window behind it, which then goes down step by step.
TEST_F(WindowToBackSimTest, AWindowKeptOnTopHandsTheTargetToTheWindowBehindIt) {
  start();
  const auto aNumber = desk().windowsOf(pid("Alpha")).front();
  platform::sim::WindowSpec onTop{"K", Rect{120, 120, 300, 200}};
  onTop.keptAbove = true;
  desk().addWindow(pid("Alpha"), onTop);
  ASSERT_TRUE(desk().activateApp(pid("Alpha")));
  rt.advance(3.5);
  rt.drain();
  ASSERT_THAT(order(), ElementsAre("K", "A", "D", "B", "C"));
  pressHotKey();
  settle();
  ASSERT_TRUE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  EXPECT_EQ(mouse->windowToBackState().windowToBackWindowDict()->windowNumber, static_cast<std::int32_t>(aNumber));
  pressHotKey();
  settle();
  EXPECT_THAT(order(), ElementsAre("K", "B", "A", "D", "C")) << "A went one step down, under B";
}

TEST_F(WindowToBackSimTest, AStepWhileAnActivationSettlesIsRetriedAndReportsItsFinalOutcome) {
  start();
  struct Case {
    const char* what;
    bool settlesAfter;  // the activation settles after 0.35 s; else the sequence is reset
    bool outcome;
  };
  const Case cases[] = {{"settles", true, true}, {"reset meanwhile", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mouse->windowToBackResetParameters();
    model->cycleWindowsChangingWindow = true;
    std::optional<bool> heard;
    mouse->windowToBack(false, platform::Point{}, mouse->windowToBackState().windowToBackGeneration(), 0,
                        [&heard](bool ok) { heard = ok; });
    rt.drain();
    EXPECT_FALSE(heard.has_value()) << "a scheduled retry is no outcome yet";
    rt.advance(0.35);
    rt.drain();
    if (c.settlesAfter) model->cycleWindowsChangingWindow = false;
    else mouse->windowToBackResetParameters();
    rt.advance(0.1);
    rt.drain();
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, c.outcome);
    model->cycleWindowsChangingWindow = false;
    settle();
  }
  EXPECT_THAT(order(), ElementsAre("B", "A", "D", "C")) << "one step, by the case that settled";
}

TEST_F(WindowToBackSimTest, BehindAllOthersPutsTheWindowUnderEveryWindowOfItsDisplayAndActivatesTheFront) {
  start();
  mouse->sendWindowToBackmost(nullptr);
  settle();
  EXPECT_THAT(order(), ElementsAre("B", "D", "C", "A"));
  EXPECT_EQ(frontmost(), "Beta");
  EXPECT_EQ(beeps(), 0);
  // The status menu's item reaches it through the shell, a moment after the menu closed.
  delegate->executeSendWindowToBack();
  rt.advance(0.2);
  rt.drain();
  settle();
  EXPECT_THAT(order(), ElementsAre("C", "D", "A", "B"));
  EXPECT_EQ(frontmost(), "Gamma");
  // A hot key's release does nothing; no hot key of its own is registered.
  const platform::HotKeyEvent released{"Zentile.hotkey.sendWindowToBackmost", {}, false};
  mouse->sendWindowToBackmost(&released);
  EXPECT_THAT(order(), ElementsAre("C", "D", "A", "B"));
  EXPECT_FALSE(hotKeys().hotKeyWithIdentifier("Zentile.hotkey.sendWindowToBackmost").has_value());
  EXPECT_FALSE(mouse->updateHotKeyRegister("unregister2", "Zentile.hotkey.sendWindowToBackmost").has_value());
}

TEST_F(WindowToBackSimTest, TheRegistrarServesTheSendToBackHotKeyAndEndsTheSequence) {
  start();
  pressHotKey();
  ASSERT_TRUE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  const auto record = mouse->updateHotKeyRegister("unregister2", kToBackHotKey);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->at("keyCode").toInt(), 48);
  EXPECT_FALSE(hotKeys().hotKeyWithIdentifier(kToBackHotKey).has_value());
  EXPECT_FALSE(store->boolForKey("FlagSendWindowToBackShortCut"));
  EXPECT_FALSE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  mouse->updateHotKeyRegister("register", kToBackHotKey);
  EXPECT_TRUE(hotKeys().hotKeyWithIdentifier(kToBackHotKey).has_value());
  EXPECT_TRUE(store->boolForKey("FlagSendWindowToBackShortCut"));
}

}  // namespace
