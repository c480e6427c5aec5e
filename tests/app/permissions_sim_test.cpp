// The permission prompts of start-up on the simulated desktop: the accessibility alert that holds
// the user until trust is granted (or they quit), and the screen-recording alert with its
// suppression box.
#include <gtest/gtest.h>

#include <cmath>
#include "core/localization.h"

#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;
using platform::sim::containsInOrder;
using platform::sim::LogKind;

TEST_F(AppDelegateTest, AccessibilityAlertReturnsUntilTrustIsGrantedThenClosesWithinHalfASecond) {
  desk().setTrusted(false);
  app::OrvanAppDelegate& d = make();
  // Continue without trust at once shows the alert again; trust granted at 2.2 s is seen by the
  // next poll (2.5 s, within 0.5 s).
  const double start = rt.uptime();
  rt.after(1.0, [&] { alertWindow.onContinue(); });
  rt.after(2.2, [&] { desk().setTrusted(true); });
  rt.after(2.2, [&] { EXPECT_TRUE(shellCalls().empty()) << "no controller wakes while the alert is up"; });

  d.applicationDidFinishLaunching();

  EXPECT_TRUE(model->orvanLaunched);
  EXPECT_TRUE(d.accessibilityAPIEnabled());
  EXPECT_EQ(alertWindow.shown, 2);
  EXPECT_FALSE(alertWindow.visible);
  EXPECT_GE(rt.uptime() - start, 2.2);
  EXPECT_LE(rt.uptime() - start, 2.2 + 0.5 + 0.05);
  EXPECT_EQ(permissions().accessibilityPromptCount(), 1);
  // Placed centred at the top of the main screen's visible frame, with the texts of system 13.
  const platform::Rect visible = platform::screens().mainScreen()->visibleFrame;
  EXPECT_EQ(alertWindow.origin.x, std::floor(visible.origin.x + visible.size.width / 2 - 210));
  EXPECT_EQ(alertWindow.origin.y, visible.origin.y + visible.size.height - 180);
  EXPECT_EQ(alertWindow.openButtonTitle, core::localizedString("openSystemSettingsString"));
  EXPECT_FALSE(alertWindow.oneShot);
}

TEST_F(AppDelegateTest, QuittingFromTheAccessibilityAlertWakesNothingAndLeavesNothingToUndo) {
  desk().setTrusted(false);
  app::OrvanAppDelegate& d = make();
  bool opened = false;
  rt.after(0.3, [&] {
    alertWindow.onOpen();
    opened = true;
  });
  rt.after(0.7, [&] { alertWindow.onQuit(); });

  d.applicationDidFinishLaunching();

  EXPECT_TRUE(opened);
  EXPECT_EQ(permissions().openedPanes(), std::vector<platform::PrivacyPane>{platform::PrivacyPane::Accessibility});
  EXPECT_EQ(terminateRequests, 1);
  EXPECT_FALSE(model->orvanLaunched);
  EXPECT_TRUE(shellCalls().empty());
  EXPECT_TRUE(platform::hotKeys().allHotKeys().empty());
  // Termination before the launched mark changes nothing.
  preferencesDomain->set("SelectedIndex", platform::PlistValue::integer(2));
  d.applicationWillTerminate();
  EXPECT_TRUE(shellCalls().empty());
  EXPECT_FALSE(preferencesDomain->storedObject("SelectedIndex").isNone());
}

TEST_F(AppDelegateTest, ScreenRecordingAlertUntilTheUserSuppressesIt) {
  desk().setScreenRecordingAllowed(false);
  ui().scriptAlert({platform::AlertResponse{platform::kAlertFirstButtonReturn, true}});
  make().applicationDidFinishLaunching();

  ASSERT_EQ(ui().alerts().size(), 1u);
  const platform::AlertRequest alert = ui().alerts().front();
  EXPECT_EQ(alert.style, platform::AlertStyle::Critical);
  EXPECT_EQ(alert.messageText,
            core::localizedString("screenCaptureAlertMessage_applicationDidFinishLaunching_OrvanAppDelegate"));
  EXPECT_EQ(alert.informativeText,
            core::localizedString("screenCaptureAlertInformative1300_applicationDidFinishLaunching_OrvanAppDelegate"));
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{core::localizedString("openSystemSettingsString"),
                                                     core::localizedString("closeString")}));
  EXPECT_TRUE(alert.showsSuppressionButton);
  EXPECT_EQ(permissions().openedPanes(), std::vector<platform::PrivacyPane>{platform::PrivacyPane::ScreenRecording});
  EXPECT_TRUE(store->boolForKey("FlagScreenCaptureAlertAsk"));

  // The next start does not ask, whatever the permission.
  delegate.reset();
  make().applicationDidFinishLaunching();
  EXPECT_EQ(ui().alerts().size(), 1u);
  EXPECT_TRUE(model->orvanLaunched);
}

TEST_F(AppDelegateTest, NoScreenRecordingStepBeforeSystemFifteen) {
  desk().setSystemVersion({10, 14, 6});
  MyMethod::setSystemVersion(14);
  desk().setScreenRecordingAllowed(false);
  make().applicationDidFinishLaunching();
  EXPECT_TRUE(ui().alerts().empty());
  EXPECT_EQ(permissions().screenRecordingPromptCount(), 0);
  // Nor a Stage Manager control before system 13.
  EXPECT_FALSE(containsInOrder(shellCalls(), {"stageManager delegate"}));
  EXPECT_TRUE(containsInOrder(shellCalls(), {"focusWindow awakeFromOrvan", "warpMouseCursor delegate"}));
}

}  // namespace
