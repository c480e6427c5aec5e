// The Stage Manager controls through the real controller and application delegate on the
// simulated desktop, with Stage Manager on and three stages in the strip beside the one on stage:
// the stage-by-number key presses the strip's entry (the window manager logs the switch) and the
// previous stage goes back; the switch panel lists the strip's entries in its order, its marker,
// badges and the pointer follow the selection, Return switches and the panel fades out, the set-aside
// key comes back; a hidden strip is pushed out by the pointer and slides away again once the panel
// has put the pointer back; the open panel takes the keys back from another window a moment later,
// at most twice a second, and closes for a modal window; and with the controls off, or on a
// platform without Stage Manager, no key is registered and the actions only beep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/stage/stage_panels.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_dock.h"
#include "platform/sim/sim_stage_manager.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;
using platform::Rect;
using platform::WindowNumber;

class StageManagerControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    stage.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.stageManagerController = stage.get();
    return c;
  }
  // Four applications on the primary display, each window a stage of its own: Alpha on stage,
  // Beta, Gamma and Delta in the strip, in that order.
  void start(bool controlsOn = true, bool platformHasStageManager = true) {
    scene().separateSpaces(true);
    scene().app("Delta", {{"D", Rect{300, 200, 500, 400}}});
    scene().app("Gamma", {{"G", Rect{300, 200, 500, 400}}});
    scene().app("Beta", {{"B", Rect{300, 200, 500, 400}}});
    scene().app("Alpha", {{"A", Rect{300, 200, 500, 400}}});
    windowManager->set("GloballyEnabled", PlistValue::boolean(true));
    store->set("FlagStageManager", PlistValue::boolean(controlsOn));
    sm = &platform::sim::SimStageManager::attach(desk());
    if (!platformHasStageManager) platform::sim::simDock(desk()).setFeaturesAvailable(true, false);
    makeModel();
    stage = std::make_unique<controls::StageManagerController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    // Used one after the other, Alpha last.
    for (const char* title : {"D", "G", "B", "A"}) {
      const WindowNumber n = number(title);
      if (const auto w = desk().window(n)) desk().activateApp(w->pid);
      desk().raiseWindow(n);
      rt.advance(1);
      rt.drain();
    }
    sm->setGroups({{number("A")}, {number("B")}, {number("G")}, {number("D")}});
    sm->setEnabled(true);
    settle();
  }
  void settle() {
    rt.advance(0.3);
    rt.drain();
    QApplication::processEvents();
  }
  WindowNumber number(const std::string& title) {
    for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
      if (w.name && *w.name == title) return w.number;
    return 0;
  }
  std::string front() {
    for (const auto& w :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
      if (w.layer == 0 && w.name) return *w.name;
    return "";
  }
  void press(const std::string& name) {
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey." + name)) << name;
    hotKeys().release("Zentile.hotkey." + name);
    rt.drain();
    QApplication::processEvents();
  }
  // What the window manager did, in order.
  std::vector<std::string> stageSwitches() {
    std::vector<std::string> out;
    for (const auto& e : desk().log().entries())
      if (e.text.rfind("show stage", 0) == 0 || e.text.rfind("add to stage", 0) == 0) out.push_back(e.text);
    return out;
  }
  std::string listed(std::initializer_list<const char*> titles) {
    std::string s = "(";
    for (const char* t : titles) s += (s.size() > 1 ? ", " : "") + std::to_string(number(t));
    return s + ")";
  }
  int beeps() { return static_cast<platform::sim::SimUiServices&>(platform::uiServices()).beepCount(); }
  std::vector<std::string> stageHotKeys() {
    std::vector<std::string> out;
    for (const std::string& id : hotKeys().allHotKeys())
      if (id.rfind("Zentile.hotkey.stageManager", 0) == 0) out.push_back(id);
    return out;
  }
  std::vector<std::int32_t> listedFronts() {
    std::vector<std::int32_t> out;
    for (const auto& s : stage->switchStageArray()) out.push_back(s.frontmostWindowID);
    return out;
  }
  bool panelShown() { return stage->switchStagePanel() && stage->switchStagePanel()->isVisible(); }
  void expectSilent(bool controlsOn, bool platformHas);

  std::unique_ptr<controls::StageManagerController> stage;
  platform::sim::SimStageManager* sm = nullptr;
};

