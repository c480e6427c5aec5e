// The modifier-key double press and the pointer hot keys on the simulated desktop, on virtual time:
// a double press of left Control assigned to hiding the pointer, its 20 ms wait and a key that
// cancels it, the switch, the move-pointer action, the focus and warp actions with their numbers, a
// missing file, and the hot keys' guard.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "settings/hot_key_record.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;
using platform::Event;
using platform::EventType;
using platform::PlistValue;

class DoublePressSimTest : public AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}});
    store->set("FlagModifierFlagDoublePress", PlistValue::boolean(true));
    store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(50));
    settings::HotKeyRecord hide;
    hide.hasKey = true;
    hide.keyCode = platform::kVK_ANSI_H;
    hide.modifierFlags = platform::kModifierControl | platform::kModifierOption;
    store->set("HideMouseCursorHotKey", hide.toPlist());
    make().applicationDidFinishLaunching();
    rt.drain();
    log().clear();
  }
  void flags(platform::ModifierFlags f, std::uint16_t key, double after = 0.1) {
    rt.advance(after);
    Event e;
    e.type = EventType::FlagsChanged;
    e.modifierFlags = f;
    e.keyCode = key;
    events().inject(e);
    rt.drain();
  }
  void controlTwice(std::uint16_t key = 59, double gap = 0.1) {
    const platform::ModifierFlags control =
        platform::kModifierControl |
        (key == 59 ? platform::kModifierDeviceLeftControl : platform::kModifierDeviceRightControl);
    flags(control, key, 0.2);
    flags(0, key, gap);
    rt.advance(gap);
    Event e;
    e.type = EventType::FlagsChanged;
    e.modifierFlags = control;
    e.keyCode = key;
    events().inject(e);
  }
  int obscured() const {
    int n = 0;
    for (const std::string& t : desk_->log().texts({platform::sim::LogKind::Window})) n += t == "obscure cursor";
    return n;
  }
};

TEST_F(DoublePressSimTest, ADoublePressActsTwentyMillisecondsLaterUnlessAKeyFollows) {
  controlTwice();
  rt.drain();
  EXPECT_EQ(obscured(), 0) << "the action waits 20 ms";
  rt.advance(0.02);
  rt.drain();
  EXPECT_EQ(obscured(), 1);

  // Control-C typed quickly: the key empties the history within the 20 ms.
  events().injectMove({500, 500});
  controlTwice();
  rt.drain();
  events().injectKey(platform::kVK_ANSI_C, true, platform::kModifierControl);
  rt.drain();
  rt.advance(0.05);
  rt.drain();
  EXPECT_EQ(obscured(), 1);

  // Too slow, then left Control followed by right Control: neither pairs.
  controlTwice(59, 0.6);
  flags(platform::kModifierControl | platform::kModifierDeviceLeftControl, 59, 0.2);
  flags(0, 59);
  flags(platform::kModifierControl | platform::kModifierDeviceRightControl, 62);
  rt.advance(0.05);
  rt.drain();
  EXPECT_EQ(obscured(), 1);
}

TEST_F(DoublePressSimTest, TheRightKeyFollowsItsTwinAndTheSwitchTearsDown) {
  store->set("TagRightControlDoublePressPopUpButton", PlistValue::integer(-5));
  controlTwice(62);
  rt.advance(0.05);
  rt.drain();
  EXPECT_EQ(obscured(), 1);
  EXPECT_TRUE(model->modifierFlagDoublePressArray().has_value());

  store->set("FlagModifierFlagDoublePress", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(model->modifierFlagDoublePressArray().has_value());
  events().injectMove({600, 600});
  controlTwice(59);
  rt.advance(0.05);
  rt.drain();
  EXPECT_EQ(obscured(), 1);
}

TEST_F(DoublePressSimTest, MovePointerActionGoesToTheNextDisplay) {
  store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(8));
  store->set("TagMoveMouseCursorMoveTo", PlistValue::integer(3));
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  events().injectMove({720, 450});
  controlTwice();
  rt.advance(0.05);
  rt.drain();
  // The scene aligns the displays' bottom edges: B spans y -180 to 900.
  EXPECT_EQ(platform::events().pointerLocation(), (platform::Point{2400, 360}));
}

