// A strip window's picture on the simulated desktop (one 1440 × 900 display): with its sheet unless
// it is a child, the rectangle their union; a window off every display still gets its picture; a
// window without bounds gets none; the nominal resolution whenever the thumbnail is no larger than
// the window in one dimension.
#include "features/hot_corners/strip/strip_thumbnails.h"

#include <gtest/gtest.h>

#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;

class StripThumbnailsSimTest : public SimDesktopTest {};

TEST_F(StripThumbnailsSimTest, TheWindowWithItsSheetOnOrOffTheDisplays) {
  scene().primary(1440, 900).app("Editor", {{"Notes", Rect{100, 100, 600, 400}}});
  const int pid = desk().appByName("Editor")->pid;
  const platform::WindowNumber window = desk().windowsOf(pid).front();
  const platform::WindowNumber sheet = desk().addSheet(window, {300, 500});
  const std::vector<Rect> screens{{0, 0, 1440, 900}};
  Rect sheetBounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(sheet, sheetBounds), platform::CGError::Success);
  Rect windowBounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(window, windowBounds), platform::CGError::Success);

  QImage image;
  const Rect both = hot_corners::hotCornerWindowImage(&image, window, false, {200, 150}, screens);
  EXPECT_EQ(both, platform::rectUnion(windowBounds, sheetBounds)) << "the window and its sheet";
  EXPECT_FALSE(image.isNull());
  QImage alone;
  EXPECT_EQ(hot_corners::hotCornerWindowImage(&alone, window, true, {200, 150}, screens), windowBounds);
  EXPECT_FALSE(alone.isNull());

  desk().setWindowFrame(window, Rect{3000, 2000, 600, 400});
  QImage off;
  const Rect away = hot_corners::hotCornerWindowImage(&off, window, true, {200, 150}, screens);
  EXPECT_EQ(away.origin.x, 3000);
  EXPECT_FALSE(off.isNull()) << "off every display: the composited capture";

  QImage untouched(5, 5, QImage::Format_ARGB32);
  const qint64 key = untouched.cacheKey();
  EXPECT_TRUE(platform::rectIsEmpty(hot_corners::hotCornerWindowImage(&untouched, 99999, false, {200, 150}, screens)));
  EXPECT_EQ(untouched.cacheKey(), key) << "no bounds, no picture";

  EXPECT_TRUE(hot_corners::stripCaptureAtNominal({200, 150}, {600, 100}));
  EXPECT_TRUE(hot_corners::stripCaptureAtNominal({200, 150}, {100, 150}));
  EXPECT_FALSE(hot_corners::stripCaptureAtNominal({200, 150}, {199, 149})) << "smaller both ways: best resolution";
}

}  // namespace
