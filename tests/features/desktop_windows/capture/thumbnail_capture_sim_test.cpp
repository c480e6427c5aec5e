// A window's thumbnail and preview from the simulated window server: nominal and full resolution,
// associated windows that are captured or left out, windows off every display, the Stage Manager
// strip, and the merge of a capture into its item.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "features/desktop_windows/capture/area_scale.h"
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
  // The kept thumbnail alone (a window unchanged since the last opening): the preview read stays.
  WindowCapture kept;
  kept.rect = got.rect;
  kept.thumbnail = item.image;
  desktop_windows::applyCapture(item, kept, false);
  EXPECT_EQ(pixels(item.preview), QSize(2000, 1400));
  EXPECT_EQ(item.noImage, false);
  // Nothing captured: no image, and the stored rectangle stays.
  desktop_windows::applyCapture(item, WindowCapture{}, true);
  EXPECT_EQ(item.noImage, true);
  EXPECT_TRUE(item.image.isNull());
  EXPECT_TRUE(item.preview.isNull());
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
      {{800, 400}, {100, 50}, QImage::Format_ARGB32_Premultiplied},  // eight to one
      {{640, 400}, {150, 94}, QImage::Format_RGB32},                 // a little over four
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

// What a window shows: lines of small text on white, a title bar's gradient, a translucent
// antialiased shape over them.
QImage windowLikePicture(QSize size, QImage::Format format) {
  QImage out(size, format);
  out.fill(Qt::white);
  QPainter p(&out);
  QLinearGradient bar(0, 0, size.width(), 0);
  bar.setColorAt(0, QColor(40, 60, 120));
  bar.setColorAt(1, QColor(200, 210, 240));
  p.fillRect(0, 0, size.width(), 22, bar);
  p.setPen(Qt::black);
  p.setFont(QFont("monospace", 9));
  for (int y = 36; y < size.height(); y += 13)
    p.drawText(3, y, "drwxr-xr-x 2 user user 4096 Dec 30 22:48 zentile-grid.cpp  -rw-r--r-- 1 user user 812 notes.md");
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 140, 60, 170));
  p.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.2, size.width() * 0.5, size.height() * 0.6));
  if (format == QImage::Format_ARGB32_Premultiplied) {
    // Translucent and clear corners, as a shaped window's picture has.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, size.height() - 9, 40, 9, QColor(200, 0, 0, 90));
    p.fillRect(size.width() - 30, size.height() - 9, 30, 9, Qt::transparent);
  }
  return out;
}

