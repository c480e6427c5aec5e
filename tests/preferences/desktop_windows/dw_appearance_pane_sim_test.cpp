// The Desktop Windows appearance page over the simulated desktop with its real preview: the preview draws one row of
// the overlay's own cells for the settings, follows a changed setting at once while shown (and not
// while closed), closes on the settings application's notices turning its button off, and the two
// sliders written at their release store whole numbers.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "platform/screens.h"

#include "core/system/system_version.h"
#include "features/desktop_windows/grid/grid_view.h"
#include "features/desktop_windows/grid/item_view.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_dock.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;
using preferences::DWPreview;
using preferences::PDWAppearanceViewController;

class DWAppearancePaneTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle("Settings");
    window_->resize(900, 640);
    auto* column = new QVBoxLayout(window_.get());
    auto preview = std::make_unique<DWPreview>(preferences::PViewController::pUDC());
    preview_ = preview.get();
    page_ = new PDWAppearanceViewController("Appearance", window_.get());
    page_->setPreviewHost(std::move(preview));
    column->addWidget(page_);
    window_->show();
    rt.drain();
  }
  void TearDown() override {
    window_.reset();
    PreferencesSimTest::TearDown();
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
  std::unique_ptr<QWidget> window_;
  PDWAppearanceViewController* page_ = nullptr;
  DWPreview* preview_ = nullptr;
};

TEST_F(DWAppearancePaneTest, ThePreviewDrawsTheOverlaysCellsAndFollowsTheSettingsWhileShown) {
  page_->hotKeyCycleWindowsPreviewButton->click();
  rt.drain();
  ASSERT_TRUE(preview_->isVisible());
  EXPECT_TRUE(page_->hotKeyCycleWindowsPreviewButton->isChecked());
  EXPECT_FALSE(page_->hotKeyCycleWindowsPreviewCaptionTextField->isHidden());
  const auto& items = preview_->view()->items();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items.size(), preview_->geometry().columns);
  EXPECT_FALSE(items[0].minimized);
  EXPECT_TRUE(items[1].minimized && items[1].hidden);
  EXPECT_EQ(items[1].windowScreenID, -1) << "shown as on another display";
  EXPECT_EQ(items[0].title, std::optional<std::string>("1. Settings"));
  desktop_windows::DWCollectionView* grid = preview_->view()->hotKeyCycleWindowsCollectionView();
  EXPECT_EQ(grid->itemSize, preview_->geometry().itemSize);
  ASSERT_NE(grid->itemView({0, 0}), nullptr) << "a cell of the overlay's own";
  EXPECT_TRUE(grid->itemView({0, 0})->selected());

  // A bigger thumbnail lays the shown preview out again at once; an equal value does nothing.
  const double before = preview_->geometry().itemSize.width;
  const int passes = preview_->layoutPasses();
  set("HotKeyCycleWindowsThumbnailSizeScale", PlistValue::real(-2.0));
  EXPECT_EQ(preview_->layoutPasses(), passes + 1);
  EXPECT_GT(preview_->geometry().itemSize.width, before);
  EXPECT_EQ(grid->itemSize, preview_->geometry().itemSize);
  set("HotKeyCycleWindowsThumbnailSizeScale", PlistValue::real(-2.0));
  EXPECT_EQ(preview_->layoutPasses(), passes + 1);
  set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  set("ThumbnailListLimitLengthMaximumCount", PlistValue::integer(2));
  EXPECT_EQ(preview_->view()->items().size(), 2u);

  // The limits popover shows the ratio the preview uses, and nothing once it closed.
  page_->thumbnailAdvancedButton->click();
  rt.drain();
  ASSERT_NE(page_->thumbnailAdvancedPopover(), nullptr);
  EXPECT_EQ(page_->thumbnailAdvancedPopover()->contentViewController()->thumbnailSizeAspectRatioString(),
            preferences::dwAspectRatioText(preview_->aspectRatio()));
  EXPECT_EQ(preferences::dwAspectRatioText(1.6), "1.600");

  // The button closes it; changes then wait for the next opening, the cells' look excepted.
  page_->hotKeyCycleWindowsPreviewButton->click();
  rt.drain();
  EXPECT_FALSE(preview_->isVisible());
  EXPECT_TRUE(page_->hotKeyCycleWindowsPreviewCaptionTextField->isHidden());
  ASSERT_NE(page_->thumbnailAdvancedPopover(), nullptr);
  EXPECT_EQ(page_->thumbnailAdvancedPopover()->contentViewController()->thumbnailSizeAspectRatioString(), "");
  const int closed = preview_->layoutPasses();
  set("HotKeyCycleWindowsVerticalPosition", PlistValue::integer(5));
  set("TagThumbnailListAppearance", PlistValue::integer(3));
  EXPECT_EQ(preview_->layoutPasses(), closed);
  EXPECT_EQ(desktop_windows::DWCollectionViewItemView::appearanceType(), 3);
}

