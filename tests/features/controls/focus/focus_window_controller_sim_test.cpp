// The focus keys through the real controller and application delegate on the simulated desktop:
// from the left window the right key raises and activates the window beside it, the bottom key the
// one below, the left key at the display's edge leaves everything (and, when asked, puts the
// pointer on the focused window); Back raises the window right behind and afterwards brings the
// window only the old one covered forward; a double press's number reaches the same action; the
// display keys focus the other display's front window; the key's release and an unsettled space
// switch do nothing; Zentile's own titled window is made key, its panels are passed over, and one
// Back brings forward goes just below the new window.
#include <gtest/gtest.h>

#include "features/controls/focus/focus_window_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;
using platform::Rect;

class FocusWindowControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    focus.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.focusWindowController = focus.get();
    return c;
  }
  // Four applications on the primary display (top-left coordinates); "Left" in front.
  void start(const platform::PlistDictionary& settings = {}) {
    scene().app("Below", {{"B", Rect{100, 560, 500, 300}}});
    scene().app("Right", {{"R", Rect{700, 100, 500, 400}}});
    scene().app("Behind", {{"H", Rect{150, 150, 420, 360}}});
    scene().app("Other", {{"O", Rect{1600, 200, 500, 400}}});
    scene().app("Left", {{"L", Rect{100, 100, 500, 400}}});
    for (const auto& entry : settings) store->set(entry.first, entry.second);
    makeModel();
    focus = std::make_unique<controls::FocusWindowController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    bringForward("L");
  }
  platform::WindowNumber number(const std::string& title) {
    for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
      if (w.name && *w.name == title) return w.number;
    return 0;
  }
  void bringForward(const std::string& title) {
    const platform::WindowNumber n = number(title);
    if (const auto w = desk().window(n)) desk().activateApp(w->pid);
    desk().raiseWindow(n);
    rt.drain();
  }
  // The titles of the normal windows on screen, front first.
  std::vector<std::string> stack() {
    std::vector<std::string> out;
    for (const auto& w :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
      if (w.layer == 0 && w.name) out.push_back(*w.name);
    return out;
  }
  std::string frontApp() {
    const auto app = platform::workspace().frontmostApplication();
    return app ? app->localizedName : "";
  }
  void press(const std::string& name) {
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey." + name)) << name;
    hotKeys().release("Zentile.hotkey." + name);
    rt.drain();
  }
  int beeps() { return static_cast<platform::sim::SimUiServices&>(platform::uiServices()).beepCount(); }

  std::unique_ptr<controls::FocusWindowController> focus;
};

TEST_F(FocusWindowControllerSimTest, DirectionKeysRaiseTheNeighbourAndActivateItsApplication) {
  start();
  ASSERT_EQ(stack().front(), "L");
  press("focusWindowRight");
  EXPECT_EQ(stack().front(), "R");
  EXPECT_EQ(frontApp(), "Right");
  // From R, left goes back to L: H behind L is covered by it inside the region.
  press("focusWindowLeft");
  EXPECT_EQ(stack().front(), "L");
  press("focusWindowBottom");
  EXPECT_EQ(stack().front(), "B");
  press("focusWindowTop");
  EXPECT_EQ(stack().front(), "L");
  // Nothing to the left of L on this display (O is on the other one): nothing changes, no beep.
  const int before = beeps();
  press("focusWindowLeft");
  EXPECT_EQ(stack().front(), "L");
  EXPECT_EQ(beeps(), before);
  // The double press's number takes the same way.
  focus->focusWindow(nullptr, 2);
  EXPECT_EQ(stack().front(), "R");
  // A number that names no direction beeps.
  focus->focusWindow(nullptr, 0);
  EXPECT_EQ(beeps(), before + 1);
}

TEST_F(FocusWindowControllerSimTest, WithoutAWindowToTheLeftThePointerMayGoToTheFocusedWindow) {
  start({{"FlagFocusWindowMoveMouseCursor", PlistValue::boolean(true)}});
  events().warpPointer({5, 5});
  press("focusWindowLeft");
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{350, 300})) << "the centre of L";
  press("focusWindowRight");
  rt.advance(2);
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{950, 300})) << "the centre of R";
}

TEST_F(FocusWindowControllerSimTest, BackRaisesTheWindowBehindThenBringsForwardWhatTheOldOneCovered) {
  start();
  // The order from the front: L, H, O, R, B. H lies behind L; R and B do not meet L.
  press("focusWindowBack");
  EXPECT_EQ(stack().front(), "H");
  EXPECT_FALSE(focus->focusWindowBackTimer()) << "L covered nothing else: nothing to bring forward";

  // L over H and B, B reaching under L's right edge beside H: once H is in front, B follows it.
  bringForward("B");
  bringForward("H");
  bringForward("L");
  desk().setWindowFrame(number("B"), Rect{580, 300, 200, 200});
  press("focusWindowBack");
  EXPECT_EQ(stack().front(), "H");
  ASSERT_TRUE(focus->focusWindowBackTimer());
  rt.advance(0.06);
  rt.drain();
  EXPECT_EQ((std::vector<std::string>{stack()[0], stack()[1], stack()[2]}), (std::vector<std::string>{"B", "H", "L"}));
  EXPECT_FALSE(focus->focusWindowBackTimer());

  // Focusing again before the timer ends cancels the bringing forward.
  bringForward("L");
  press("focusWindowBack");
  ASSERT_TRUE(focus->focusWindowBackTimer());
  press("focusWindowRight");
  EXPECT_FALSE(focus->focusWindowBackTimer());

  // Switched off, Back raises the target alone.
  store->set("FlagFocusWindowBackSendOtherToFront", PlistValue::boolean(false));
  rt.drain();
  bringForward("L");
  press("focusWindowBack");
  EXPECT_FALSE(focus->focusWindowBackTimer());
}

