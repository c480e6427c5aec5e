// A window's thumbnail and preview from the simulated window server: nominal and full resolution,
// associated windows that are captured or left out, windows off every display, the Stage Manager
// strip, and the merge of a capture into its item.
#include <gtest/gtest.h>

#include <limits>

#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "platform/platform.h"
#include "tests/support/sim_scenarios.h"

namespace {

using desktop_windows::WindowCapture;
using platform::Rect;
using platform::Size;
using platform::WindowNumber;

constexpr double kUnlimited = std::numeric_limits<double>::max();

// A 1440 x 900 display at scale 2 with one 1000 x 700 window at (100, 100).
class ThumbnailCaptureSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    auto built = scene();
    built.primary(1440, 900, 2).app("Alpha", {{"Alpha 1", Rect(100, 100, 1000, 700)}});
    window = desk().windowsOf(built.pids().front()).front();
  }
  platform::WindowServer& server() { return platform::windowServer(); }
  const std::vector<Rect> screens{Rect(0, 0, 1440, 900)};
  WindowNumber window = 0;
};

QSize pixels(const QImage& image) { return image.size(); }

TEST_F(ThumbnailCaptureSimTest, LargeWindowGetsANominalThumbnailAndAFullPreview) {
  const WindowCapture large = desktop_windows::desktopWindowsWindowImage(server(), window, false, {624, 390}, screens);
  EXPECT_EQ(large.rect, Rect(100, 100, 1000, 700));
  EXPECT_EQ(large.imageSize, (Size{1000, 700}));
  EXPECT_EQ(pixels(large.thumbnail), QSize(1000, 700));
  EXPECT_EQ(pixels(large.preview), QSize(2000, 1400));

  // A window below the limit: one full capture serves both.
  const WindowCapture small =
      desktop_windows::desktopWindowsWindowImage(server(), window, false, {kUnlimited, kUnlimited}, screens);
  EXPECT_EQ(pixels(small.thumbnail), QSize(2000, 1400));
  EXPECT_EQ(small.preview, small.thumbnail);

  // The preview alone is always at full resolution.
  const WindowCapture preview = desktop_windows::desktopWindowsWindowPreviewImage(server(), window, false, screens);
  EXPECT_TRUE(preview.thumbnail.isNull());
  EXPECT_EQ(pixels(preview.preview), QSize(2000, 1400));

  // At one pixel a point the full picture is the nominal one: one read serves both.
  desk().editWindow(window, [](platform::sim::Window& w) { w.imagePixelSize = QSize(1000, 700); });
  const WindowCapture once = desktop_windows::desktopWindowsWindowImage(server(), window, false, {624, 390}, screens);
  EXPECT_EQ(pixels(once.thumbnail), QSize(1000, 700));
  EXPECT_EQ(once.thumbnail.cacheKey(), once.preview.cacheKey());
}

TEST_F(ThumbnailCaptureSimTest, NoImageWithoutBoundsOrPermission) {
  desk().editWindow(window, [](platform::sim::Window& w) { w.serverBounds = Rect(); });
  WindowCapture got = desktop_windows::desktopWindowsWindowImage(server(), window, false, {624, 390}, screens);
  EXPECT_EQ(got.rect, Rect());
  EXPECT_TRUE(got.thumbnail.isNull());
  EXPECT_TRUE(got.preview.isNull());
  EXPECT_TRUE(
      desktop_windows::desktopWindowsWindowImage(server(), 4242, false, {624, 390}, screens).thumbnail.isNull());

  desk().editWindow(window, [](platform::sim::Window& w) { w.serverBounds.reset(); });
  desk().setScreenRecordingAllowed(false);
  got = desktop_windows::desktopWindowsWindowImage(server(), window, false, {624, 390}, screens);
  EXPECT_EQ(got.rect, Rect(100, 100, 1000, 700));  // the rectangle all the same
  EXPECT_TRUE(got.thumbnail.isNull());
}