TEST(DesktopWindowsThumbnailScaleTest, TheAreaMeanLooksAsQtsSmoothScaleAtEveryReduction) {
  struct ScaleCase {
    QSize source, target;
    QImage::Format format;
  };
  const ScaleCase cases[] = {
      {{160, 100}, {150, 94}, QImage::Format_ARGB32_Premultiplied},    // 1.07
      {{320, 200}, {208, 130}, QImage::Format_RGB32},                  // 1.54
      {{320, 200}, {150, 94}, QImage::Format_ARGB32_Premultiplied},    // 2.13, the bench's windows
      {{640, 400}, {150, 94}, QImage::Format_RGB32},                   // 4.27
      {{801, 333}, {250, 104}, QImage::Format_ARGB32_Premultiplied},   // 3.2, odd sizes
      {{1920, 1050}, {208, 114}, QImage::Format_RGB32},                // 9.2, a maximised window
      {{1920, 1050}, {150, 82}, QImage::Format_ARGB32_Premultiplied},  // 12.8
      {{300, 190}, {299, 190}, QImage::Format_RGB32},                  // one way only
      {{901, 37}, {3, 1}, QImage::Format_ARGB32_Premultiplied},        // a sliver
  };
  for (const ScaleCase& c : cases) {
    // A view into a wider picture, as a window cut from its display is.
    const QImage display = windowLikePicture(c.source + QSize(13, 5), c.format);
    const QImage source(display.constBits() + 3 * display.bytesPerLine() + 7 * 4, c.source.width(), c.source.height(),
                        display.bytesPerLine(), c.format);
    const QImage ours = desktop_windows::areaScaled(source, c.target);
    const QImage qts = source.scaled(c.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(ours.size(), c.target) << c.source.width() << "x" << c.source.height();
    ASSERT_EQ(ours.format(), c.format);
    int largest = 0;
    double sum = 0;
    bool premultiplied = true;
    for (int y = 0; y < c.target.height(); ++y) {
      const uchar* a = ours.constScanLine(y);
      const uchar* b = qts.constScanLine(y);
      for (int x = 0; x < c.target.width() * 4; ++x) {
        const int d = std::abs(int(a[x]) - int(b[x]));
        largest = std::max(largest, d);
        sum += d;
      }
      for (int x = 0; x < c.target.width(); ++x) {
        const QRgb pixel = reinterpret_cast<const QRgb*>(a)[x];
        const int alpha = c.format == QImage::Format_RGB32 ? 255 : qAlpha(pixel);
        premultiplied = premultiplied && qRed(pixel) <= alpha && qGreen(pixel) <= alpha && qBlue(pixel) <= alpha &&
                        (c.format != QImage::Format_RGB32 || qAlpha(pixel) == 255);
      }
    }
    const std::string what = std::to_string(c.source.width()) + "x" + std::to_string(c.source.height()) + " to " +
                             std::to_string(c.target.width()) + "x" + std::to_string(c.target.height());
    EXPECT_LE(largest, 3) << what;
    EXPECT_LE(sum / (c.target.width() * c.target.height() * 4), 0.5) << what;
    EXPECT_TRUE(premultiplied) << what << ": no channel above its alpha, opaque stays opaque";
    EXPECT_EQ(desktop_windows::scaledThumbnail(source, Size{double(c.target.width()), double(c.target.height())}), ours)
        << what;
  }
  // Growing, an empty target and formats whose channels are not averaged as they are: not ours.
  const QImage picture = windowLikePicture({64, 48}, QImage::Format_RGB32);
  EXPECT_TRUE(desktop_windows::areaScaled(picture, {65, 48}).isNull());
  EXPECT_TRUE(desktop_windows::areaScaled(picture, {0, 10}).isNull());
  EXPECT_TRUE(desktop_windows::areaScaled(picture.convertToFormat(QImage::Format_ARGB32), {32, 24}).isNull());
  EXPECT_TRUE(desktop_windows::areaScaled(picture.convertToFormat(QImage::Format_RGB888), {32, 24}).isNull());
  EXPECT_EQ(desktop_windows::areaScaled(picture, {64, 48}), picture) << "the same size, the same pixels";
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

// A striped picture, no two neighbouring pixels alike, in `format`.
QImage fingerprintPicture(QSize size, QImage::Format format = QImage::Format_RGB32) {
  QImage out(size, format);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) out.setPixel(x, y, 0xff000000u | static_cast<unsigned>(x * 2749 + y * 7919));
  return out;
}

TEST(DesktopWindowsPixelFingerprintTest, AgreesOnlyWhenEveryPixelDoes) {
  const QImage picture = fingerprintPicture({331, 97});
  const std::uint64_t whole = desktop_windows::pixelFingerprint(picture);
  // The same pixels inside a wider picture (other line lengths) fingerprint alike.
  QImage wider(400, 120, QImage::Format_RGB32);
  wider.fill(Qt::green);
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(wider.scanLine(y + 5) + 4 * 9, picture.constScanLine(y), static_cast<std::size_t>(picture.width()) * 4);
  const QImage view(wider.constBits() + 5 * wider.bytesPerLine() + 4 * 9, picture.width(), picture.height(),
                    wider.bytesPerLine(), QImage::Format_RGB32);
  EXPECT_EQ(desktop_windows::pixelFingerprint(view), whole);
  EXPECT_EQ(desktop_windows::pixelFingerprint(picture.copy()), whole);

  // One pixel changed anywhere (the first, a lane's middle, a line's short tail, the last), one
  // bit of one channel.
  const QPoint changed[] = {{0, 0}, {13, 40}, {330, 50}, {329, 96}, {330, 96}};
  for (const QPoint at : changed) {
    QImage other = picture.copy();
    other.setPixel(at, other.pixel(at) ^ 0x00000100u);
    EXPECT_NE(desktop_windows::pixelFingerprint(other), whole) << at.x() << "," << at.y();
  }
  // Two pixels swapped, the same pixels in another shape, another format.
  QImage swapped = picture.copy();
  const QRgb first = swapped.pixel(3, 3);
  swapped.setPixel(3, 3, swapped.pixel(4, 3));
  swapped.setPixel(4, 3, first);
  EXPECT_NE(desktop_windows::pixelFingerprint(swapped), whole);
  const QImage reshaped(picture.constBits(), 97, 331, 97 * 4, QImage::Format_RGB32);
  EXPECT_NE(desktop_windows::pixelFingerprint(reshaped), whole);
  EXPECT_NE(desktop_windows::pixelFingerprint(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)), whole);
  EXPECT_EQ(desktop_windows::pixelFingerprint(QImage()), 0u);
}

