// The Window List appearance page: the list width stored as the nearest whole number when its
// slider is released; the size popover keeping the aspect-ratio limits in order in the store and
// showing the preview's ratio while the preview is shown (emptied when the preview closes); and the
// preview button over a stand-in host: refused without a settings window beside it or when the host
// cannot show, turned off by the four relays and by the panel closing on its own.
#include <gtest/gtest.h>

#include <QPushButton>

#include "preferences/window_list/wl_appearance_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLAppearanceViewController;
using preferences::PWLSizeAdvancedViewController;

// Records what the page asks of the preview.
struct AppearanceTestHost : preferences::WLPreviewHost {
  bool accept = true;
  bool shown = false;
  int shows = 0, releases = 0, relayouts = 0;
  double ratio = 1.6;
  bool show(QWidget*) override {
    ++shows;
    shown = accept;
    return accept;
  }
  void close(bool release) override {
    shown = false;
    releases += release;
  }
  bool isVisible() const override { return shown; }
  double aspectRatio() const override { return ratio; }
  void updateParameters() override { ++relayouts; }
};

class WLAppearancePageTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    page = new PWLAppearanceViewController("Appearance", &window);
    auto owned = std::make_unique<AppearanceTestHost>();
    host = owned.get();
    page->setPreviewHost(std::move(owned));
    window.resize(640, 560);
    window.show();
    rt.drain();
  }
  void press(QPushButton* button) {
    button->click();
    rt.drain();
  }
  QWidget window;
  PWLAppearanceViewController* page = nullptr;
  AppearanceTestHost* host = nullptr;
};

TEST_F(WLAppearancePageTest, ReleasingTheListWidthStoresTheNearestWholeNumber) {
  const struct { double dragged, stored; } cases[] = {{362.5, 363}, {362.4, 362}, {240.0, 240}};
  for (const auto& c : cases) {
    page->windowListListWidthSlider->setDoubleValue(c.dragged);
    emit page->windowListListWidthSlider->sliderReleased();
    rt.drain();
    EXPECT_EQ(zentile->object("WindowListListWidth").toDouble(), c.stored) << c.dragged;
    EXPECT_EQ(page->windowListListWidthSlider->doubleValue(), c.stored);
  }
  // A width written elsewhere moves the slider.
  zentile->set("WindowListListWidth", PlistValue::real(400));
  rt.drain();
  EXPECT_EQ(page->windowListListWidthSlider->doubleValue(), 400);
}

TEST_F(WLAppearancePageTest, TheSizePopoverKeepsTheAspectLimitsInOrder) {
  PWLSizeAdvancedViewController sizes;
  rt.drain();
  const struct {
    const char* key;
    float value;
    const char* other;
    float otherAfter;
  } cases[] = {
      {"WindowListSizeAspectRatioMaximum", 2.0f, "WindowListSizeAspectRatioMinimum", 0.1f},  // in order: untouched
      {"WindowListSizeAspectRatioMinimum", 3.0f, "WindowListSizeAspectRatioMaximum", 3.0f},  // drags the maximum up
      {"WindowListSizeAspectRatioMinimum", 0.5f, "WindowListSizeAspectRatioMaximum", 3.0f},
      {"WindowListSizeAspectRatioMaximum", 0.2f, "WindowListSizeAspectRatioMinimum", 0.2f},  // drags the minimum down
  };
  for (const auto& c : cases) {
    zentile->set(c.key, PlistValue::real(c.value));
    rt.drain();
    EXPECT_EQ(static_cast<float>(zentile->object(c.other).toDouble()), c.otherAfter) << c.key << " " << c.value;
    EXPECT_LE(*sizes.WindowListSizeAspectRatioMinimum, *sizes.WindowListSizeAspectRatioMaximum);
  }
}