TEST_F(DWAppearancePaneTest, TheBlurRadiusSaysZentileDimsInsteadOnThisDesktop) {
  QLabel* note = page_->hotKeyCycleWindowsShowBlurBackgroundNoteTextField;
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisibleTo(page_));
  EXPECT_NE(note->text().indexOf("dims it instead"), -1) << note->text().toStdString();
  EXPECT_NE(note->text().indexOf("preview only"), -1) << note->text().toStdString();
}

TEST_F(DWAppearancePaneTest, TheApplicationsNoticesCloseThePreviewAndTurnItsButtonOff) {
  for (const char* notice :
       {"ZentilePreferences.applicationWillResignActive", "ZentilePreferences.preferencesWindowDidResignKey",
        "ZentilePreferences.preferencesWindowWillEnterFullScreen"}) {
    page_->hotKeyCycleWindowsPreviewButton->click();
    rt.drain();
    ASSERT_TRUE(preview_->isVisible()) << notice;
    emit preferences::AppDelegate::shared()->relayed(notice);
    rt.drain();
    EXPECT_FALSE(preview_->isVisible()) << notice;
    EXPECT_FALSE(preview_->hasPanel()) << notice << ": released";
    EXPECT_FALSE(page_->hotKeyCycleWindowsPreviewButton->isChecked()) << notice;
  }
}

TEST_F(DWAppearancePaneTest, ReleasedSlidersStoreWholeNumbers) {
  struct Case {
    preferences::PSlider* slider;
    double at;
    const char* key;
    PlistValue stored;
  } cases[] = {
      {page_->hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, 12.5, "HotKeyCycleWindowsShowBlurBackgroundRadius",
       PlistValue::integer(13)},
      {page_->hotKeyCycleWindowsShowPreviewOpacitySlider, 89.4, "HotKeyCycleWindowsShowPreviewOpacity",
       PlistValue::real(89.0)},
      {page_->hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, 20, "HotKeyCycleWindowsShowBlurBackgroundRadius",
       PlistValue::integer(20)},
  };
  for (const Case& c : cases) {
    c.slider->setDoubleValue(c.at);
    page_->changedSliderValue(c.slider);
    rt.drain();
    EXPECT_EQ(c.slider->doubleValue(), c.stored.toDouble()) << c.key;
    EXPECT_EQ(zentile->storedObject(c.key), c.stored) << c.key << ": stored even when it is the default";
  }
}

TEST_F(DWAppearancePaneTest, StageManagerKeepsAPlaceholderBelowTheSettingsWindow) {
  for (const bool stageManager : {false, true}) {
    SCOPED_TRACE(stageManager);
    MyMethod::setSystemVersion(1300);
    scene().primary(1440, 900).separateSpaces(true);
    platform::sim::simDock(desk()).setStageManager(stageManager, false);
    rt.drain();
    page_->hotKeyCycleWindowsPreviewButton->click();
    rt.drain();
    ASSERT_TRUE(preview_->isVisible());
    QWidget* placeholder = page_->previewWindow();
    ASSERT_EQ(placeholder != nullptr, stageManager);
    if (placeholder) {
      EXPECT_TRUE(placeholder->isVisible());
      EXPECT_TRUE(placeholder->windowFlags().testFlag(Qt::WindowTransparentForInput));
      EXPECT_EQ(placeholder->geometry(),
                preferences::stageManagerPlaceholderFrame(platform::screens().screens().front().visibleFrame,
                                                          MyMethod::windowTitleBarHeight()));
    }
    // Leaving the page releases both.
    page_->closeHotKeyCycleWindowsPreview();
    EXPECT_EQ(page_->previewWindow(), nullptr);
    EXPECT_FALSE(page_->hotKeyCycleWindowsPreviewButton->isChecked());
  }
}

}  // namespace