TEST(DesktopWindowsKeptThumbnailsTest, TheLastThumbnailComesBackOnlyForTheSamePixelsAndSize) {
  desktop_windows::KeptThumbnails kept;
  const QImage picture = fingerprintPicture({320, 200});
  const Size size{150, 94};
  const QImage first = kept.thumbnailFor(7, picture, size);
  ASSERT_EQ(first.size(), QSize(150, 94));
  EXPECT_EQ(first, desktop_windows::scaledThumbnail(picture, size)) << "the scaled thumbnail itself";
  // The same pixels, read anew: the kept image, not a new one.
  EXPECT_EQ(kept.thumbnailFor(7, picture.copy(), size).cacheKey(), first.cacheKey());

  struct Change {
    const char* what;
    std::int32_t window;
    QImage picture;
    Size size;
  };
  QImage changed = picture.copy();
  changed.setPixel(100, 100, 0xffffffffu);
  const Change changes[] = {
      {"one pixel changed", 7, changed, size},
      {"another thumbnail size", 7, picture, Size{100, 63}},
      {"the picture a pixel wider", 7, fingerprintPicture({321, 200}), size},
      {"another window", 8, picture, size},
  };
  for (const Change& c : changes) {
    desktop_windows::KeptThumbnails fresh;
    ASSERT_EQ(fresh.thumbnailFor(7, picture, size), first);
    const QImage again = fresh.thumbnailFor(c.window, c.picture, c.size);
    EXPECT_EQ(again, desktop_windows::scaledThumbnail(c.picture, c.size)) << c.what;
    EXPECT_NE(again.cacheKey(), first.cacheKey()) << c.what;
  }

  // A picture at the thumbnail's size comes back as itself the first time; what is kept holds its
  // own pixels, not the larger picture it is a view into.
  const QImage display = fingerprintPicture({400, 300});
  const QImage view(display.constBits() + 10 * display.bytesPerLine() + 40, 150, 94, display.bytesPerLine(),
                    display.format());
  const QImage small = kept.thumbnailFor(9, view, size);
  EXPECT_EQ(small.constBits(), view.constBits());
  const QImage keptSmall = kept.thumbnailFor(9, view, size);
  EXPECT_EQ(keptSmall, view);
  EXPECT_NE(keptSmall.constBits(), view.constBits());

  // Windows of an opening without them go; a cleared store keeps nothing.
  kept.keepOnly({9});
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.bytes(), static_cast<std::size_t>(keptSmall.sizeInBytes()));
  EXPECT_NE(kept.thumbnailFor(7, picture, size).cacheKey(), first.cacheKey());
  kept.trimTo(0);
  EXPECT_EQ(kept.size(), 0u);
  EXPECT_EQ(kept.bytes(), 0u);
}

