// The live previews of the previous-window appearance page and the warp page over the simulated
// desktop: with the registered defaults on a 1440 by 900 display and an 800 by 600 settings
// window, the switcher's thumbnail panel is 211 by 161 points (its content 199 by 149, the image
// filling it, a 60-point icon) above a 60-point count strip of three dots with both icon panels
// beside it; the title grows it by 22 points upwards, the count moves the strip and the icon
// panels; the warp preview covers the settings window's display, follows the warp type, and both
// close, their buttons going off, on the settings application's closing notices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "features/controls/warp/warp_control_panel.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/mouse_cursor/warp_mouse_cursor_pane.h"
#include "preferences/switch_window/previous_window_appearance_pane.h"
#include "preferences/switch_window/sw_texts.h"
#include "tests/preferences/preferences_sim_fixture.h"
#include "ui/panels.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"

namespace {

using platform::PlistValue;
using platform::Rect;

class SwitchWindowPreviewsTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900);
  }
  // The page inside an 800 by 600 window at (300, 150) of the display.
  template <typename Page>
  std::unique_ptr<Page> makePage(const char* className) {
    window = std::make_unique<QWidget>();
    window->setWindowTitle("Zentile Preferences");
    window->setGeometry(300, 150, 800, 600);
    auto page = std::make_unique<Page>(className, "Page", window.get());
    rt.drain();
    return page;
  }
  // With ZENTILE_TEST_SCREENSHOTS set, the panel is saved there to be looked at.
  static void look(QWidget* panel, const char* name) {
    const QByteArray dir = qgetenv("ZENTILE_TEST_SCREENSHOTS");
    if (dir.isEmpty() || !panel) return;
    QDir().mkpath(QString::fromUtf8(dir));
    panel->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(SwitchWindowPreviewsTest, PreviousWindowPreviewIsTheSwitchersPanelsSizedByItsRules) {
  auto page = makePage<preferences::PPreviousWindowThumbnailAppearanceViewController>(
      "PSWPreviousWindowThumbnailAppearanceViewController");
  page->windowListPreviousWindowPreviewButton->setChecked(true);
  ASSERT_TRUE(page->previewShown());
  const auto main = platform::screens().mainScreen();
  ASSERT_TRUE(main);
  const Rect visible = main->visibleFrame;
  const Rect strip = page->countPanel()->frame(), thumbnail = page->thumbnailPanel()->frame();
  EXPECT_EQ(strip.size, (platform::Size{60, 20})) << "three dots";
  EXPECT_EQ(strip.origin.y, visible.origin.y + 10);
  EXPECT_EQ(thumbnail.size, (platform::Size{211, 161}));
  EXPECT_EQ(thumbnail.origin.y, strip.origin.y + 20 + 5);
  EXPECT_EQ(page->countView()->indexCount(), 3U);
  EXPECT_EQ(page->countView()->selectionIndex(), 0);
  EXPECT_TRUE(page->thumbnailView()->hasIconLayer());
  EXPECT_FALSE(page->thumbnailView()->hasTitle());
  ASSERT_TRUE(page->iconPanel(1)->isVisible());
  ASSERT_TRUE(page->iconPanel(2)->isVisible());
  EXPECT_EQ(page->iconPanel(1)->frame().origin.x, strip.origin.x + 60 + 4);

  // The title grows the panel upwards; its bottom and centre stay.
  zentile->set("FlagWindowListPreviousWindowShowTitle", PlistValue::boolean(true));
  rt.drain();
  EXPECT_TRUE(page->thumbnailView()->hasTitle());
  look(page->thumbnailPanel(), "previous_window_preview");
  look(page->countPanel(), "previous_window_preview_count");
  EXPECT_EQ(page->thumbnailPanel()->frame(),
            (Rect{thumbnail.origin.x, thumbnail.origin.y, thumbnail.size.width, thumbnail.size.height + 22}));
  // Two windows: the strip narrows, the second icon panel goes.
  zentile->set("WindowListPreviousWindowMaximumCount", PlistValue::integer(2));
  rt.drain();
  EXPECT_EQ(page->countPanel()->frame().size.width, 44);
  EXPECT_EQ(page->countView()->indexCount(), 2U);
  EXPECT_TRUE(page->iconPanel(1)->isVisible());
  EXPECT_FALSE(page->iconPanel(2)->isVisible());

  // The settings window resigning key closes the preview and turns its button off.
  emit preferences::AppDelegate::shared()->relayed("ZentilePreferences.preferencesWindowDidResignKey");
  EXPECT_FALSE(page->previewShown());
  EXPECT_FALSE(page->windowListPreviousWindowPreviewButton->isChecked());
}

TEST_F(SwitchWindowPreviewsTest, WarpPreviewCoversTheDisplayAndFollowsTheType) {
  auto page = makePage<preferences::PWarpMouseCursorViewController>("PMCWarpMouseCursorViewController");
  page->warpMouseCursorPreviewButton->setChecked(true);
  ASSERT_TRUE(page->previewPanel());
  EXPECT_TRUE(page->previewPanel()->isVisible());
  EXPECT_EQ(page->previewPanel()->frame(), platform::screens().mainScreen()->frame);
  EXPECT_EQ(page->previewPanel()->look().warpType, 5);
  // A click on it closes it.
  EXPECT_FALSE(page->previewPanel()->ignoresMouseEvents());
  EXPECT_TRUE(preferences::isPreviewPanel(page->previewPanel()));
  zentile->set("TagWarpMouseCursorType", PlistValue::integer(2));
  zentile->set("WarpMouseCursorCenterRadius", PlistValue::real(30));
  rt.drain();
  EXPECT_EQ(page->previewPanel()->look().warpType, 2);
  EXPECT_EQ(page->previewPanel()->look().centerRadius, 30);
  look(page->previewPanel(), "warp_preview");
  EXPECT_TRUE(page->warpMouseCursorDistanceEnableFlag);
  zentile->set("TagWarpMouseCursorType", PlistValue::integer(0));
  rt.drain();
  EXPECT_FALSE(page->warpMouseCursorDistanceEnableFlag);
  // The quit text leads with the hot key while it is on.
  EXPECT_EQ(page->warpMouseCursorShortcutQuitDescriptionString.toStdString().rfind(
                preferences::PShortCutViewController::hotKeyStringForKeyCode(
                    49, platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand)
                        .toStdString() +
                    ", ",
                0),
            0U);
  zentile->set("FlagWarpMouseCursorShortCut", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(page->warpMouseCursorShortcutQuitDescriptionString.toStdString(),
            core::localizedString(preferences::texts::kWMQuit));
  emit preferences::AppDelegate::shared()->relayed("ZentilePreferences.applicationWillResignActive");
  EXPECT_FALSE(page->previewPanel());
  EXPECT_FALSE(page->warpMouseCursorPreviewButton->isChecked());
}

// With a second display to the right and next-display on, the preview opens on the display after
// the settings window's in the order, and goes back to the window's own once it is off.
TEST_F(SwitchWindowPreviewsTest, WarpPreviewWithNextDisplayOpensOnTheFollowingDisplay) {
  scene().right(1920, 1080);
  zentile->set("FlagWarpMouseCursorWarpNextDisplay", PlistValue::boolean(true));
  auto page = makePage<preferences::PWarpMouseCursorViewController>("PMCWarpMouseCursorViewController");
  page->warpMouseCursorPreviewButton->setChecked(true);
  ASSERT_TRUE(page->previewPanel());
  const auto screens = platform::screens().screens();
  ASSERT_EQ(screens.size(), 2U);
  EXPECT_EQ(page->previewPanel()->frame(), screens[1].frame);
  zentile->set("FlagWarpMouseCursorWarpNextDisplay", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(page->previewPanel()->frame(), screens[0].frame);
}

}  // namespace