TEST_F(StageManagerControllerSimTest, StageNumberKeyPressesTheEntryAndPreviousStageGoesBack) {
  start();
  ASSERT_EQ(front(), "A");
  EXPECT_EQ(stageHotKeys().size(), 15u) << "every switch is on and every record usable";

  press("stageManagerStageNumber2");
  EXPECT_EQ(stageSwitches(), (std::vector<std::string>{"show stage " + listed({"G"})}));
  EXPECT_EQ(front(), "G");
  settle();

  // Back to the stage of the most recently used window not on stage: Alpha's.
  press("stageManagerPreviousStage");
  settle();
  EXPECT_EQ(stageSwitches().back(), "show stage " + listed({"A"}));
  EXPECT_EQ(front(), "A");
  // And again, back to Gamma.
  press("stageManagerPreviousStage");
  settle();
  EXPECT_EQ(front(), "G");

  // The double press's number takes the same way; a fourth stage does not exist: a beep.
  const int before = beeps();
  stage->switchToStageNumber(nullptr, 4);
  EXPECT_EQ(beeps(), before + 1);
  stage->addStageNumber(nullptr, 1);
  EXPECT_EQ(stageSwitches().back(), "add to stage " + listed({"A"})) << "the strip's first entry, joining Gamma";
  EXPECT_EQ(beeps(), before + 1);
}

TEST_F(StageManagerControllerSimTest, SwitchPanelListsTheStripInItsOrderAndFollowsTheSelection) {
  start();
  stage->switchStage(nullptr, app::SwitchStageSender::DoublePress);
  QApplication::processEvents();
  ASSERT_TRUE(panelShown());
  EXPECT_TRUE(model->runningStageManagerSwitchStage.load());
  EXPECT_EQ(listedFronts(), (std::vector<std::int32_t>{std::int32_t(number("B")), std::int32_t(number("G")),
                                                       std::int32_t(number("D"))}));
  EXPECT_EQ(stage->selectionIndex(), 0u);
  // The strip at the left of the primary display (y up: 900 high): Beta's entry at (20, 745, 120, 90).
  const auto& first = stage->switchStageArray()[0];
  EXPECT_EQ(first.rect, (Rect{20, 745, 120, 90}));
  EXPECT_EQ(stage->switchStagePanel()->frame(), (Rect{0, 776, 8, 28})) << "flush left, centred on the entry";
  EXPECT_EQ(events().pointerLocation(), (platform::Point{21, 110})) << "on the entry, top-left coordinates";
  ASSERT_EQ(stage->numberPanels().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(stage->numberPanels()[i]->isVisible());
    EXPECT_EQ(stage->numberPanels()[i]->view()->text(), QString::number(i + 1));
    EXPECT_EQ(stage->numberPanels()[i]->view()->highlighted(), i == 0);
  }
  EXPECT_EQ(stage->numberPanels()[0]->frame().origin, (platform::Point{12, 813})) << "735 + 90 - 28 + 6";

  // Down moves to Gamma; the marker, the pointer and the highlight follow.
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_DownArrow, true)));
  EXPECT_EQ(stage->selectionIndex(), 1u);
  EXPECT_EQ(stage->switchStagePanel()->frame(), (Rect{0, 666, 8, 28}));
  EXPECT_EQ(events().pointerLocation(), (platform::Point{21, 220}));
  EXPECT_TRUE(stage->numberPanels()[1]->view()->highlighted());
  EXPECT_FALSE(stage->numberPanels()[0]->view()->highlighted());
  // Up twice wraps to the last; held (a repeat) on the first it stays.
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_UpArrow, true)));
  platform::Event held = platform::Event::keyboard(platform::kVK_UpArrow, true);
  held.isARepeat = true;
  EXPECT_TRUE(stage->switchStageKeyDown(held));
  EXPECT_EQ(stage->selectionIndex(), 0u);
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_UpArrow, true)));
  EXPECT_EQ(stage->selectionIndex(), 2u);
  EXPECT_FALSE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_ANSI_9, true)));
  // A digit beyond the strip beeps and leaves the panel open.
  const int before = beeps();
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_ANSI_5, true)));
  EXPECT_EQ(beeps(), before + 1);
  EXPECT_TRUE(panelShown());

  // Return switches to Delta's stage; the panel fades out and the pointer returns.
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_Return, true)));
  EXPECT_EQ(stageSwitches().back(), "show stage " + listed({"D"}));
  EXPECT_FALSE(model->runningStageManagerSwitchStage.load());
  EXPECT_TRUE(stage->fadingOut());
  rt.advance(0.3);
  rt.drain();
  QApplication::processEvents();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(stage->fadingOut());
  for (const auto& b : stage->numberPanels()) EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(front(), "D");
}