TEST(DesktopWindowsKeptThumbnailsTest, TheFirstWindowsAreKeptUpToTheBudgetAndTheRestScaledEachTime) {
  desktop_windows::KeptThumbnails kept;
  const QImage picture = fingerprintPicture({640, 400});
  const Size size{320, 200};  // 250 KiB a thumbnail
  const std::size_t each = static_cast<std::size_t>(320) * 200 * 4;
  const auto fits = static_cast<std::int32_t>(desktop_windows::KeptThumbnails::kImageBudgetBytes / each);
  std::vector<QImage> first;
  for (std::int32_t w = 0; w <= fits; ++w) first.push_back(kept.thumbnailFor(w, picture, size));
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(fits));
  EXPECT_LE(kept.bytes(), desktop_windows::KeptThumbnails::kBudgetBytes);
  EXPECT_EQ(kept.thumbnailFor(0, picture, size).cacheKey(), first.front().cacheKey()) << "the first, kept";
  const QImage last = kept.thumbnailFor(fits, picture, size);
  EXPECT_NE(last.cacheKey(), first.back().cacheKey()) << "past the budget, scaled again";
  EXPECT_EQ(last, first.back());
  // A kept window drawn anew at another size makes room for its new thumbnail.
  kept.thumbnailFor(1, picture, Size{160, 100});
  EXPECT_EQ(kept.bytes(), static_cast<std::size_t>(fits - 1) * each + std::size_t(160) * 100 * 4);
}

// Trimmed for a long rest, the thumbnails the latest opening asked for first stay within the
// resting budget, whatever order earlier openings asked in.
TEST(DesktopWindowsKeptThumbnailsTest, TrimmedTheFirstAskedAtTheLatestOpeningStayWithinTheBudget) {
  desktop_windows::KeptThumbnails kept;
  const QImage picture = fingerprintPicture({640, 400});
  const Size size{320, 200};
  const std::size_t each = static_cast<std::size_t>(320) * 200 * 4;
  std::vector<QImage> made;
  for (std::int32_t w = 0; w < 6; ++w) made.push_back(kept.thumbnailFor(w, picture, size));
  // The next opening asks in the other order.
  for (std::int32_t w = 5; w >= 0; --w) kept.thumbnailFor(w, picture, size);
  kept.trimTo(2 * each + each / 2);
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.bytes(), 2 * each);
  EXPECT_EQ(kept.thumbnailFor(5, picture, size).cacheKey(), made[5].cacheKey()) << "asked first, kept";
  EXPECT_EQ(kept.thumbnailFor(4, picture, size).cacheKey(), made[4].cacheKey());
  EXPECT_NE(kept.thumbnailFor(0, picture, size).cacheKey(), made[0].cacheKey()) << "asked last, scaled again";
  kept.trimTo(0);
  EXPECT_EQ(kept.size(), 0u);
  EXPECT_EQ(kept.bytes(), 0u);
}

