// Start-up and teardown of the application delegate on the simulated desktop: the order in which
// the feature controllers are woken, what start-up leaves in place (observers, monitors, the tap,
// the delegate's hot keys, the status item) and what termination puts back.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/no_tray_texts.h"
#include "app/status_item_place.h"
#include "core/localization.h"
#include "core/system/appearance.h"
#include "platform/bundle_identity.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;
using platform::sim::LogKind;

const std::vector<std::string> kWakeOrder = {
    "mouseOperation delegate",
    "mouseOperation awakeFromOrvan",
    "hotCorner delegate",
    "hotCorner awakeFromOrvan",
    "windowList delegate",
    "windowList awakeFromOrvan",
    "menuBar delegate",
    "menuBar awakeFromOrvan",
    "windowOperation delegate",
    "windowOperation awakeFromOrvan",
    "windowOperationAssist delegate",
    "windowOperationAssist awakeFromOrvan",
    "windowOperationTweak delegate",
    "windowOperationTweak awakeFromOrvan",
    "desktopWindows delegate",
    "desktopWindows awakeFromOrvan",
    "focusWindow delegate",
    "focusWindow awakeFromOrvan",
    "stageManager delegate",
    "stageManager awakeFromOrvan",
    "warpMouseCursor delegate",
    "warpMouseCursor awakeFromOrvan",
    "quickTimePlayer delegate",
    "quickTimePlayer awakeFromOrvan",
    "application delegate",
    "application awakeFromOrvan",
    "workflowInput delegate",
    "workflowInput awakeFromOrvan",
};

TEST_F(AppDelegateTest, StartsWithTwentyApplicationsAndTearsDownInOrder) {
  twentyApplications();
  // The settings application inside Zentile's bundle is known from the start; a copy elsewhere is not.
  platform::sim::AppSpec copy;
  copy.name = "Zentile Preferences";
  copy.bundleIdentifier = platform::bundle::kPreferencesIdentifier;
  copy.bundlePath = "/tmp/Zentile Preferences.app";
  desk().addApp(copy);
  copy.bundlePath = "/Applications/Zentile.app/Contents/Preferences/Zentile Preferences.app";
  const int preferencesPid = desk().addApp(copy);
  const int finder = platform::sim::SimDesktop::kFinderPid;
  app::OrvanAppDelegate& d = make();
  preferencesDomain->set("WindowListSelectedIndex", platform::PlistValue::integer(3));
  preferencesDomain->set("SelectedIndex", platform::PlistValue::integer(1));

  d.applicationDidFinishLaunching();

  ASSERT_TRUE(model->orvanLaunched);
  // The controllers wake in their order, each registering its hot keys inside its wake-up; then the
  // delegate's own hot keys; the twelve monitors (tokens 1-12) and then the tap.
  std::vector<std::string> expected = kWakeOrder;
  for (const char* own :
       {"Zentile.hotkey.moveMouseCursor 46 modifiers 6400", "Zentile.hotkey.hideMouseCursor 4 modifiers 6400",
        "Zentile.hotkey.recentlyMinimizedWindow 46 modifiers 4352",
        "Zentile.hotkey.recentlyMinimizedWindowMenu 46 modifiers 4864"})
    expected.push_back(std::string("register hot key ") + own);
  expected.push_back("create tap 13");
  EXPECT_EQ(log().texts({LogKind::Other, LogKind::HotKey}), expected);
  EXPECT_EQ(app::OrvanAppDelegate::sharedAppDelegate(), &d);
  EXPECT_TRUE(d.accessibilityAPIEnabled());
  EXPECT_EQ(model->finderPID.load(), finder);
  EXPECT_EQ(model->orvanPreferencesPID.load(), preferencesPid);
  EXPECT_EQ(model->orvanPreferencesPath.get(),
            "/Applications/Zentile.app/Contents/Preferences/Zentile Preferences.app");

  // One observer per regular application, each with all six notifications.
  int regular = 0;
  for (const auto& a : platform::workspace().runningApplications())
    if (a.activationPolicy == platform::ActivationPolicy::Regular) ++regular;
  EXPECT_GE(regular, 22);
  EXPECT_EQ(static_cast<int>(d.axObserverNotificationAppDict().size()), regular);
  for (const auto& [pid, mask] : d.axObserverNotificationAppDict()) EXPECT_EQ(mask, 63u) << pid;

  // The delegate's own hot keys by default: pointer move and hide, recently minimised window and menu.
  EXPECT_EQ(platform::hotKeys().allHotKeys(),
            (std::vector<std::string>{"Zentile.hotkey.moveMouseCursor", "Zentile.hotkey.hideMouseCursor",
                                      "Zentile.hotkey.recentlyMinimizedWindow",
                                      "Zentile.hotkey.recentlyMinimizedWindowMenu"}));
  EXPECT_NE(d.statusItem(), nullptr);
  EXPECT_NE(d.eventTapToken(), 0);
  EXPECT_EQ(d.beforeScreenArray().size(), 2u);

  // Teardown: the list's state is saved first, every hot key goes, the section keys are removed.
  log().clear();
  d.applicationWillTerminate();
  EXPECT_EQ(shellCalls(), std::vector<std::string>{"windowList updateUserDefaults"});
  EXPECT_FALSE(platform::workspace().runningApplication(preferencesPid));
  EXPECT_TRUE(platform::hotKeys().allHotKeys().empty());
  EXPECT_TRUE(preferencesDomain->storedObject("WindowListSelectedIndex").isNone());
  EXPECT_TRUE(preferencesDomain->storedObject("SelectedIndex").isNone());
  // Only once.
  d.applicationWillTerminate();
  EXPECT_EQ(shellCalls(), std::vector<std::string>{"windowList updateUserDefaults"});
}