TEST_F(StageManagerControllerSimTest, SwitchKeySetAsideWhileOpenAndEscapeCloses) {
  start();
  const std::string key = "Zentile.hotkey.stageManagerSwitchStage";
  press("stageManagerSwitchStage");  // Option-Command-A, let go at once: switches to the first entry
  EXPECT_EQ(stageSwitches(), (std::vector<std::string>{"show stage " + listed({"B"})}));
  EXPECT_FALSE(panelShown());
  settle();

  // Opened by a double press the switch key stays registered; pressed again it moves the selection.
  stage->switchStage(nullptr, app::SwitchStageSender::DoublePress);
  ASSERT_TRUE(panelShown());
  press("stageManagerSwitchStage");
  EXPECT_EQ(stage->selectionIndex(), 1u);
  // Escape closes without switching; every key is registered again.
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  QApplication::processEvents();
  rt.drain();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(model->runningStageManagerSwitchStage.load());
  EXPECT_EQ(stageSwitches().size(), 1u);
  EXPECT_EQ(stageHotKeys().size(), 15u);

  // The controls turned off take every key away and release the badges.
  EXPECT_FALSE(stage->numberPanels().empty());
  store->set("FlagStageManager", PlistValue::boolean(false));
  rt.drain();
  EXPECT_TRUE(stageHotKeys().empty());
  EXPECT_TRUE(stage->numberPanels().empty());
}

TEST_F(StageManagerControllerSimTest, TheSwitchPanelTakesTheKeysBackButAModalWindowClosesIt) {
  // No badges: the offscreen windows take the focus when shown, which badges never do.
  store->set("FlagStageManagerSwitchStageShowNumber", PlistValue::boolean(false));
  start();
  stage->switchStage(nullptr, app::SwitchStageSender::DoublePress);
  settle();
  ASSERT_TRUE(panelShown());
  core::OwnWindow& panel = *stage->switchStagePanel();
  ASSERT_TRUE(panel.isKeyWindow());
  // Another window of Zentile's takes the keys: a moment later the panel has them again.
  QWidget other;
  other.setGeometry(50, 50, 200, 100);
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  ASSERT_FALSE(panel.isKeyWindow());
  rt.advance(0.2);
  QApplication::processEvents();
  EXPECT_TRUE(panel.isKeyWindow());

  // Lost again at once: left alone, as a window fighting for the keys would make them swap.
  other.activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  QApplication::processEvents();
  EXPECT_FALSE(panel.isKeyWindow());
  EXPECT_TRUE(panelShown());

  // A modal window keeps the keys: the panel closes without switching.
  rt.advance(1.0);
  QDialog modal;
  modal.setModal(true);
  modal.show();
  panel.makeKeyWindow();
  QApplication::processEvents();
  modal.activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  rt.drain();
  QApplication::processEvents();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(model->runningStageManagerSwitchStage.load());
  EXPECT_TRUE(stageSwitches().empty());
}

TEST_F(StageManagerControllerSimTest, HeldModifiersKeepThePanelUntilLetGoAndAddBringsTheOldFrontAlong) {
  start();
  // Option-Command held while the switch key goes down: the panel stays until they are let go.
  events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
  rt.drain();
  press("stageManagerSwitchStage");
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(stage->switchStagePanelView()->type, 1);
  EXPECT_EQ(stageHotKeys().size(), 14u) << "the switch key is set aside while the panel has the keyboard";
  EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_Tab, true)));
  events().injectFlags(0);
  rt.drain();
  QApplication::processEvents();
  EXPECT_EQ(stageSwitches(), (std::vector<std::string>{"show stage " + listed({"G"})}));
  rt.advance(0.3);
  rt.drain();
  QApplication::processEvents();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(stageHotKeys().size(), 15u);
  EXPECT_EQ(front(), "G");

  // The previous stage with add: Alpha's stage comes, and Gamma, in front before, joins it 0.2 s later.
  press("stageManagerPreviousStageAdd");
  EXPECT_EQ(stageSwitches().back(), "show stage " + listed({"A"}));
  ASSERT_TRUE(stage->previousStageAddWindowTimer());
  settle();
  EXPECT_EQ(stageSwitches().back(), "add to stage " + listed({"G"}));
  EXPECT_FALSE(stage->previousStageAddWindowTimer());
}