TEST_F(DoublePressSimTest, FocusAndWarpActionsReachTheirControllersWithTheirNumbers) {
  struct Case {
    std::int64_t code;
    const char* call;
  };
  const Case cases[] = {{62, "focusWindow focusWindow 2"},
                        {65, "focusWindow focusWindow 5"},
                        {66, "focusWindow focusWindowDisplay 6"},
                        {70, "focusWindow focusWindowDisplay 10"},
                        {51, "warpMouseCursor showWarpMouseCursorView"}};
  double at = 0;
  for (const Case& c : cases) {
    store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(c.code));
    log().clear();
    events().injectMove({300 + at, 300});
    at += 10;
    controlTwice();
    rt.advance(0.05);
    rt.drain();
    std::vector<std::string> calls;
    for (const std::string& t : log().texts({platform::sim::LogKind::Other}))
      if (t.rfind("input ", 0) != 0) calls.push_back(t);
    EXPECT_EQ(calls, (std::vector<std::string>{c.call})) << c.code;
  }
}

TEST_F(DoublePressSimTest, AMissingFileClearsTheKeysAction) {
  store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(-1));
  store->set("LeftControlDoublePressSelectFilePath", PlistValue::string("Execute Workflow: ~/gone.workflow"));
  controlTwice();
  rt.advance(0.05);
  rt.drain();
  EXPECT_EQ(store->integerForKey("TagLeftControlDoublePressPopUpButton"), 0);
  EXPECT_EQ(store->stringForKey("LeftControlDoublePressSelectFilePath"), "");
}

TEST_F(DoublePressSimTest, TheHidePointerHotKeyActsOnItsPressOnly) {
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hideMouseCursor"));
  rt.drain();
  EXPECT_EQ(obscured(), 1);
  EXPECT_TRUE(platform::windowServer().isCursorObscured());
  hotKeys().release("Zentile.hotkey.hideMouseCursor");
  rt.drain();
  events().injectMove({300, 300});
  EXPECT_FALSE(platform::windowServer().isCursorObscured());
  hotKeys().release("Zentile.hotkey.hideMouseCursor");
  rt.drain();
  EXPECT_EQ(obscured(), 1) << "a release does nothing";

  // A pending double press is dropped by a hot key with modifiers.
  flags(platform::kModifierControl | platform::kModifierDeviceLeftControl, 59);
  flags(0, 59);
  ASSERT_TRUE(model->modifierFlagDoublePressArray().has_value());
  EXPECT_EQ(model->modifierFlagDoublePressArray()->size(), 2u);
  hotKeys().press("Zentile.hotkey.hideMouseCursor");
  rt.drain();
  EXPECT_TRUE(model->modifierFlagDoublePressArray()->empty());
}

}  // namespace

namespace {

class DoublePressFileSimTest : public DoublePressSimTest {
 protected:
  void fileAction(const std::string& setting) {
    store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(-1));
    store->set("LeftControlDoublePressSelectFilePath", PlistValue::string(setting));
    controlTwice();
    rt.advance(0.05);
    rt.drain();
  }
  platform::sim::SimScripts& scripts() { return platform::sim::simScripts(desk()); }
};

TEST_F(DoublePressFileSimTest, AScriptThatCannotRunIsReportedWithItsNameAndMessage) {
  core::setLocalizationTable(
      {{"applescriptAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", "Script %@ failed."},
       {"OK", "Okay"}});
  const std::string home = platform::workspace().homeDirectory();
  workspace().addFile(home + "/Tidy.scpt", false, "Tidy.scpt");
  scripts().setScriptsAvailable(false);
  ui().scriptAlert({platform::AlertResponse{platform::kAlertFirstButtonReturn + 1, false}, 0});
  fileAction("Execute AppleScript: ~/Tidy.scpt");
  rt.drain();
  const auto alerts = ui().alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, "Script Tidy failed.") << "the name without its extension";
  EXPECT_EQ(alerts[0].informativeText, "not available on this system");
  ASSERT_EQ(alerts[0].buttons.size(), 2u);
  EXPECT_EQ(alerts[0].buttons[0], "Okay");
  core::resetLocalizationTable();
}

TEST_F(DoublePressFileSimTest, AWorkflowRunIsWatchedByTheRunnerTimerUntilItEnds) {
  const std::string home = platform::workspace().homeDirectory();
  workspace().addFile(home + "/Flow.workflow", true, "Flow.workflow");
  platform::WorkflowResult failed;
  failed.errorMessage = "Error {NSLocalizedFailureReason=The second action failed.} (2)";
  scripts().scriptWorkflow(home + "/Flow.workflow", failed, 2.0);
  fileAction("Execute Workflow: ~/Flow.workflow");
  EXPECT_EQ(scripts().ranWorkflows(), (std::vector<std::string>{home + "/Flow.workflow"}));
  rt.advance(2.5);
  rt.drain();
  const auto alerts = ui().alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].informativeText, "The second action failed.");
}