TEST_F(ThumbnailCaptureSimTest, AssociatedWindowsWidenTheCaptureUnlessHiddenOrChild) {
  // Off every display, so the composite shows which windows were captured: its size is their union.
  desk().setWindowFrame(window, Rect(2000, 100, 400, 300));
  const WindowNumber sheet = desk().addSheet(window, {300, 200});
  desk().setWindowFrame(sheet, Rect(2050, 350, 300, 200));
  const WindowNumber hidden = desk().addSheet(window, {100, 100});
  desk().setWindowFrame(hidden, Rect(1900, 100, 100, 100));
  desk().editWindow(hidden, [](platform::sim::Window& w) { w.alpha = 0; });

  WindowCapture got =
      desktop_windows::desktopWindowsWindowImage(server(), window, false, {kUnlimited, kUnlimited}, screens);
  EXPECT_EQ(got.rect, Rect(2000, 100, 400, 450));
  EXPECT_EQ(pixels(got.thumbnail), QSize(400, 450));

  // A child window is captured alone.
  got = desktop_windows::desktopWindowsWindowImage(server(), window, true, {kUnlimited, kUnlimited}, screens);
  EXPECT_EQ(got.rect, Rect(2000, 100, 400, 300));
  EXPECT_EQ(pixels(got.thumbnail), QSize(400, 300));

  // A window that is itself invisible, with only invisible associated windows: nothing to capture.
  desk().editWindow(window, [](platform::sim::Window& w) { w.alpha = 0; });
  desk().editWindow(sheet, [](platform::sim::Window& w) { w.alpha = 0; });
  got = desktop_windows::desktopWindowsWindowImage(server(), window, false, {kUnlimited, kUnlimited}, screens);
  EXPECT_TRUE(got.thumbnail.isNull());
  EXPECT_TRUE(got.preview.isNull());
}

