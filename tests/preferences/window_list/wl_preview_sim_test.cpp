// The window list preview in its live-preview host on the simulated desktop: the settings window
// above the click-through panel, below it while Super is held, the tick ending once the settings
// window hides, and the fades; the preview as the Appearance page's host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "core/system/system_version.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_dock.h"
#include "platform/workspace.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_preview_panel.h"
#include "tests/preferences/preferences_sim_fixture.h"
#include "ui/list_panel_view.h"
#include "ui/screen_rects.h"
#include "ui/segmented_control.h"
#include "ui/window_image_view.h"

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
  void press(QPushButton* button) {
    button->click();
    rt.drain();
  }
};

TEST_F(WLPreviewHostTest, SettingsWindowAbovePanelExceptWhileSuperIsHeld) {
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  preferences::WLPreview preview(&settingsWindow, *zentile);
  preferences::WLPreviewLayout layout;
  layout.panel = QRect(300, 0, 500, 300);  // on the 800-wide screen
  layout.list = QRect(0, 0, 200, 300);
  layout.image = QRect(210, 10, 280, 240);
  preview.show(layout, window_list::kOrderRecentUse, 0);
  LivePreviewHost& host = preview.host();

  ASSERT_TRUE(host.panel()->isVisible());
  // Under the settings window, it takes the clicks beside it, which close it.
  EXPECT_FALSE(host.panel()->ignoresMouseEvents());
  EXPECT_TRUE(preferences::isPreviewPanel(host.panel()));
  EXPECT_FALSE(host.panel()->canBecomeKeyWindow());
  EXPECT_EQ(host.panel()->geometry(), layout.panel);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevel);
  EXPECT_LT(host.panel()->alphaValue(), 1.0);  // fading in
  EXPECT_TRUE(host.isTicking());
  EXPECT_EQ(preview.view()->items().size(), 2u);

  rt.advance(LivePreviewHost::kFadeSeconds + 0.05);
  rt.drain();
  EXPECT_DOUBLE_EQ(host.panel()->alphaValue(), 1.0);
  EXPECT_FALSE(preview.view()->cursorShown());
  // With the pointer in the middle of the settings window, the drawn pointer's hot spot is in the
  // middle of the window's picture.
  const QPoint middle = settingsWindow.frameGeometry().center();
  platform::events().warpPointer(platform::Point{double(middle.x()), double(middle.y())});
  holdModifiers(platform::kModifierCommand);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevelWhileCommand);
  ASSERT_TRUE(preview.view()->cursorShown());
  const QPoint hotSpot = preview.view()->cursorFrame().topLeft() + preview.view()->cursorRect().topLeft();
  const QPoint imageMiddle = preview.view()->panelView()->windowListWindowImageView->geometry().center();
  EXPECT_LE((hotSpot - imageMiddle).manhattanLength(), 3) << hotSpot.x() << "," << hotSpot.y();
  // A quarter in from the window's top left: a quarter of the picture up and left of its middle.
  const QRect frame = settingsWindow.frameGeometry();
  const QSizeF shown = preview.view()->panelView()->windowListWindowImageView->windowImageRect(QSizeF()).size();
  platform::events().warpPointer(platform::Point{frame.x() + frame.width() / 4.0, frame.y() + frame.height() / 4.0});
  rt.advance(2.0 / 60);
  rt.drain();
  const QPoint quarter = preview.view()->cursorFrame().topLeft() + preview.view()->cursorRect().topLeft();
  EXPECT_NEAR(quarter.x(), hotSpot.x() - shown.width() / 4, 2);
  EXPECT_NEAR(quarter.y(), hotSpot.y() - shown.height() / 4, 2);
  holdModifiers(0);
  EXPECT_EQ(host.settingsWindowLevel(), LivePreviewHost::kSettingsWindowLevel);
  EXPECT_FALSE(preview.view()->cursorShown());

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
  // Closed, it holds no samples and no picture until it opens again.
  EXPECT_TRUE(preview.view()->items().empty());
  EXPECT_TRUE(preview.view()->windowImage().isNull());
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