TEST_F(WLAppearancePageTest, ThePopoverShowsThePreviewsRatioWhileThePreviewIsShown) {
  // Without the preview the text stays empty.
  press(page->windowListSizeAdvancedButton);
  ASSERT_NE(page->windowListSizeAdvancedPopover(), nullptr);
  EXPECT_EQ(page->windowListSizeAdvancedPopover()->contentViewController()->windowListSizeAspectRatioString(), "");
  press(page->windowListSizeAdvancedButton);
  EXPECT_EQ(page->windowListSizeAdvancedPopover(), nullptr);
  EXPECT_FALSE(page->windowListSizeAdvancedButton->isChecked());

  press(page->windowListPreviewButton);
  ASSERT_TRUE(host->shown);
  press(page->windowListSizeAdvancedButton);
  auto* popover = page->windowListSizeAdvancedPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_TRUE(page->windowListSizeAdvancedButton->isChecked());
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(),
            "1.600");             // the host's ratio, three decimals
  EXPECT_GE(host->relayouts, 1);  // opening it lays the preview out again
  // Every layout pass brings the new ratio; the panel closing on its own empties the text.
  page->updateParametersInPWLPanelViewController(1.7591);
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(), "1.759");
  page->windowWillCloseInPWLPanelController();
  EXPECT_EQ(popover->contentViewController()->windowListSizeAspectRatioString(), "");
  EXPECT_TRUE(popover->isVisible());
  EXPECT_FALSE(page->windowListPreviewButton->isChecked());
  EXPECT_FALSE(page->windowListPreviewCaptionTextField->isVisibleTo(page));
}

TEST_F(WLAppearancePageTest, ThePreviewButtonFollowsThePreview) {
  press(page->windowListPreviewButton);
  EXPECT_TRUE(host->shown);
  EXPECT_TRUE(page->windowListPreviewCaptionTextField->isVisibleTo(page));
  // Turning it off closes but keeps the panel for the next time.
  press(page->windowListPreviewButton);
  EXPECT_FALSE(host->shown);
  EXPECT_EQ(host->releases, 0);
  EXPECT_FALSE(page->windowListPreviewCaptionTextField->isVisibleTo(page));

  // Each of the four relays closes it for good and turns the button off; others do not.
  for (const char* name :
       {"ZentilePreferences.applicationWillResignActive", "ZentilePreferences.preferencesWindowDidResignKey",
        "ZentilePreferences.preferencesWindowWillEnterFullScreen",
        "ZentilePreferences.preferencesWindowWillExitFullScreen"}) {
    press(page->windowListPreviewButton);
    ASSERT_TRUE(host->shown) << name;
    emit delegate->relayed("ZentilePreferences.somethingElse");
    EXPECT_TRUE(host->shown) << name;
    const int releases = host->releases;
    emit delegate->relayed(name);
    EXPECT_FALSE(host->shown) << name;
    EXPECT_EQ(host->releases, releases + 1) << name;
    EXPECT_FALSE(page->windowListPreviewButton->isChecked()) << name;
  }

  // A host that cannot show, or a settings window in full screen: the button goes back off.
  host->accept = false;
  press(page->windowListPreviewButton);
  EXPECT_FALSE(page->windowListPreviewButton->isChecked());
  host->accept = true;
  window.showFullScreen();
  rt.drain();
  const int shows = host->shows;
  press(page->windowListPreviewButton);
  EXPECT_EQ(host->shows, shows);
  EXPECT_FALSE(page->windowListPreviewButton->isChecked());

  // Without a host there is no preview to ask for.
  page->setPreviewHost(nullptr);
  EXPECT_FALSE(page->windowListPreviewButton->isEnabled());
}

TEST_F(WLAppearancePageTest, LeavingThePageClosesThePopoverAtOnceAndThePreview) {
  press(page->windowListPreviewButton);
  press(page->windowListSizeAdvancedButton);
  ASSERT_NE(page->windowListSizeAdvancedPopover(), nullptr);
  page->hide();
  rt.drain();
  EXPECT_EQ(page->windowListSizeAdvancedPopover(), nullptr);
  EXPECT_FALSE(host->shown);
  EXPECT_FALSE(page->windowListPreviewButton->isChecked());
}

}  // namespace
