// The window list preview in its live-preview host on the simulated desktop: the settings window
// above the click-through panel, below it while Super is held, the tick ending once the settings
// window hides, and the fades.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "preferences/window_list/wl_preview_panel.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using preferences::LivePreviewHost;

class WLPreviewHostTest : public PreferencesSimTest {
 protected:
  void holdModifiers(platform::ModifierFlags flags) {
    platform::Event e;
    e.type = platform::EventType::FlagsChanged;
    e.modifierFlags = flags;
    platform::events().post(e);
    rt.advance(2.0 / 60);
    rt.drain();
  }
};

TEST_F(WLPreviewHostTest, SettingsWindowAbovePanelExceptWhileSuperIsHeld) {
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  preferences::WLPreview preview(&settingsWindow, *zentile);
  preferences::WLPreviewLayout layout;
  layout.panel = QRect(420, 0, 500, 300);
  layout.list = QRect(0, 0, 200, 300);
  layout.image = QRect(210, 10, 280, 240);
  preview.show(layout, window_list::kOrderRecentUse, 0);
  LivePreviewHost& host = preview.host();

  ASSERT_TRUE(host.panel()->isVisible());
  EXPECT_TRUE(host.panel()->ignoresMouseEvents());
  EXPECT_FALSE(host.panel()->canBecomeKeyWindow());
  EXPECT_EQ(host.panel()->geometry(), layout.panel);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevel);
  EXPECT_LT(host.panel()->alphaValue(), 1.0);  // fading in
  EXPECT_TRUE(host.isTicking());
  EXPECT_EQ(preview.view()->items().size(), 2u);

  rt.advance(LivePreviewHost::kFadeSeconds + 0.05);
  rt.drain();
  EXPECT_DOUBLE_EQ(host.panel()->alphaValue(), 1.0);
  holdModifiers(platform::kModifierCommand);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevelWhileCommand);
  holdModifiers(0);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevel);

  // The settings window's image arrived and the tick ends once the settings window is hidden.
  EXPECT_FALSE(preview.view()->windowImage().isNull());
  settingsWindow.hide();
  rt.advance(2.0 / 60);
  rt.drain();
  EXPECT_FALSE(host.isTicking());

  QSignalSpy closed(&host, &LivePreviewHost::closed);
  preview.close();
  EXPECT_EQ(host.settingsWindowLevel(), 0);
  rt.advance(LivePreviewHost::kFadeSeconds + 0.05);
  rt.drain();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(host.panel()->isVisible());
}

// Each of the four notices closes a shown preview; another notice leaves it up.
TEST_F(WLPreviewHostTest, ClosesOnTheSettingsApplicationsNotices) {
  QWidget settingsWindow;
  settingsWindow.show();
  preferences::WLPreview preview(&settingsWindow, *zentile);
  preferences::WLPreviewLayout layout;
  layout.panel = QRect(420, 0, 300, 200);
  for (const char* name :
       {"ZentilePreferences.applicationWillResignActive", "ZentilePreferences.preferencesWindowDidResignKey",
        "ZentilePreferences.preferencesWindowWillEnterFullScreen",
        "ZentilePreferences.preferencesWindowWillExitFullScreen"}) {
    SCOPED_TRACE(name);
    preview.show(layout, window_list::kOrderRecentUse, 60);
    emit delegate->relayed("ZentilePreferences.somethingElse");
    EXPECT_TRUE(preview.host().isShown());
    emit delegate->relayed(name);
    EXPECT_FALSE(preview.host().isShown());
    EXPECT_EQ(preview.host().settingsWindowLevel(), 0);
  }
}

}  // namespace
