// The previous-window tooltip view: the image rectangle with and without a title strip and its
// snapping on 1x and 2x screens, the corner radius, the icon corners, the title strip's life, the icon layer's life
// across updates and showings, one offscreen render, the region drawn where nothing composites and
// the dissolve of a refreshed image.
#include <gtest/gtest.h>

#include "core/system/system_version.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/drawn_region.h"
#include "ui/layer_view.h"
#include "ui/previous_window_view.h"
#include "ui/thumbnail_metrics.h"

namespace {

using ui::PreviousWindowView;

class PreviousWindowViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    MyMethod::setSystemVersion(1300);  // margin 6, icon inset 3
  }
  void TearDown() override {
    MyMethod::resetSystemVersionAndMetrics();
    VirtualRuntimeTest::TearDown();
  }
};

QImage previousWindowFilled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

// A 100 x 120 view: the image area is (6, 6, 88, 108), or (6, 6, 88, 84) above a 24-point title.
TEST_F(PreviousWindowViewTest, ImageRectCentresAndSnapsOnlyOffTwoXScreens) {
  ASSERT_EQ(PreviousWindowView::imageMargin(), 6.0);
  const struct {
    double scale, titleHeight;
    QSizeF thumbnail;
    QRectF expected;
  } cases[] = {
      {1, 0, {0, 0}, {6, 6, 88, 108}},         // zero size: the whole image area
      {1, 0, {}, {6, 6, 88, 108}},             // unset (negative) size: the same
      {1, 24, {0, 0}, {6, 6, 88, 84}},         // the title strip is left out
      {1, 0, {79, 40}, {10, 40, 79, 40}},      // x 10.5 rounds down
      {1, 0, {80, 41}, {10, 40, 80, 41}},      // y 39.5: the odd point goes above the thumbnail
      {3, 0, {80, 41}, {10, 40, 80, 41}},      // any scale but 2 snaps
      {2, 0, {79, 41}, {10.5, 39.5, 79, 41}},  // 2x keeps the half points
      {1, 24, {80, 41}, {10, 28, 80, 41}},     // y 27.5 above the strip
      {1, 0, {0, 41}, {50, 40, 0, 41}},        // a zero-width window is centred, not spread
      {1, 0, {79, 0}, {10, 60, 79, 0}},        // as is a zero-height one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.titleHeight << " " << c.thumbnail.width() << "x"
                                    << c.thumbnail.height());
    PreviousWindowView view;
    view.resize(100, 120);
    view.setScaleFactor(c.scale);
    if (c.titleHeight > 0) view.setFontSize(15, c.titleHeight);
    view.initialize({}, QRectF(0, 0, 400, 300), QImage(), false, QImage(), QString());
    EXPECT_EQ(view.imageRect(c.thumbnail), c.expected);
  }
}

// The window's corner radius scaled down with the window, never below the small radius; a window or
// an image rectangle without area has square corners.
TEST_F(PreviousWindowViewTest, CornerRadiusFollowsTheScaleAndIsZeroForAnEmptyWindow) {
  MyMethod::setRoundedCornerRadius(10);
  MyMethod::setRoundedCornerSmallRadius(4);
  PreviousWindowView view;
  const struct {
    QRectF image, window;
    double radius;
  } cases[] = {
      {{0, 0, 100, 75}, {0, 0, 200, 150}, 5},  // half size: 10 / 2
      {{0, 0, 100, 75}, {0, 0, 800, 600}, 4},  // 10 / 8 is below the small radius
      {{0, 0, 100, 75}, {0, 0, 100, 75}, 10},  // not shrunk
      {{0, 0, 10, 10}, {0, 0, 0, 100}, 0},     // zero-width window
      {{0, 0, 10, 10}, {0, 0, 100, 0}, 0},     // zero-height window
      {{0, 0, 0, 41}, {0, 0, 400, 300}, 0},    // empty image rectangle
  };
  for (const auto& c : cases) EXPECT_EQ(view.cornerRadius(c.image, c.window), c.radius) << c.window.width();

  // Shown: a zero-width window's thumbnail and its frame get square corners (the frame's 1 point
  // wider).
  view.resize(112, 212);
  view.initialize({0, 200}, QRectF(0, 0, 0, 1200), QImage(), false, QImage(), QString());
  EXPECT_EQ(view.rootLayer().find("previousImage")->cornerRadius(), 0);
  EXPECT_EQ(view.rootLayer().find("previousFrame")->cornerRadius(), 1);
}

TEST_F(PreviousWindowViewTest, TitleStripFollowsTheViewAndItsLife) {
  PreviousWindowView view;
  view.resize(100, 120);
  view.setFontSize(15, 24);
  EXPECT_TRUE(view.hasTitle());
  view.setFontSize(0, 0);
  EXPECT_FALSE(view.hasTitle());

  // The owner sets the title before it sizes the panel: the strip follows the bottom and the width.
  PreviousWindowView later;
  later.setFontSize(15, 24);
  later.resize(240, 180);
  later.initialize({}, QRectF(0, 0, 400, 300), QImage(), false, QImage(), QStringLiteral("t"));
  // 15 points: field 20 high, offset 0, margin 6 above the bottom; 3 from each side.
  EXPECT_EQ(later.rootLayer().find("previousTitle")->frame(), QRectF(3, 180 - 6 - 20, 234, 20));
}

