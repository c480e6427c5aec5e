// The thumbnail item painted in its usual looks, with the painter's kept pieces and left-out clips
// and without them: the same pixels, give or take one level of rounding. With a path in
// ZENTILE_ITEM_RENDER_DUMP each look is also written there as a PNG, so that two builds can be
// compared by eye or pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QDir>

#include "core/system/appearance.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_item_view.h"

namespace {

using ui::ThumbnailItemRecord;
using ui::ThumbnailItemView;

struct ItemPaintCase {
  const char* name;
  double scale;
  int mask;
  int look;  // ThumbnailItemView::setAppearanceType
  bool systemDark;
  bool selected;
  bool magnified;
  bool noImage;
  QSizeF imageSize;
};

// clang-format off
const ItemPaintCase kItemPaintCases[] = {
    {"plain",          1, 1 | 2 | 32, 3, false, false, false, false, {286, 200}},
    {"selected",       1, 1 | 2 | 32, 3, false, true,  false, false, {286, 200}},
    {"lightSelected",  1, 1 | 2 | 32, 2, false, true,  false, false, {286, 200}},
    {"defaultLook",    1, 63,         0, true,  false, false, false, {286, 200}},
    {"retina",         2, 1 | 2 | 32, 3, false, false, false, false, {286, 200}},
    {"retinaSelected", 2, 63,         3, true,  true,  false, false, {285.5, 199.25}},
    {"fractional",     1, 63,         2, false, false, false, false, {285.5, 199.25}},
    {"magnified",      1, 63,         3, true,  true,  true,  false, {286, 200}},
    {"retinaMagnified",2, 63,         2, false, true,  true,  false, {286, 200}},
    {"noImage",        1, 63,         3, true,  false, false, true,  {286, 200}},
    {"scale1.5",     1.5, 63,         3, false, true,  false, false, {286, 200}},
};
// clang-format on

class ThumbnailItemPaintTest : public VirtualRuntimeTest {
 protected:
  void TearDown() override {
    ui::setLayerPaintShortcutsEnabled(true);
    ThumbnailItemView::setShowMask(0);
    ThumbnailItemView::setAppearanceType(0);
    MyMethod::resetSystemAppearance();
    VirtualRuntimeTest::TearDown();
  }

  // The item of the paint benchmark (a 1000 x 700 capture in a 286 x 200 box) in the case's look.
  void setUpItem(const ItemPaintCase& c) {
    QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
    // A gradient shows any shift or resampling of the image; a solid fill would hide it.
    for (int y = 0; y < capture.height(); ++y)
      for (int x = 0; x < capture.width(); ++x)
        capture.setPixel(x, y, qRgb(x * 255 / 999, y * 255 / 699, (x + y) % 256));
    record_.rect = QRectF(0, 0, 1000, 700);
    record_.size = c.imageSize;
    record_.image = c.noImage ? capture.scaled(64, 48) : capture;
    record_.noImage = c.noImage;
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(250, 200, 40));
    record_.icon = icon;
    record_.title = QStringLiteral("A window");
    record_.minimized = true;
    record_.otherDisplay = c.mask == 63;
    record_.active = 1;
    record_.isResizable = true;
    ThumbnailItemView::setShowMask(c.mask);
    ThumbnailItemView::setAppearanceType(c.look);
    platform::Appearance appearance;
    appearance.dark = c.systemDark;
    MyMethod::updateSystemAppearance(appearance);
    view_ = std::make_unique<ThumbnailItemView>();
    view_->resize(326, 264);
    view_->initialize(QSizeF(286, 200), 20, c.scale, 50, 15, &record_);
    view_->setSelected(c.selected);
    if (c.magnified) view_->magnifyImage(true);
    rt.advance(1);  // animations end
  }

  ThumbnailItemRecord record_;
  std::unique_ptr<ThumbnailItemView> view_;
};

// The largest difference of one channel between two renders of one size.
int largestChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      most = std::max({most, std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                       std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
  }
  return most;
}

// Kept pieces and left-out clips change no pixel beyond rounding: on the first paint, after a
// change and its undoing, with a new window image and while the image fades.
TEST_F(ThumbnailItemPaintTest, KeptPiecesPaintWhatDirectPaintingDoes) {
  const QString dump = qEnvironmentVariable("ZENTILE_ITEM_RENDER_DUMP");
  if (!dump.isEmpty()) QDir().mkpath(dump);
  for (const ItemPaintCase& c : kItemPaintCases) {
    setUpItem(c);
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage direct = ui::renderLayerTree(view_->rootLayer(), c.scale);
    ui::setLayerPaintShortcutsEnabled(true);
    view_->rootLayer().rasterCache().valid = false;  // painted afresh with the shortcuts
    const QImage first = ui::renderLayerTree(view_->rootLayer(), c.scale);
    if (!dump.isEmpty()) first.save(dump + QStringLiteral("/%1.png").arg(QLatin1String(c.name)));
    EXPECT_LE(largestChannelDifference(first, direct), 1) << c.name;
    // The window image is kept clipped, unless it is a substitute on the window background; on
    // whole pixels only the rows of its rounded corners are kept.
    const ui::Layer* image = view_->rootLayer().find("image");
    EXPECT_EQ(image->maskedImageCache().image.isNull(), c.noImage) << c.name;
    if (!c.noImage) {
      EXPECT_EQ(image->maskedImageCache().band > 0, c.imageSize == QSizeF(286, 200)) << c.name;
    }
    view_->setSelected(!c.selected);
    (void)ui::renderLayerTree(view_->rootLayer(), c.scale);
    view_->setSelected(c.selected);
    if (c.magnified) view_->magnifyImage(true);
    rt.advance(1);
    EXPECT_LE(largestChannelDifference(ui::renderLayerTree(view_->rootLayer(), c.scale), direct), 1) << c.name;

    // A new window image is clipped afresh.
    record_.image = record_.image.mirrored(true, true);
    view_->updateImage(false);
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage directNew = ui::renderLayerTree(view_->rootLayer(), c.scale);
    ui::setLayerPaintShortcutsEnabled(true);
    view_->rootLayer().rasterCache().valid = false;
    EXPECT_LE(largestChannelDifference(ui::renderLayerTree(view_->rootLayer(), c.scale), directNew), 1) << c.name;
    EXPECT_GT(largestChannelDifference(directNew, direct), 100) << c.name;

    // Half way through a fade of the image (when not selected).
    record_.minimized = false;
    view_->updateParameters(true);
    rt.advance(0.1);
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage directFading = ui::renderLayerTree(view_->rootLayer(), c.scale);
    ui::setLayerPaintShortcutsEnabled(true);
    // Two roundings of the fractional opacity instead of one: at most two levels.
    EXPECT_LE(largestChannelDifference(ui::renderLayerTree(view_->rootLayer(), c.scale), directFading), 2) << c.name;
  }
}

}  // namespace