// With the strip hidden the panel pushes the pointer against the screen's left edge at the first
// entry's height (twice: the push and the marker's placement); the reveal timer pushes again once a
// second through the screen's middle while the strip stays away, and once the strip shows, or
// after about 5 s, puts the pointer onto the entry. Closing puts the pointer back where it was,
// and the strip, left by the pointer, slides away again.
TEST_F(StageManagerControllerSimTest, AHiddenStripIsPushedOutByThePointerAndGoesAwayWhenThePanelCloses) {
  const std::string push = "post mouse moved (0, 110)", viaMiddle = "post mouse moved (720, 110)",
                    onEntry = "post mouse moved (21, 110)";
  struct Case {
    double slide;   // the strip's delay in following the pointer
    double waited;  // after opening
    bool outAfterWait;
    std::vector<std::string> posts;
  };
  const Case cases[] = {
      {0.05, 0.2, true, {push, push, onEntry}},
      {10, 5.1, false, {push, push, viaMiddle, push, viaMiddle, push, viaMiddle, push, viaMiddle, push, onEntry}},
  };
  start();
  const Rect away{-140, 65, 120, 90};  // Beta's thumbnail, a strip's width left of (20, 65)
  auto betaShown = [this] {
    Rect r;
    platform::windowServer().getScreenRectForWindow(number("B"), r);
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slide);
    sm->setReorderDelay(c.slide);
    sm->setEnabled(true, true);
    events().injectMove(platform::Point{700, 400});
    rt.drain();
    ASSERT_EQ(betaShown(), away);
    desk().log().clear();

    stage->switchStage(nullptr, app::SwitchStageSender::DoublePress);
    QApplication::processEvents();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(events().pointerLocation(), (platform::Point{0, 110}));
    EXPECT_TRUE(stage->switchStageTimer());
    EXPECT_EQ(stage->switchStagePanel()->frame(), (Rect{0, 776, 8, 28})) << "beside the entry where it shows";
    EXPECT_FALSE(sm->stripOut(0));
    rt.advance(c.waited);
    rt.drain();
    QApplication::processEvents();
    EXPECT_EQ(sm->stripOut(0), c.outAfterWait);
    EXPECT_FALSE(stage->switchStageTimer());
    EXPECT_EQ(events().pointerLocation(), (platform::Point{21, 110})) << "on the entry";
    std::vector<std::string> posts;
    for (const std::string& t : desk().log().texts({platform::sim::LogKind::Event}))
      if (t.rfind("post mouse moved", 0) == 0) posts.push_back(t);
    EXPECT_EQ(posts, c.posts);
    if (c.outAfterWait) {
      EXPECT_EQ(betaShown(), (Rect{20, 65, 120, 90}));
      // Down: the pointer follows onto Gamma's entry, the strip stays out.
      EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_DownArrow, true)));
      EXPECT_EQ(events().pointerLocation(), (platform::Point{21, 220}));
      rt.advance(0.1);
      EXPECT_TRUE(sm->stripOut(0));
    }

    EXPECT_TRUE(stage->switchStageKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    QApplication::processEvents();
    rt.drain();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(events().pointerLocation(), (platform::Point{700, 400})) << "back where it was";
    rt.advance(c.slide + 0.1);
    rt.drain();
    EXPECT_FALSE(sm->stripOut(0));
    EXPECT_EQ(betaShown(), away);
    EXPECT_TRUE(stageSwitches().empty());
  }
}

// With the controls off, or where the platform has no Stage Manager (X11), no key is registered
// and every action only beeps; the controls turned on (where there is Stage Manager) bring them all.
void StageManagerControllerSimTest::expectSilent(bool controlsOn, bool platformHas) {
  start(controlsOn, platformHas);
  EXPECT_TRUE(stageHotKeys().empty());
  EXPECT_FALSE(stage->FlagStageManager());
  const int before = beeps();
  stage->switchStage(nullptr, app::SwitchStageSender::DoublePress);
  stage->switchToStageNumber(nullptr, 1);
  stage->switchToPreviousStage(nullptr, false);
  EXPECT_EQ(beeps(), before + 3);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(stageSwitches().empty());
  // Recording a key for it keeps its switch on but registers nothing.
  stage->updateHotKeyRegister("register", "Zentile.hotkey.stageManagerPreviousStage");
  EXPECT_TRUE(stageHotKeys().empty());
  store->set("FlagStageManager", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(stageHotKeys().size(), platformHas ? 15u : 0u);
}

TEST_F(StageManagerControllerSimTest, ControlsOffRegisterNoKeyUntilTurnedOn) { expectSilent(false, true); }

TEST_F(StageManagerControllerSimTest, WithoutStageManagerOnThePlatformNothingRegistersOrShows) {
  expectSilent(true, false);
}

}  // namespace
