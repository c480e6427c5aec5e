// Start-up and teardown of the application delegate on the simulated desktop: the order in which
// the feature controllers are woken, what start-up leaves in place (observers, monitors, the tap,
// the delegate's hot keys, the status item) and what termination puts back.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/status_menu/no_tray_texts.h"
#include "app/status_menu/status_item_place.h"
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
// once, as a notice that takes no keys, how to reach its settings and Quit; then it waits for the
// tray's own word and keeps no timer for it: a desktop without a tray never wakes it.
TEST_F(AppDelegateTest, WithoutATrayTheNoticeComesOnceAfterTheGracePeriodAndNoTimerWaitsForATray) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  EXPECT_TRUE(ui().notices().empty());
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod - 1);
  EXPECT_TRUE(ui().notices().empty()) << "not within the grace period";
  rt.advance(2);
  ASSERT_EQ(ui().notices().size(), 1u);
  EXPECT_EQ(ui().notices().back().messageText, core::localizedString(app::texts::kNoTrayMessage));
  EXPECT_TRUE(ui().alerts().empty()) << "no modal alert holds the keys";
  rt.advance(300);
  const std::size_t timers = rt.activeTimers();
  ui().setStatusItemsHavePlace(true);
  rt.advance(300);
  EXPECT_EQ(rt.activeTimers(), timers) << "the tray's start ends no timer: none was kept for it";
  EXPECT_EQ(ui().notices().size(), 1u) << "said once";
}

// A tray that starts later shows the icon, the way in from then on: the notice, still open with
// nobody answering, closes as the tray announces itself, with no time passing for a look.
TEST_F(AppDelegateTest, ATrayThatStartsAfterTheNoticeClosesItAsItStarts) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  log().clear();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod + 30);
  const std::string message = core::localizedString(app::texts::kNoTrayMessage);
  EXPECT_EQ(log().texts({LogKind::Other}), std::vector<std::string>{"notice \"" + message + "\""});
  const double trayStarts = platform::runtime().uptime();
  ui().setStatusItemsHavePlace(true);
  rt.drain();
  EXPECT_EQ(log().texts({LogKind::Other}),
            (std::vector<std::string>{"notice \"" + message + "\"", "notice closed \"" + message + "\""}));
  EXPECT_EQ(platform::runtime().uptime(), trayStarts);
}

// Zentile's icon switched off ("Do not show Zentile's icon in the panel", which the notice names)
// takes the open notice along: it spoke of that icon.
TEST_F(AppDelegateTest, TheIconSwitchedOffClosesTheOpenNotice) {
  ui().setStatusItemsHavePlace(false);
  store->set("FlagMenuDoNotShowInMenuBar", platform::PlistValue::boolean(false));
  make().applicationDidFinishLaunching();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod + 1);
  ASSERT_EQ(ui().notices().size(), 1u);
  log().clear();
  store->set("FlagMenuDoNotShowInMenuBar", platform::PlistValue::boolean(true));
  store->synchronize();
  rt.drain();
  EXPECT_EQ(log().texts({LogKind::Other}),
            std::vector<std::string>{"notice closed \"" + core::localizedString(app::texts::kNoTrayMessage) + "\""});
}

// A tray that holds the icon where nobody sees it (fluxbox's hidden toolbar) is told of as no tray
// is, once the grace period is over; one that shows it by then leaves nothing to say.
TEST_F(AppDelegateTest, ATrayThatHoldsTheIconUnseenGetsTheNoticeAfterTheGracePeriod) {
  ui().setStatusItemsShown(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod - 1);
  EXPECT_TRUE(ui().notices().empty()) << "not within the grace period";
  rt.advance(2);
  ASSERT_EQ(ui().notices().size(), 1u);
  EXPECT_EQ(ui().notices().back().messageText, core::localizedString(app::texts::kUnseenTrayMessage));
  EXPECT_FALSE(ui().notices().back().takesFocus);
  rt.advance(300);
  EXPECT_EQ(ui().notices().size(), 1u) << "said once";
}

TEST_F(AppDelegateTest, ATrayThatShowsTheIconLeavesNothingToSay) {
  make().applicationDidFinishLaunching();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod + 300);
  EXPECT_TRUE(ui().notices().empty());
}

TEST_F(AppDelegateTest, ATrayThatStartsWithinTheGracePeriodLeavesNothingToSay) {
  ui().setStatusItemsHavePlace(false);
  make().applicationDidFinishLaunching();
  rt.drain();
  rt.advance(app::StatusItemPlaceWatch::kGracePeriod / 2);
  ui().setStatusItemsHavePlace(true);
  rt.advance(300);
  EXPECT_TRUE(ui().notices().empty());
}

}  // namespace