TEST_F(ThumbnailCaptureSimTest, StageManagerStripWindowsAreFlaggedAndSizedInPixels) {
  struct StripCase {
    const char* name;
    Size drawn;
    bool flag;
  };
  const StripCase cases[] = {{"drawn at half size", {500, 350}, true}, {"drawn at 95%", {950, 665}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desk().editWindow(window, [&](platform::sim::Window& w) {
      w.screenRect = Rect(10, 200, c.drawn.width, c.drawn.height);
      w.imagePixelSize = QSize(static_cast<int>(c.drawn.width), static_cast<int>(c.drawn.height));
    });
    const WindowCapture got = desktop_windows::desktopWindowsWindowImageInStageManager(
        server(), window, false, {kUnlimited, kUnlimited}, screens);
    EXPECT_EQ(got.thumbnailFlag, c.flag);
    EXPECT_EQ(got.rect, Rect(100, 100, 1000, 700));
    EXPECT_EQ(got.imageSize, c.drawn);  // pixels when flagged, the on-screen size otherwise
  }
}

TEST_F(ThumbnailCaptureSimTest, MergeIntoTheItem) {
  desktop_windows::DesktopWindowItem item;
  item.rect = Rect(0, 0, 10, 10);
  item.hotKeyImageSize = {208, 130};
  const WindowCapture got = desktop_windows::desktopWindowsWindowImage(server(), window, false, {624, 390}, screens);
  desktop_windows::applyCapture(item, got, true);
  EXPECT_EQ(item.size, (Size{186, 130}));
  EXPECT_EQ(item.image.size(), QSize(186, 130));
  EXPECT_EQ(pixels(item.preview), QSize(2000, 1400));
  EXPECT_EQ(item.noImage, false);
  EXPECT_EQ(item.rect, Rect(100, 100, 1000, 700));
  // Captured later: the image as it came.
  desktop_windows::applyCapture(item, got, false);
  EXPECT_EQ(item.image.size(), QSize(1000, 700));
  // Nothing captured: no image, and the stored rectangle stays.
  desktop_windows::applyCapture(item, WindowCapture{}, true);
  EXPECT_EQ(item.noImage, true);
  EXPECT_TRUE(item.image.isNull());
  EXPECT_EQ(item.rect, Rect(100, 100, 1000, 700));
}

TEST(DesktopWindowsDisplaySnapshotTest, WindowCutFromThePicturesOfTheDisplaysItSpans) {
  // A 2x display at the origin (red) and a 1x display to its right (blue).
  QImage left(2880, 1800, QImage::Format_ARGB32_Premultiplied), right(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  left.fill(Qt::red);
  right.fill(Qt::blue);
  const std::vector<desktop_windows::DisplaySnapshot> displays{{Rect(0, 0, 1440, 900), left},
                                                               {Rect(1440, 0, 1920, 1080), right}};
  // 100 points on each display, at the first display's density.
  const QImage both = desktop_windows::cutFromDisplaySnapshots(displays, Rect(1340, 100, 200, 100));
  ASSERT_EQ(both.size(), QSize(400, 200));
  EXPECT_EQ(both.pixelColor(100, 100), QColor(Qt::red));
  EXPECT_EQ(both.pixelColor(300, 100), QColor(Qt::blue));
  // Below the left display's bottom: nothing shows there.
  const QImage below = desktop_windows::cutFromDisplaySnapshots(displays, Rect(1340, 950, 200, 100));
  ASSERT_EQ(below.size(), QSize(200, 100));
  EXPECT_EQ(below.pixelColor(50, 20).alpha(), 0);
  EXPECT_EQ(below.pixelColor(150, 20), QColor(Qt::blue));
  // Wholly on one display: a view into that display's picture, which no pixel is copied from.
  const QImage inside = desktop_windows::cutFromDisplaySnapshots(displays, Rect(1500, 200, 300, 100));
  ASSERT_EQ(inside.size(), QSize(300, 100));
  EXPECT_EQ(inside.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(inside.pixelColor(299, 99), QColor(Qt::blue));
  EXPECT_EQ(inside.constBits(), right.constBits() + 200 * right.bytesPerLine() + 60 * 4);
  // The view outlives the opening's pictures.
  QImage kept;
  {
    QImage alone(100, 100, QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::green);
    kept = desktop_windows::cutFromDisplaySnapshots({{Rect(0, 0, 100, 100), alone}}, Rect(10, 10, 20, 20));
  }
  ASSERT_EQ(kept.size(), QSize(20, 20));
  EXPECT_EQ(kept.pixelColor(19, 19), QColor(Qt::green));
  EXPECT_TRUE(desktop_windows::cutFromDisplaySnapshots(displays, Rect(5000, 0, 100, 100)).isNull());
  EXPECT_TRUE(desktop_windows::cutFromDisplaySnapshots(displays, Rect()).isNull());
}

TEST(DesktopWindowsThumbnailScaleTest, EverySourcePixelCountsAndColoursStayAtAnyReduction) {
  struct ScaleCase {
    QSize source, target;
    QImage::Format format;
  };
  const ScaleCase cases[] = {
      {{800, 400}, {100, 50}, QImage::Format_ARGB32_Premultiplied},  // three halvings
      {{640, 400}, {150, 94}, QImage::Format_RGB32},                 // one halving, then smoothed
      {{1200, 600}, {100, 50}, QImage::Format_ARGB32},               // straight alpha: not averaged by halves
  };
  for (const ScaleCase& c : cases) {
    // One-pixel black and white stripes in the top half (a sampled reduction keeps only one of
    // them), red and blue halves below.
    QImage source(c.source, c.format);
    for (int y = 0; y < c.source.height(); ++y)
      for (int x = 0; x < c.source.width(); ++x)
        source.setPixel(x, y,
                        y < c.source.height() / 2  ? (x % 2 ? 0xffffffffu : 0xff000000u)
                        : x < c.source.width() / 2 ? 0xffff0000u
                                                   : 0xff0000ffu);
    const QImage t = desktop_windows::scaledThumbnail(
        source, Size{static_cast<double>(c.target.width()), static_cast<double>(c.target.height())});
    ASSERT_EQ(t.size(), c.target) << c.source.width();
    if (c.format != QImage::Format_ARGB32) {
      for (int x = 2; x < c.target.width() - 2; ++x) {
        const QColor grey = t.pixelColor(x, c.target.height() / 4);
        EXPECT_NEAR(grey.red(), 128, 16) << c.source.width() << " at " << x;
        EXPECT_NEAR(grey.blue(), 128, 16) << c.source.width() << " at " << x;
      }
    }
    EXPECT_EQ(t.pixelColor(2, c.target.height() - 3), QColor(Qt::red)) << c.source.width();
    EXPECT_EQ(t.pixelColor(c.target.width() - 3, c.target.height() - 3), QColor(Qt::blue)) << c.source.width();
  }
}

TEST(DesktopWindowsThumbnailSizeTest, ShrinksToFitNeverGrows) {
  struct SizeCase {
    Size captured, grid, expected;
  };
  const SizeCase cases[] = {
      {{1000, 700}, {208, 130}, {186, 130}}, {{2000, 300}, {208, 130}, {208, 32}}, {{100, 50}, {208, 130}, {100, 50}},
      {{0, 0}, {208, 130}, {1, 1}},          {{1000, 700}, {0, 0}, {1000, 700}},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop_windows::thumbnailSizeFor(c.captured, c.grid), c.expected);
}

}  // namespace