TEST_F(PreviousWindowViewTest, IconCornersAndCeilFlag) {
  PreviousWindowView view;
  view.resize(101, 100);
  view.initialize({}, QRectF(), QImage(), false, QImage(), QString());
  view.setCornerType(2);
  EXPECT_EQ(view.iconRectForSize({32, 32}).x(), 34);
  view.setAppIconCeilFlag(true);
  EXPECT_EQ(view.iconRectForSize({32, 32}).x(), 35);
  view.resize(200, 100);
  view.initialize({}, QRectF(), QImage(), false, QImage(), QString());
  view.setCornerType(1);
  EXPECT_EQ(view.iconRectForSize({32, 32}), QRectF(165, 100 - 3 - 32, 32, 32));
  view.setCornerType(7);  // unknown: left
  EXPECT_EQ(view.iconRectForSize({32, 32}).x(), 3);
}

TEST_F(PreviousWindowViewTest, IconLayerLifeAndRenderedThumbnail) {
  PreviousWindowView view;
  QSizeF thumbnail;
  const QSizeF area = ui::previousWindowSizeForWindow({400, 1200}, {320, 200}, &thumbnail);
  const double m = PreviousWindowView::imageMargin();
  view.resize(static_cast<int>(area.width() + 2 * m), static_cast<int>(area.height() + 2 * m));
  const QImage icon = previousWindowFilled({32, 32}, Qt::blue);
  view.initialize(thumbnail, QRectF(0, 0, 400, 1200), previousWindowFilled({400, 1200}, Qt::red), false, icon,
                  QStringLiteral("t"));
  ASSERT_TRUE(view.hasIconLayer());
  // A 67 x 200 thumbnail centred in the 100 x 200 area: red at the centre, nothing at the area's edge.
  const QImage out = ui::renderLayerTree(view.rootLayer());
  EXPECT_EQ(out.pixelColor(56, 100), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(8, 100).alpha(), 0);
  EXPECT_EQ(out.pixelColor(3 + 16, 212 - 3 - 16), QColor(Qt::blue));  // icon over the lower left corner
  view.updateIcon(QImage());
  EXPECT_TRUE(view.hasIconLayer());  // emptied, kept
  view.initialize(thumbnail, QRectF(0, 0, 400, 1200), QImage(), false, QImage(), QString());
  EXPECT_FALSE(view.hasIconLayer());  // a showing without an icon removes it
}

// Cut to what it draws where nothing composites: a 100 x 120 view over a 24-point title, its
// image area (6, 6, 88, 84), and a 32-point icon at (3, 61) whose right half is see-through.
TEST_F(PreviousWindowViewTest, TheDrawnRegionIsThePictureItsFrameLineTheIconsOwnPixelsAndTheTitle) {
  PreviousWindowView view;
  view.setFontSize(15, 24);
  view.resize(100, 120);
  QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) icon.setPixelColor(x, y, Qt::blue);
  view.initialize({}, QRectF(0, 0, 400, 300), previousWindowFilled({400, 300}, Qt::red), false, icon, QString());
  const QRegion drawn = view.drawnRegion({});
  // clang-format off
  const struct { QPoint at; bool drawn; const char* what; } cases[] = {
      {{50, 40},  true,  "the picture"},
      {{5, 40},   true,  "its frame line"},
      {{1, 40},   false, "the margin beside it"},
      {{4, 75},   true,  "the icon's own pixels in the margin beside the picture"},
      {{4, 92},   true,  "and below it"},
      {{30, 92},  false, "the icon's see-through half there"},
      {{50, 110}, true,  "the title strip"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(drawn.contains(c.at), c.drawn) << c.what;
  EXPECT_TRUE(ui::opaquePixels(QImage(), QRect(0, 0, 10, 10)).isEmpty());
  // Drawn scaled: the opaque half of a 64-pixel icon covers the left half of a 32-point place.
  const QImage large = icon.scaled(64, 64);
  EXPECT_EQ(ui::opaquePixels(large, QRect(10, 10, 32, 32)).boundingRect(), QRect(10, 10, 16, 32));
}

// A refresh in place dissolves the new image in over 0.25 s; a showing replaces it at once.
TEST_F(PreviousWindowViewTest, RefreshedImageDissolvesAndAShowingDoesNot) {
  PreviousWindowView view;
  view.resize(112, 112);
  view.initialize({}, QRectF(0, 0, 100, 100), previousWindowFilled({100, 100}, Qt::red), false, QImage(), QString());
  view.updateImage(previousWindowFilled({100, 100}, Qt::blue), false, true);
  rt.advance(0.125);
  const QColor half = ui::renderLayerTree(view.rootLayer()).pixelColor(56, 56);
  EXPECT_GT(half.red(), 60);
  EXPECT_GT(half.blue(), 60);
  rt.advance(0.2);
  EXPECT_EQ(ui::renderLayerTree(view.rootLayer()).pixelColor(56, 56), QColor(Qt::blue));
  view.updateImage(previousWindowFilled({100, 100}, Qt::red), false, true);
  view.initialize({}, QRectF(0, 0, 100, 100), previousWindowFilled({100, 100}, Qt::green), false, QImage(), QString());
  EXPECT_EQ(ui::renderLayerTree(view.rootLayer()).pixelColor(56, 56), QColor(Qt::green));
}

}  // namespace