// The shipped host: the page's button opens the preview where the list's geometry puts it, the
// popover shows the ratio of its last layout pass, and the page hears of every way it closes.
TEST_F(WLPreviewHostTest, TheListPreviewIsTheAppearancePagesHost) {
  QWidget window;
  auto* page = new preferences::PWLAppearanceViewController("Appearance", &window);
  window.resize(640, 560);
  window.show();
  auto owned = std::make_unique<preferences::WLPreview>(*page, *zentile);
  preferences::WLPreview* preview = owned.get();
  page->setPreviewHost(std::move(owned));
  ASSERT_TRUE(page->windowListPreviewButton->isEnabled());

  press(page->windowListPreviewButton);
  ASSERT_TRUE(preview->isVisible());
  ASSERT_TRUE(preview->hasPanel());
  const auto& geometry = preview->appearanceLayout().panel;
  EXPECT_GT(geometry.panelWidth, 480);
  // The list's size, beside the settings window where the screen leaves room.
  const QRect screenArea = window.screen()->availableGeometry();
  EXPECT_EQ(
      preview->host().panel()->geometry(),
      preferences::wlPreviewBesideFrame(ui::qtRectFromScreen(geometry.panelFrame), window.frameGeometry(), screenArea));
  EXPECT_EQ(preview->host().panel()->geometry().size(), ui::qtRectFromScreen(geometry.panelFrame).size());
  EXPECT_EQ(preview->aspectRatio(), geometry.ratio);
  EXPECT_EQ(preview->view()->items().size(), 2u);
  // The space and application filters' first segment (all of them) shows its mark, not an empty box.
  ui::WLPanelView& filters = *preview->view()->panelView();
  for (ui::SegmentedControl* c : {filters.windowListSpaceSegmentedControl, filters.windowListAppSegmentedControl}) {
    ASSERT_NE(c->segmentButton(0), nullptr);
    EXPECT_FALSE(c->segmentButton(0)->icon().isNull()) << c->objectName().toStdString();
  }

  press(page->windowListSizeAdvancedButton);
  auto* popover = page->windowListSizeAdvancedPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(),
            preferences::aspectRatioText(geometry.ratio));

  // Off and on again keeps the panel; the host closing on a notice turns the button off and empties
  // the ratio, and the page drops the panel.
  press(page->windowListPreviewButton);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_TRUE(preview->hasPanel());
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(), "");
  press(page->windowListPreviewButton);
  ASSERT_TRUE(preview->isVisible());
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(),
            preferences::aspectRatioText(geometry.ratio));
  emit delegate->relayed("ZentilePreferences.preferencesWindowDidResignKey");
  rt.advance(preferences::LivePreviewHost::kFadeSeconds + 0.05);
  rt.drain();
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(preview->hasPanel());
  EXPECT_FALSE(page->windowListPreviewButton->isChecked());
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(), "");
}

// A mirrored setting that changes lays the shown preview out once; the same value again, or a
// setting read only at the next opening, lays out nothing. The look follows even while closed.
TEST_F(WLPreviewHostTest, SettingsReachTheShownPreviewOnlyWhenTheyChange) {
  using platform::PlistValue;
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  preferences::WLPreview preview(&settingsWindow, *zentile);
  ASSERT_EQ(preferences::WLPreview::mirroredKeys().size(), 27u);
  ASSERT_TRUE(preview.show(&settingsWindow));
  rt.drain();
  const struct {
    const char* key;
    PlistValue value;
    int passes;
  } cases[] = {
      {"WindowListListWidth", PlistValue::real(250), 1},
      {"WindowListListWidth", PlistValue::real(250), 0},
      {"WindowListSizeAspectRatioMinimum", PlistValue::real(1.5), 1},
      {"FlagWindowListItemShowFavoriteWindowIcon", PlistValue::boolean(false), 1},
      {"RefreshWindowImageInterval", PlistValue::real(3), 1},
      {"FlagWindowListOrderSpaceSeparate", PlistValue::boolean(false), 0},
      {"DefaultWindowListOrder", PlistValue::integer32(3), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const int before = preview.layoutPasses();
    zentile->set(c.key, c.value);
    rt.drain();
    EXPECT_EQ(preview.layoutPasses() - before, c.passes);
    EXPECT_EQ(preview.mirror(c.key), c.value);
  }
  EXPECT_DOUBLE_EQ(preview.aspectRatio(), 1.5);  // the new minimum shapes the image at once
  EXPECT_EQ(preview.order(), 1);                 // the new default order waits for the next opening

  preview.close(false);
  rt.advance(LivePreviewHost::kFadeSeconds + 0.05);
  rt.drain();
  const int passes = preview.layoutPasses();
  for (long long look : {3, 0}) {
    zentile->set("TagWindowListAppearance", PlistValue::integer32(static_cast<std::int32_t>(look)));
    rt.drain();
    EXPECT_EQ(preview.view()->panelView()->appearanceType(), look);
  }
  EXPECT_EQ(preview.layoutPasses(), passes);
}

// On the simulated desktop the desktop has its application: with Show Desktop on, the preview
// lists three samples, the third the desktop item owned by that application.
TEST_F(WLPreviewHostTest, TheDesktopsApplicationGivesTheThirdSample) {
  QWidget settingsWindow;
  settingsWindow.resize(400, 300);
  settingsWindow.show();
  zentile->set("FlagWindowListShowDesktop", platform::PlistValue::boolean(true));
  rt.drain();
  const auto owners = platform::workspace().runningApplications("com.apple.finder");
  ASSERT_FALSE(owners.empty());
  preferences::WLPreview preview(&settingsWindow, *zentile);
  ASSERT_TRUE(preview.show(&settingsWindow));
  const auto& items = preview.view()->items();
  ASSERT_EQ(items.size(), 3u);
  const auto desktop = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.desktop; });
  ASSERT_NE(desktop, items.end());
  EXPECT_EQ(desktop->pid, owners.front().pid);
  EXPECT_EQ(desktop->dict->number, -1);
  EXPECT_EQ(desktop->dict->date, -1);
}