// The shared views draw in the system's appearance from the start (a window without its picture
// yet shows the window background's colour, not black) and follow each change of it.
TEST_F(AppDelegateTest, TheViewsLookIsTheSystemsAppearanceFromTheStartAndAtEachChange) {
  ui().setAppearance(platform::Appearance{});
  make().applicationDidFinishLaunching();
  EXPECT_FALSE(MyMethod::systemDarkModeFlag());
  EXPECT_EQ(MyMethod::windowBackgroundColorRef(), QColor(236, 236, 236));
  const struct {
    bool dark, highContrast;
    QColor background;
  } cases[] = {{true, false, QColor(50, 50, 50)}, {true, true, QColor(0, 0, 0)}, {false, false, QColor(236, 236, 236)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dark) + " " + std::to_string(c.highContrast));
    ui().setAppearance(platform::Appearance{c.dark, c.highContrast});
    rt.drain();
    EXPECT_EQ(MyMethod::systemDarkModeFlag(), c.dark);
    EXPECT_EQ(MyMethod::systemHighContrastFlag(), c.highContrast);
    EXPECT_EQ(MyMethod::windowBackgroundColorRef(), c.background);
  }
}

// Without a tray Zentile waits a grace period (a panel may still be starting at log-in), then says
// once how to reach its settings and Quit, without taking the focus; no more on later looks.
TEST_F(AppDelegateTest, WithoutATrayTheMessageComesOnceAfterTheGracePeriod) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  const std::size_t before = ui().alerts().size();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod - 1);
  EXPECT_EQ(ui().alerts().size(), before) << "not within the grace period";
  rt.advance(2);
  ASSERT_EQ(ui().alerts().size(), before + 1);
  const platform::AlertRequest told = ui().alerts().back();
  EXPECT_EQ(told.messageText, core::localizedString(app::texts::kNoTrayMessage));
  EXPECT_FALSE(told.takesFocus) << "it leaves the focus where it is";
  rt.advance(300);
  ui().setStatusItemsHavePlace(true);
  rt.advance(300);
  EXPECT_EQ(ui().alerts().size(), before + 1) << "said once";
}

// A tray that starts later shows the icon, the way in from then on: the message, still open with
// nobody answering, closes.
TEST_F(AppDelegateTest, ATrayThatStartsAfterTheMessageClosesIt) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  log().clear();
  ui().scriptAlert({{platform::kAlertFirstButtonReturn, false}, 3600});
  const double trayStarts = platform::runtime().uptime() + app::StatusItemPlaceWatch::kGracePeriod + 30;
  const auto tray = platform::runtime().scheduleTimer(
      {app::StatusItemPlaceWatch::kGracePeriod + 30, false, 0, platform::RunLoopMode::Common},
      [this](platform::Timer&) { ui().setStatusItemsHavePlace(true); });
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod + 2);
  const std::string message = core::localizedString(app::texts::kNoTrayMessage);
  EXPECT_EQ(log().texts({LogKind::Other}),
            (std::vector<std::string>{"alert \"" + message + "\"", "alert closed \"" + message + "\""}));
  EXPECT_LE(platform::runtime().uptime(), trayStarts + app::StatusItemPlaceWatch::kLookInterval + 0.5)
      << "closed at the first look that finds the tray";
}

TEST_F(AppDelegateTest, ATrayThatStartsWithinTheGracePeriodLeavesNothingToSay) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  const std::size_t before = ui().alerts().size();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod / 2);
  ui().setStatusItemsHavePlace(true);
  rt.advance(300);
  EXPECT_EQ(ui().alerts().size(), before);
}

}  // namespace
