// The live-preview host's options on the simulated desktop, one row per option turned off against
// the full host: the settings window kept above with its tick, clicks passing through, the
// shadow, the fades and the notices that close the preview.
#include <gtest/gtest.h>

#include <QPointer>
#include <QRegion>
#include <QSignalSpy>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/sim/sim_ui_services.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/preview_closing.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using preferences::LivePreviewHost;
using preferences::LivePreviewOptions;

class LivePreviewHostTest : public PreferencesSimTest {};

// Lets the host go once the settings window stops being the active one, as the page releases its
// preview on the resign-key notice.
class LivePreviewHostDropper : public QObject {
 public:
  LivePreviewHostDropper(QWidget& settingsWindow, std::unique_ptr<LivePreviewHost>& host)
      : settingsWindow_(settingsWindow), host_(host) {
    settingsWindow.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &settingsWindow_ && event->type() == QEvent::ActivationChange && !settingsWindow_.isActiveWindow())
      host_.reset();
    return false;
  }

 private:
  QWidget& settingsWindow_;
  std::unique_ptr<LivePreviewHost>& host_;
};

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
    // A click on it closes the preview (clicks over the settings window reach that); floating
    // above the settings window, it stands past the manager, whose frame would take every click.
    EXPECT_FALSE(host.panel()->ignoresMouseEvents());
    EXPECT_EQ(preferences::isPreviewPanel(host.panel()), c.clickThrough);
    EXPECT_EQ(host.panel()->bypassesWindowManager(), c.clickThrough && !c.options.settingsWindowAbove);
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

// The settings window's owner lets the host go while Qt is making the panel the active window (the
// offscreen platform activates every window it shows, as a window manager may): the settings window
// resigning key is handled inside that activation, and Qt goes on with the panel's window after it.

TEST_F(LivePreviewHostTest, AFloatingPanelLetsTheClicksOverTheSettingsWindowThroughWhileTheScreenIsComposited) {
  QWidget settingsWindow;
  settingsWindow.setGeometry(0, 0, 400, 300);
  settingsWindow.show();
  LivePreviewOptions options;
  options.settingsWindowAbove = false;
  options.fades = false;
  LivePreviewHost host(&settingsWindow, new QWidget, nullptr, options);
  // What the panel takes, as one region; none when it was never given one.
  const auto region = [&] {
    const auto given = platform::sim::simUiServices(desk()).ownWindowInputRegion(host.panel()->windowNumber());
    QRegion taken;
    if (given)
      for (const QRect& r : *given) taken += r;
    return given ? std::optional<QRegion>(taken) : std::nullopt;
  };
  // Panel (200, 100, 300, 200) over the window's corner (200-399, 100-299): it takes the pointer
  // only right of the window.
  host.show(QRect(200, 100, 300, 200), 60);
  const QRect window = settingsWindow.frameGeometry();
  ASSERT_TRUE(region().has_value());
  EXPECT_EQ(*region(), QRegion(QRect(0, 0, 300, 200)) - window.translated(-200, -100));
  // Moved clear of it: all of it.
  host.moveTo(QRect(600, 100, 300, 200));
  EXPECT_EQ(*region(), QRegion(QRect(0, 0, 300, 200)));
  // The settings window moved under it again.
  settingsWindow.move(500, 0);
  const QRegion around = QRegion(QRect(0, 0, 300, 200)) - settingsWindow.frameGeometry().translated(-600, -100);
  EXPECT_EQ(*region(), around);
  // Nothing composites the screen: the opaque panel hides the window and takes every click on it,
  // until a compositing manager comes back.
  auto& ui = platform::sim::simUiServices(desk());
  ui.setTranslucentWindowsAvailable(false);
  rt.drain();
  EXPECT_EQ(*region(), QRegion(QRect(0, 0, 300, 200)));
  settingsWindow.move(480, 0);
  EXPECT_EQ(*region(), QRegion(QRect(0, 0, 300, 200)));
  settingsWindow.move(500, 0);
  ui.setTranslucentWindowsAvailable(true);
  rt.drain();
  EXPECT_EQ(*region(), around);
}
TEST_F(LivePreviewHostTest, GoingWhileThePanelIsBeingActivatedLeavesQtNoDeletedWindow) {
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(settingsWindow.isActiveWindow());
  auto host = std::make_unique<LivePreviewHost>(&settingsWindow, new QWidget);
  const QPointer<ui::Panel> panel = host->panel();
  host->show(QRect(420, 0, 300, 200), 60);
  LivePreviewHostDropper dropper(settingsWindow, host);
  QCoreApplication::processEvents();
  EXPECT_FALSE(host);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(panel);

  // Let go with the settings window active, the panel goes at once.
  settingsWindow.activateWindow();
  QCoreApplication::processEvents();
  ASSERT_TRUE(settingsWindow.isActiveWindow());
  auto again = std::make_unique<LivePreviewHost>(&settingsWindow, new QWidget);
  const QPointer<ui::Panel> second = again->panel();
  again.reset();
  EXPECT_FALSE(second);
}

}  // namespace