// Opening the preview from the page: a settings window in full screen refuses it; otherwise, from
// the 13 system on with Stage Manager on and separate spaces, an invisible placeholder that takes
// no clicks and never the focus sits at the origin of the settings window's screen's visible frame.
// Switching the preview off keeps the placeholder hidden; it moves with the screen at the next
// opening and goes with a close that releases the panel.
TEST_F(WLPreviewHostTest, StageManagerPlaceholderAndFullScreenRefusal) {
  const struct {
    const char* name;
    int version;
    bool stageManager, separate, fullScreen;
    bool shown, placeholder;
  } cases[] = {
      {"Stage Manager on, separate spaces", 1300, true, true, false, true, true},
      {"Stage Manager off", 1300, false, true, false, true, false},
      {"one set of spaces", 1300, true, false, false, true, false},
      {"before the 13 system", 1200, true, true, false, true, false},
      {"full screen", 1300, true, true, true, false, false},
      {"full screen, Stage Manager off", 1300, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MyMethod::setSystemVersion(c.version);
    scene().primary(1440, 900).separateSpaces(c.separate).dock(platform::DockOrientation::Bottom, false);
    platform::sim::simDock(desk()).setStageManager(c.stageManager, false);
    rt.drain();
    QWidget window;
    auto* page = new preferences::PWLAppearanceViewController("Appearance", &window);
    window.resize(640, 560);
    auto owned = std::make_unique<preferences::WLPreview>(*page, *zentile);
    preferences::WLPreview* preview = owned.get();
    page->setPreviewHost(std::move(owned));
    if (c.fullScreen) window.showFullScreen();
    else window.show();
    rt.drain();

    press(page->windowListPreviewButton);
    EXPECT_EQ(preview->isVisible(), c.shown);
    EXPECT_EQ(page->windowListPreviewButton->isChecked(), c.shown);
    EXPECT_EQ(page->windowListPreviewCaptionTextField->isVisibleTo(page), c.shown);
    QWidget* placeholder = page->previewWindow();
    ASSERT_EQ(placeholder != nullptr, c.placeholder);
    if (!placeholder) continue;
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->windowOpacity(), 0.0);
    EXPECT_TRUE(placeholder->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(placeholder->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_NE(QApplication::activeWindow(), placeholder);
    const auto visibleFrame = [] { return platform::screens().screens().front().visibleFrame; };
    const QRect frame = preferences::stageManagerPlaceholderFrame(visibleFrame(), MyMethod::windowTitleBarHeight());
    EXPECT_EQ(placeholder->geometry(), frame);
    // The visible frame's bottom-left corner, in Qt's coordinates just above its lower edge.
    EXPECT_EQ(frame.height(), 1);
    EXPECT_EQ(frame.width(), std::lround(MyMethod::windowTitleBarHeight()));
    EXPECT_EQ(ui::screenRectFromQt(frame).origin, visibleFrame().origin);

    press(page->windowListPreviewButton);
    EXPECT_EQ(page->previewWindow(), placeholder);
    EXPECT_FALSE(placeholder->isVisible());
    scene().dock(platform::DockOrientation::Left, false);
    rt.drain();
    press(page->windowListPreviewButton);
    ASSERT_EQ(page->previewWindow(), placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->geometry(),
              preferences::stageManagerPlaceholderFrame(visibleFrame(), MyMethod::windowTitleBarHeight()));
    EXPECT_NE(placeholder->geometry(), frame);

    emit delegate->relayed("ZentilePreferences.applicationWillResignActive");
    EXPECT_EQ(page->previewWindow(), nullptr);
    rt.advance(preferences::LivePreviewHost::kFadeSeconds + 0.05);
    rt.drain();
  }
}

}  // namespace
