// The live-preview host's options on the simulated desktop, one row per option turned off against
// the full host: the settings window kept above with its tick, clicks passing through, the
// shadow, the fades and the notices that close the preview.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "preferences/live_preview_host.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using preferences::LivePreviewHost;
using preferences::LivePreviewOptions;

class LivePreviewHostTest : public PreferencesSimTest {};

TEST_F(LivePreviewHostTest, EachOptionTurnsItsOwnBehaviourOffAndLeavesTheRest) {
  const auto full = [] { return LivePreviewOptions{}; };
  const struct {
    const char* what;
    LivePreviewOptions options;
    bool onTick;
    int level, settingsLevel;
    bool ticking, clickThrough, shadow;
    double alphaAtShow;
    bool closedByNotice;
    int closedAtOnce;
  } cases[] = {
      {"the full host", full(), false, 0, LivePreviewHost::kSettingsWindowLevel, true, true, true, 0, true, 0},
      {"floating",
       [&] {
         auto o = full();
         o.settingsWindowAbove = false;
         return o;
       }(),
       false, ui::kStatusWindowLevel, 0, false, true, true, 0, true, 0},
      {"floating, with its own refresh",
       [&] {
         auto o = full();
         o.settingsWindowAbove = false;
         return o;
       }(),
       true, ui::kStatusWindowLevel, 0, true, true, true, 0, true, 0},
      {"taking clicks",
       [&] {
         auto o = full();
         o.clickThrough = false;
         return o;
       }(),
       false, 0, LivePreviewHost::kSettingsWindowLevel, true, false, true, 0, true, 0},
      {"no shadow",
       [&] {
         auto o = full();
         o.shadow = false;
         return o;
       }(),
       false, 0, LivePreviewHost::kSettingsWindowLevel, true, true, false, 0, true, 0},
      {"no fades",
       [&] {
         auto o = full();
         o.fades = false;
         return o;
       }(),
       false, 0, LivePreviewHost::kSettingsWindowLevel, true, true, true, 1, true, 1},
      {"deaf to the notices",
       [&] {
         auto o = full();
         o.closesOnNotices = false;
         return o;
       }(),
       false, 0, LivePreviewHost::kSettingsWindowLevel, true, true, true, 0, false, 0},
  };
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* content = new QWidget;
    LivePreviewHost host(&settingsWindow, content, nullptr, c.options);
    int refreshes = 0;
    if (c.onTick) host.onTick = [&refreshes] { ++refreshes; };
    host.show(QRect(420, 0, 300, 200), 60);
    ASSERT_TRUE(host.panel()->isVisible());
    EXPECT_EQ(content->window(), host.panel());
    EXPECT_EQ(host.panel()->level(), c.level);
    EXPECT_EQ(host.settingsWindowLevel(), c.settingsLevel);
    EXPECT_EQ(host.panel()->ignoresMouseEvents(), c.clickThrough);
    EXPECT_EQ(host.panel()->hasShadow(), c.shadow);
    EXPECT_FALSE(host.panel()->canBecomeKeyWindow());
    EXPECT_DOUBLE_EQ(host.panel()->alphaValue(), c.alphaAtShow);
    EXPECT_EQ(host.isTicking(), c.ticking);
    rt.advance(2.0 / 60);
    rt.drain();
    EXPECT_EQ(refreshes > 0, c.onTick);

    QSignalSpy closed(&host, &LivePreviewHost::closed);
    emit delegate->relayed("ZentilePreferences.preferencesWindowDidResignKey");
    EXPECT_EQ(host.isShown(), !c.closedByNotice);
    host.close();
    EXPECT_FALSE(host.isTicking());
    EXPECT_EQ(host.settingsWindowLevel(), 0);
    EXPECT_EQ(closed.count(), c.closedAtOnce);
    rt.advance(LivePreviewHost::kFadeSeconds + 0.05);
    rt.drain();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(host.panel()->isVisible());
  }
}

}  // namespace
