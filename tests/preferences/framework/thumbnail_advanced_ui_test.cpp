// The thumbnail-limits popover: what each opener's type shows, the wording of the minimum columns,
// and the aspect-ratio minimum kept at or below the maximum whichever moves.
#include <gtest/gtest.h>

#include "preferences/framework/thumbnail_advanced_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PThumbnailAdvancedViewController;

class ThumbnailAdvancedTest : public PreferencesAppTest {
 protected:
  std::unique_ptr<PThumbnailAdvancedViewController> make(int type, int wording = 0) {
    auto p = std::make_unique<PThumbnailAdvancedViewController>(type, wording);
    rt.drain();
    return p;
  }
};

TEST_F(ThumbnailAdvancedTest, EachOpenerSeesItsOwnControlsAndWords) {
  start();
  auto overlay = make(0);
  EXPECT_NE(overlay->checkThumbnailListLimitHeight, nullptr);
  EXPECT_EQ(overlay->thumbnailAdvancedCaptionTextField->text().toStdString(),
            core::localizedString("captionString_PThumbnailAdvancedViewController"));
  EXPECT_EQ(overlay->thumbnailListMinimumColumnsTextField->text().toStdString(), "Minimum columns:");
  EXPECT_DOUBLE_EQ(overlay->thumbnailListLimitLengthMaximumCount->value(), 12);
  EXPECT_DOUBLE_EQ(overlay->thumbnailListLimitHeightMaximumCount->value(), 10);

  auto strip = make(1, 0);
  EXPECT_EQ(strip->checkThumbnailListLimitHeight, nullptr);
  EXPECT_EQ(strip->thumbnailAdvancedCaptionTextField->text().toStdString(),
            core::localizedString("captionString1_PThumbnailAdvancedViewController"));
  // The strip's layout changes while the popover is open: the labels follow at once.
  strip->setThumbnailListMinimumColumnsType(1);
  EXPECT_EQ(strip->thumbnailListMinimumColumnsTextField->text().toStdString(), "Minimum rows:");
  auto assist = make(2, 2);
  EXPECT_EQ(assist->checkThumbnailListLimitHeight, nullptr);
  EXPECT_EQ(assist->thumbnailListMinimumColumnsTextField->text().toStdString(), "Minimum thumbnails:");
}

TEST_F(ThumbnailAdvancedTest, TheAspectRatioMinimumStaysAtOrBelowTheMaximum) {
  start();
  auto popover = make(0);
  EXPECT_EQ(popover->thumbnailSizeAspectRatioMaximum(), std::optional<double>(10));
  // The slider runs on log10 of the ratio.
  EXPECT_NEAR(popover->thumbnailSizeAspectRatioMaximumSlider->doubleValue(), 1, 1e-6);

  // Within the ratios' range, 0.1 to 10.
  zentile->set("ThumbnailSizeAspectRatioMaximum", PlistValue::real(6));
  rt.drain();
  zentile->set("ThumbnailSizeAspectRatioMinimum", PlistValue::real(8));
  rt.drain();
  EXPECT_NEAR(zentile->doubleForKey("ThumbnailSizeAspectRatioMaximum"), 8, 1e-6);
  zentile->set("ThumbnailSizeAspectRatioMinimum", PlistValue::real(0.5));
  zentile->set("ThumbnailSizeAspectRatioMaximum", PlistValue::real(0.2));
  rt.drain();
  EXPECT_NEAR(zentile->doubleForKey("ThumbnailSizeAspectRatioMinimum"), 0.2, 1e-6);
  // A stored limit beyond the range is taken at its end: never written over the other limit.
  zentile->set("ThumbnailSizeAspectRatioMinimum", PlistValue::real(1e18));
  rt.drain();
  EXPECT_NEAR(zentile->doubleForKey("ThumbnailSizeAspectRatioMaximum"), 10, 1e-6);

  // Made with a stored minimum above the stored maximum, the maximum's first value lowers the minimum.
  popover.reset();
  zentile->set("ThumbnailSizeAspectRatioMinimum", PlistValue::real(5));
  zentile->set("ThumbnailSizeAspectRatioMaximum", PlistValue::real(2));
  popover = make(0);
  rt.drain();
  EXPECT_NEAR(zentile->doubleForKey("ThumbnailSizeAspectRatioMinimum"), 2, 1e-6);
  EXPECT_NEAR(zentile->doubleForKey("ThumbnailSizeAspectRatioMaximum"), 2, 1e-6);
}

}  // namespace