// Trimmed for a long rest, a thumbnail whose pixels repeat rests in a fraction of its size and
// comes back pixel for pixel, in its format; one that does not repeat rests as it is or goes.
TEST(DesktopWindowsKeptThumbnailsTest, RestingThumbnailsPackTheirRepeatsAndComeBackPixelForPixel) {
  const auto drawn = [](QSize size, QImage::Format format, const std::function<void(QPainter&)>& draw) {
    QImage out(size, format);
    out.fill(Qt::transparent);
    QPainter p(&out);
    draw(p);
    return out;
  };
  const QImage::Format rgb = QImage::Format_RGB32, argb = QImage::Format_ARGB32_Premultiplied;
  QImage lastPixel = drawn({64, 40}, rgb, [](QPainter& p) { p.fillRect(0, 0, 64, 40, QColor(200, 10, 10)); });
  lastPixel.setPixel(63, 39, 0xff000001u);
  QImage lineEnds = drawn({64, 40}, rgb, [](QPainter& p) { p.fillRect(0, 0, 64, 40, Qt::white); });
  for (int y = 0; y < 40; y += 3) lineEnds.setPixel(63, y, 0xff123456u);
  struct Case {
    const char* what;
    QImage picture;
    Size size;
    bool packs;
  };
  const Case cases[] = {
      {"one colour", drawn({300, 180}, rgb, [](QPainter& p) { p.fillRect(0, 0, 300, 180, QColor(40, 90, 200)); }),
       Size{150, 90}, true},
      {"a title bar, a frame and a text block",
       drawn({300, 180}, rgb,
             [](QPainter& p) {
               p.fillRect(0, 0, 300, 180, Qt::white);
               p.fillRect(0, 0, 300, 22, QColor(60, 60, 70));
               p.setPen(QColor(10, 10, 10));
               p.drawRect(0, 0, 299, 179);
               for (int y = 40; y < 160; y += 12) p.fillRect(12, y, 150 + (y % 5) * 20, 7, QColor(30, 30, 30));
             }),
       Size{131, 79}, true},
      {"see-through corners",
       drawn({200, 120}, argb,
             [](QPainter& p) {
               p.setRenderHint(QPainter::Antialiasing);
               p.setBrush(QColor(20, 160, 60, 200));
               p.setPen(Qt::NoPen);
               p.drawRoundedRect(0, 0, 200, 120, 30, 30);
             }),
       Size{100, 60}, true},
      {"a column a pixel wide", drawn({1, 90}, rgb, [](QPainter& p) { p.fillRect(0, 0, 1, 90, Qt::darkCyan); }),
       Size{1, 45}, true},
      {"runs across the lines' ends", lineEnds, Size{64, 40}, true},
      {"the last pixel apart", lastPixel, Size{64, 40}, true},
      {"stripes too narrow to repeat",
       drawn({240, 80}, rgb,
             [](QPainter& p) {
               for (int x = 0; x < 240; x += 2) p.fillRect(x, 0, 1, 80, QColor(x, 255 - x, 7));
             }),
       Size{120, 40}, false},
      {"no pixel like the next", fingerprintPicture({320, 200}), Size{150, 94}, false},
  };
  for (const Case& c : cases) {
    desktop_windows::KeptThumbnails kept;
    const QImage first = kept.thumbnailFor(3, c.picture, c.size);
    ASSERT_FALSE(first.isNull()) << c.what;
    const std::size_t raw = kept.bytes();
    // Room for less than the thumbnail as it is.
    kept.trimTo(raw - 1);
    EXPECT_EQ(kept.size(), c.packs ? 1u : 0u) << c.what;
    if (c.packs) {
      EXPECT_LT(kept.bytes(), raw / 2) << c.what;
    }
    const QImage again = kept.thumbnailFor(3, c.picture.copy(), c.size);
    EXPECT_EQ(again.format(), first.format()) << c.what;
    EXPECT_EQ(again, first) << c.what;
    EXPECT_EQ(kept.bytes(), raw) << c.what << ": unpacked, or scaled anew, it is kept as it is";
    EXPECT_EQ(kept.thumbnailFor(3, c.picture, c.size).cacheKey(), again.cacheKey()) << c.what;
    // With room for it as it is, one that does not pack stays the very image.
    if (!c.packs) {
      kept.trimTo(raw);
      EXPECT_EQ(kept.thumbnailFor(3, c.picture, c.size).cacheKey(), again.cacheKey()) << c.what;
    }
    // Another picture finds the packed one's window but scales anew.
    kept.trimTo(raw - 1);
    QImage changed = c.picture.copy();
    changed.setPixel(0, 0, changed.pixel(0, 0) ^ 0x00010000u);
    EXPECT_EQ(kept.thumbnailFor(3, changed, c.size), desktop_windows::scaledThumbnail(changed, c.size)) << c.what;
  }

  // Past the budget, one that packs is kept packed and comes back as it was, still packed while
  // there is no room for it as it is; one that does not pack is scaled each time, as before.
  desktop_windows::KeptThumbnails full;
  const QImage noise = fingerprintPicture({640, 400});
  const auto fits =
      static_cast<std::int32_t>(desktop_windows::KeptThumbnails::kImageBudgetBytes / (std::size_t(320) * 200 * 4));
  for (std::int32_t w = 0; w < fits; ++w) full.thumbnailFor(w, noise, Size{320, 200});
  const std::size_t before = full.bytes();
  const QImage flat = drawn({600, 400}, rgb, [](QPainter& p) { p.fillRect(0, 0, 600, 400, QColor(90, 20, 150)); });
  const Size flatSize{300, 200};  // more than the room left
  ASSERT_GT(before + std::size_t(300) * 200 * 4, desktop_windows::KeptThumbnails::kImageBudgetBytes);
  const QImage flatThumbnail = full.thumbnailFor(100, flat, flatSize);
  EXPECT_EQ(full.size(), static_cast<std::size_t>(fits) + 1);
  const std::size_t packed = full.bytes() - before;
  EXPECT_GT(packed, 0u);
  EXPECT_LT(packed, std::size_t(300) * 200 * 4 / 100);
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(full.thumbnailFor(100, flat.copy(), flatSize), flatThumbnail) << again;
    EXPECT_EQ(full.bytes(), before + packed) << again;
  }
  full.thumbnailFor(101, noise, Size{320, 200});
  EXPECT_EQ(full.size(), static_cast<std::size_t>(fits) + 1) << "no room, and no repeats to pack";

  // Images that would fill the whole budget to its last byte still leave those past them that pack
  // room: all kept, none scaled again at the next opening.
  desktop_windows::KeptThumbnails brim;
  const Size tile{128, 256};  // a 64th of the budget each
  ASSERT_EQ(desktop_windows::KeptThumbnails::kBudgetBytes % (std::size_t(128) * 256 * 4), 0u);
  for (std::int32_t w = 0; w < 64; ++w) brim.thumbnailFor(w, noise, tile);
  std::vector<QImage> flats;
  for (std::int32_t w = 64; w < 74; ++w) flats.push_back(brim.thumbnailFor(w, flat, flatSize));
  EXPECT_LE(brim.bytes(), desktop_windows::KeptThumbnails::kBudgetBytes);
  for (std::int32_t w = 64; w < 74; ++w)
    EXPECT_EQ(brim.unreadThumbnail(w, flatSize), flats[std::size_t(w - 64)]) << "kept packed: " << w;
}