TEST_F(DoublePressFileSimTest, AProgramFileIsStartedAndADocumentOpened) {
  const std::string home = platform::workspace().homeDirectory();
  workspace().addExecutableFile(home + "/bin/tidy");
  workspace().addFile(home + "/notes.txt", false, "notes.txt");
  fileAction("~/bin/tidy");
  fileAction("~/notes.txt");
  const auto launches = log().texts({platform::sim::LogKind::Launch});
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_NE(launches[0].find("launch " + home + "/bin/tidy"), std::string::npos) << launches[0];
  EXPECT_NE(launches[1].find("notes.txt"), std::string::npos) << launches[1];
  EXPECT_EQ(launches[1].find("launch " + home + "/notes.txt"), std::string::npos) << launches[1];
}

// OK on the failure alert hands the focus on, unless Zentile is listed as never to be left; the
// input-panel prefix opens the workflow input panel with the workflow, unless it is already up.
TEST_F(DoublePressFileSimTest, OKOnTheFailureAlertHandsTheFocusOnAndAnInputWorkflowOpensItsPanel) {
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  rt.drain();
  ASSERT_TRUE(delegate->deactivateAppEnabled());
  std::vector<std::pair<int, double>> asked;
  delegate->activateNextWindowAppHandler = [&](std::int32_t pid, bool, int) { asked.push_back({pid, rt.uptime()}); };
  const std::string home = platform::workspace().homeDirectory();
  workspace().addFile(home + "/Tidy.scpt", false, "Tidy.scpt");
  scripts().setScriptsAvailable(false);
  ui().scriptAlert({platform::AlertResponse{platform::kAlertFirstButtonReturn, false}, 0});
  fileAction("Execute AppleScript: ~/Tidy.scpt");
  const double answered = rt.uptime();
  rt.advance(0.2);
  rt.drain();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, model->orvanPID.load());
  EXPECT_NEAR(asked[0].second - answered, 0.1, 0.05);

  platform::PlistArray excluded{PlistValue::dictionary({{"path", PlistValue::string(model->orvanPath.get())}})};
  store->set("NotDeactivateAppList", PlistValue::array(excluded));
  ui().scriptAlert({platform::AlertResponse{platform::kAlertFirstButtonReturn, false}, 0});
  fileAction("Execute AppleScript: ~/Tidy.scpt");
  rt.advance(0.2);
  rt.drain();
  EXPECT_EQ(ui().alerts().size(), 2u);
  EXPECT_EQ(asked.size(), 1u);

  workspace().addFile(home + "/Ask.workflow", true, "Ask.workflow");
  log().clear();
  fileAction("Execute Workflow*: ~/Ask.workflow");
  EXPECT_EQ(shellCalls(), std::vector<std::string>{"workflowInput openWorkflowInputPanel " + home + "/Ask.workflow"});
  app_test::StubPanel panel;
  panel.visible = true;
  rec->workflowInput.panel = &panel;
  const int beeps = ui().beepCount();
  fileAction("Execute Workflow*: ~/Ask.workflow");
  EXPECT_EQ(ui().beepCount(), beeps + 1);
  EXPECT_EQ(shellCalls().size(), 1u);
  EXPECT_TRUE(scripts().ranWorkflows().empty());
}

}  // namespace

namespace {

TEST_F(DoublePressSimTest, AClickOnTheIndicatorReleasesTheHeldCommandKey) {
  app_test::StubPanel indicator;
  indicator.visible = true;
  delegate->holdOptionCommandKeyPanel = &indicator;
  EXPECT_FALSE(delegate->mouseDownInMyImageView(false)) << "another image view handles its own click";
  EXPECT_TRUE(indicator.visible);

  delegate->setExecuteHoldCommandKey(true);
  EXPECT_TRUE(delegate->mouseDownInMyImageView(true));
  EXPECT_FALSE(delegate->executeHoldCommandKey());
  EXPECT_FALSE(indicator.visible);
  const auto posted = desk_->log().texts({platform::sim::LogKind::Event});
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), "key 55 up");

  // Nothing held: the click only closes the indicator.
  indicator.visible = true;
  EXPECT_TRUE(delegate->mouseDownInMyImageView(true));
  EXPECT_FALSE(indicator.visible);
  EXPECT_EQ(desk_->log().texts({platform::sim::LogKind::Event}).size(), posted.size());
  delegate->holdOptionCommandKeyPanel = nullptr;
}

}  // namespace