TEST_F(FocusWindowControllerSimTest, TheDisplayKeysFocusTheOtherDisplaysFrontWindow) {
  start();
  press("focusWindowDisplayRight");
  EXPECT_EQ(stack().front(), "O");
  EXPECT_EQ(frontApp(), "Other");
  // Nothing to the right of the second display; with wrap-around the primary comes round.
  press("focusWindowDisplayRight");
  EXPECT_EQ(stack().front(), "O");
  store->set("FlagFocusWindowDisplayCycleLeftRight", PlistValue::boolean(true));
  rt.drain();
  press("focusWindowDisplayRight");
  EXPECT_EQ(stack().front(), "L");
  press("focusWindowDisplayRight");
  press("focusWindowDisplayPrimary");
  EXPECT_EQ(stack().front(), "L");
}

// One of Zentile's own windows, with a title or without.
class FocusOwnWindow : public app_test::StubPanel {
 public:
  core::OwnWindowListTraits windowListTraits() const override {
    core::OwnWindowListTraits t;
    if (titled) t.title = "About Zentile";
    return t;
  }
  void makeKeyWindow() override { ++madeKey; }
  bool titled = true;
  int madeKey = 0;
};

TEST_F(FocusWindowControllerSimTest, ZentilesOwnTitledWindowIsMadeKeyItsPanelsArePassedOver) {
  start();
  platform::sim::WindowSpec spec;
  spec.title = "About";
  spec.frame = Rect{1250, 100, 150, 300};
  FocusOwnWindow own;
  own.number = desk().addWindow(platform::sim::SimDesktop::kOwnPid, spec);
  own.visible = true;
  focus->setOwnWindows([&own] { return std::vector<core::OwnWindow*>{&own}; });
  bringForward("R");
  bringForward("L");
  bringForward("R");
  press("focusWindowRight");
  EXPECT_EQ(own.madeKey, 1);
  EXPECT_EQ(frontApp(), desk().app(platform::sim::SimDesktop::kOwnPid)->name);
  // An untitled panel takes no part.
  own.titled = false;
  bringForward("R");
  press("focusWindowRight");
  EXPECT_EQ(own.madeKey, 1);
  EXPECT_EQ(frontApp(), "Right");
}

TEST_F(FocusWindowControllerSimTest, BackPutsAnOwnWindowItBringsForwardJustBelowTheTarget) {
  start();
  // L over H, B and Zentile's window, the last two reaching out beside H where only L covers them.
  platform::sim::WindowSpec spec;
  spec.title = "About";
  spec.frame = Rect{580, 120, 100, 100};
  FocusOwnWindow own;
  own.number = desk().addWindow(platform::sim::SimDesktop::kOwnPid, spec);
  own.visible = true;
  focus->setOwnWindows([&own] { return std::vector<core::OwnWindow*>{&own}; });
  desk().setWindowFrame(number("B"), Rect{580, 300, 200, 200});
  bringForward("B");
  bringForward("H");
  bringForward("L");
  ASSERT_EQ((std::vector<std::string>{stack()[0], stack()[1], stack()[2]}), (std::vector<std::string>{"L", "H", "B"}));
  press("focusWindowBack");
  ASSERT_TRUE(focus->focusWindowBackTimer());
  rt.advance(0.06);
  rt.drain();
  EXPECT_EQ((std::vector<std::string>{stack()[0], stack()[1], stack()[2], stack()[3]}),
            (std::vector<std::string>{"B", "H", "About", "L"}));
  EXPECT_EQ(frontApp(), "Behind");
  EXPECT_EQ(own.madeKey, 0);
}

TEST_F(FocusWindowControllerSimTest, AReleaseOrASpaceSwitchUnderWayChangesNothing) {
  start();
  const platform::HotKeyEvent release{"Zentile.hotkey.focusWindowRight", {}, false};
  focus->focusWindow(&release, 0);
  EXPECT_EQ(stack().front(), "L");
  desk().setSpaceSwitchDuration(1.0);
  desk().addSpace(0);
  ASSERT_TRUE(desk().switchToSpace(0, 1));
  ASSERT_TRUE(desk().spaceSwitchInProgress());
  const int before = beeps();
  press("focusWindowRight");
  EXPECT_EQ(frontApp(), "Left");
  EXPECT_EQ(beeps(), before + 1);
}

}  // namespace