TEST(DesktopWindowsPictureTilesTest, AWindowsFingerprintChangesWithEveryPixelOfTheTilesItTouches) {
  const QImage display = fingerprintPicture({1000, 600});
  const QRect window(130, 70, 300, 200);  // tiles of 64: columns 2 to 6, rows 1 to 4
  const std::uint64_t before = desktop_windows::PictureTiles(display).fingerprint(window);
  ASSERT_NE(before, 0u);
  struct Change {
    const char* what;
    QPoint pixel;
    bool changes;
  };
  const Change changes[] = {
      {"inside, first pixel", {130, 70}, true},           {"inside, last pixel", {429, 269}, true},
      {"outside, in a tile it touches", {128, 64}, true}, {"outside, in the last tile it touches", {447, 319}, true},
      {"a tile it does not touch", {448, 100}, false},    {"far away", {999, 599}, false},
  };
  for (const Change& c : changes) {
    QImage other = display.copy();
    other.setPixel(c.pixel, other.pixel(c.pixel) ^ 0x00010000u);
    desktop_windows::PictureTiles tiles(other);
    EXPECT_EQ(tiles.fingerprint(window) != before, c.changes) << c.what;
    // Asked again (the tiles worked out once), the same answer.
    EXPECT_EQ(tiles.fingerprint(window) != before, c.changes) << c.what;
  }
  // Tiles worked out a few at a time, some already known in the middle of a band, and those at the
  // picture's short right and bottom edges: the same as all at once.
  const QRect corner(900, 550, 100, 50);
  desktop_windows::PictureTiles parts(display);
  ASSERT_NE(parts.fingerprint(QRect(300, 150, 10, 10)), 0u);
  const std::uint64_t cornerInParts = parts.fingerprint(corner);
  EXPECT_EQ(parts.fingerprint(window), before);
  EXPECT_EQ(desktop_windows::PictureTiles(display).fingerprint(corner), cornerInParts);
  QImage lastPixel = display.copy();
  lastPixel.setPixel(999, 599, lastPixel.pixel(999, 599) ^ 0x00010000u);
  EXPECT_NE(desktop_windows::PictureTiles(lastPixel).fingerprint(corner), cornerInParts) << "the picture's last pixel";
  desktop_windows::PictureTiles tiles(display);
  EXPECT_EQ(tiles.fingerprint(window), before);
  EXPECT_NE(tiles.fingerprint(window.translated(1, 0)), before) << "another place";
  EXPECT_NE(tiles.fingerprint(window.adjusted(0, 0, -1, 0)), before) << "another size";
  EXPECT_EQ(tiles.fingerprint(QRect(900, 500, 200, 200)), 0u) << "not inside the picture";
  EXPECT_EQ(desktop_windows::PictureTiles(QImage()).fingerprint(window), 0u);
}
