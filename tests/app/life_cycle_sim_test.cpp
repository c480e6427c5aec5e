// What the delegate answers after start-up on the simulated desktop: screen changes, resigning
// active while a panel keeps the focus, reopening, and the settings that termination puts back.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;
using platform::sim::LogKind;

class LaunchedDelegate : public AppDelegateTest {
 protected:
  app::OrvanAppDelegate& launched() {
    app::OrvanAppDelegate& d = make();
    d.applicationDidFinishLaunching();
    rt.drain();
    log().clear();
    return d;
  }
};

TEST_F(LaunchedDelegate, ScreenChangesRebuildTheCornerPanelsBeforeTheListAndAlwaysTellTheTweakOverlay) {
  app::OrvanAppDelegate& d = launched();
  const auto displays = desk().displays();
  ASSERT_EQ(displays.size(), 2u);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool changed;
  };
  const Case cases[] = {
      {"only the Dock area (visible frame)", [&] { desk().setDockAutoHide(!desk().dockAutoHide()); }, false},
      {"a display moved in the arrangement",
       [&] {
         desk().removeDisplay(displays[1].displayId);
         desk().addDisplay(platform::Rect{1440, 200, 1920, 1080});
       },
       true},
      {"a display exchanged for one with a new number",
       [&] {
         const auto now = desk().displays();
         desk().removeDisplay(now[1].displayId);
         desk().addDisplay(now[1].frame);
       },
       true},
      {"a display removed", [&] { desk().removeDisplay(desk().displays()[1].displayId); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().clear();
    c.change();
    rt.drain();  // the platform's notice of the new configuration reaches the delegate
    if (shellCalls().empty()) d.applicationDidChangeScreenParameters();
    // A move or an exchange arrives as two notices (display gone, display added): the corners are
    // rebuilt once, before the list is refreshed, and the tweak overlay hears every notice.
    const auto calls = shellCalls();
    const std::string tweakCall =
        "windowOperationTweak windowOperationTweakDidChangeScreen " + std::to_string(desk().displays().size());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), tweakCall);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hotCorner updateHotCornerTriggerPanel"), c.changed ? 1 : 0);
    if (c.changed) {
      EXPECT_EQ(calls.front(), "hotCorner updateHotCornerTriggerPanel");
    }
    const auto screens = platform::screens().screens();
    ASSERT_EQ(d.beforeScreenArray().size(), screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
      EXPECT_EQ(d.beforeScreenArray()[i].screenID, screens[i].displayId);
      EXPECT_EQ(d.beforeScreenArray()[i].screenRect, screens[i].frame);
    }
  }
}

TEST_F(LaunchedDelegate, ResigningActiveTakesTheFocusBackForAnOpenListOnlyForItsOpeners) {
  app::OrvanAppDelegate& d = launched();
  store->set("FlagWindowListLocalTrackpadGesture", platform::PlistValue::boolean(true));
  app_test::StubPanel listPanel;
  listPanel.visible = true;
  rec->windowList.panel = &listPanel;
  struct Case {
    int opener;
    bool refocus;
  };
  for (const Case c : {Case{1, true}, Case{6, true}, Case{2, false}, Case{4, false}}) {
    SCOPED_TRACE(c.opener);
    model->runningOpenWindowList = true;
    model->wlSenderName = c.opener;
    log().clear();
    d.applicationDidResignActive();
    rt.advance(0.049);
    EXPECT_TRUE(log().texts({LogKind::Activation}).empty());
    rt.advance(0.002);
    EXPECT_EQ(!log().texts({LogKind::Activation}).empty(), c.refocus);
  }
  // A flag left set without any list panel on screen is cleared.
  listPanel.visible = false;
  d.applicationDidResignActive();
  EXPECT_FALSE(model->runningOpenWindowList);
}

TEST_F(LaunchedDelegate, ReopeningOpensTheSettingsApplicationOnlyOnceLaunched) {
  // Before the launched mark nothing happens and the answer is no.
  {
    app::OrvanAppDelegate& early = make();
    EXPECT_FALSE(early.applicationShouldHandleReopen(true));
    workspace().reopen();
    rt.drain();
    EXPECT_TRUE(log().texts({LogKind::Launch}) == std::vector<std::string>{"reopen"});
    delegate.reset();
  }
  launched();
  workspace().reopen();
  rt.drain();
  const auto launches = log().texts({LogKind::Launch});
  ASSERT_GE(launches.size(), 2u);
  EXPECT_EQ(launches[0], "reopen");
  EXPECT_NE(launches[1].find("Zentile Preferences.app"), std::string::npos) << launches[1];
}

TEST_F(AppDelegateTest, SymbolicHotKeysAreGivenBackAtTerminationOnlyWhenTaken) {
  store->set("FlagDisableSystemKeyboardShortcut", platform::PlistValue::boolean(true));
  app::OrvanAppDelegate& d = make();
  d.applicationDidFinishLaunching();
  EXPECT_FALSE(platform::windowServer().isSymbolicHotKeyEnabled(1));
  EXPECT_FALSE(platform::windowServer().isSymbolicHotKeyEnabled(2));
  d.applicationWillTerminate();
  EXPECT_TRUE(platform::windowServer().isSymbolicHotKeyEnabled(1));
  EXPECT_TRUE(platform::windowServer().isSymbolicHotKeyEnabled(2));
}

TEST_F(AppDelegateTest, AHeldCommandKeyIsReleasedBeforeQuitting) {
  app::OrvanAppDelegate& d = make();
  d.applicationDidFinishLaunching();
  d.setExecuteHoldCommandKey(true);
  log().clear();
  d.applicationWillTerminate();
  const auto posted = log().texts({LogKind::Event});
  ASSERT_FALSE(posted.empty());
  EXPECT_NE(posted.front().find("key up 55"), std::string::npos) << posted.front();
  EXPECT_EQ(shellCalls().front(), "windowList updateUserDefaults");
}

}  // namespace
