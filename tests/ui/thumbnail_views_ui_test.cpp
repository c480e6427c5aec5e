// The thumbnail grid and item views rendered offscreen: the image on its baseline, dimming and the
// selection look in pixels, badges by record, magnification, the image scaled once per size (not per
// paint), the grid's line layout with hit tests, and an optional screenshot of a small grid.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_grid_view.h"
#include "ui/thumbnail_item_view.h"

namespace {

using ui::ThumbnailItemRecord;
using ui::ThumbnailItemView;

QImage solidCapture(QColor colour, QSize size = QSize(1000, 700)) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

class ThumbnailViewsTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    ThumbnailItemView::setShowMask(0);
    ThumbnailItemView::setAppearanceType(3);
    ThumbnailItemView::setHighContrastFlag(false);
  }
  void TearDown() override {
    ThumbnailItemView::setShowMask(0);
    ThumbnailItemView::setAppearanceType(0);
    MyMethod::resetSystemAppearance();
    VirtualRuntimeTest::TearDown();
  }
};

TEST_F(ThumbnailViewsTest, ItemDrawsTheImageOnItsBaselineAndDimsAndSelects) {
  ThumbnailItemRecord record;
  record.rect = QRectF(0, 0, 1000, 700);
  record.size = QSizeF(100, 70);
  record.image = solidCapture(Qt::red);
  record.minimized = true;
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowMinimizedHidden | ThumbnailItemView::ShowTitle);
  ThumbnailItemView view;
  view.resize(140, 140 + 24);  // box 120 x 100 (aspect 1.2), blank 10, title row 24
  view.initialize(QSizeF(120, 100), 10, 1.0, 16, 15, &record);

  QImage out = ui::renderLayerTree(view.rootLayer());
  // The image: centred across, bottom on the baseline (blank - 1 above the area's inner bottom).
  const int imageBottom = 1 + 118 - 9;  // inner area top 1, inner height 118
  const QColor mid = out.pixelColor(70, imageBottom - 35);
  EXPECT_GT(mid.red(), 180);
  EXPECT_LT(mid.green(), 60);
  EXPECT_NEAR(view.imageOpacity(), 0.85, 1e-9);             // minimised: dimmed
  EXPECT_EQ(out.pixelColor(70, imageBottom + 3).red(), 0);  // below the baseline: no image
  // One minimised badge (type 1) in the upper right corner, 15-point titles: regular size 20 x 20.
  const ui::Layer* badge = view.rootLayer().find("statusBadge1");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->frame(), QRectF(140 - 4 - 20, 4, 20, 20));
  EXPECT_EQ(view.rootLayer().find("statusBadge3"), nullptr);

  // Selected: full opacity and the dark look's light background in the blank.
  view.setSelected(true);
  out = ui::renderLayerTree(view.rootLayer());
  EXPECT_GT(out.pixelColor(5, 5).alpha(), 40);
  EXPECT_EQ(view.rootLayer().find("image")->opacity(), 1.0);
  view.setSelected(false);
  EXPECT_EQ(view.rootLayer().find("image")->opacity(), 0.85);
  out = ui::renderLayerTree(view.rootLayer());
  EXPECT_EQ(out.pixelColor(5, 5).alpha(), 0);
}

TEST_F(ThumbnailViewsTest, BadgesSitSideBySideAndMagnifyGrowsByTheBlankFraction) {
  ThumbnailItemRecord record;
  record.size = QSizeF(100, 50);
  record.image = solidCapture(Qt::blue);
  record.minimized = record.hidden = record.otherDisplay = true;
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowMinimizedHidden | ThumbnailItemView::ShowOtherDisplay);
  ThumbnailItemView view;
  view.resize(220, 133);
  view.initialize(QSizeF(200, 113), 10, 1.0, 16, 13, &record);
  // Small size at font 13: other display 21 wide at the corner, then padding 1, then the double circle.
  const ui::Layer* other = view.rootLayer().find("statusBadge3");
  const ui::Layer* both = view.rootLayer().find("statusBadge2");
  ASSERT_TRUE(other && both);
  EXPECT_EQ(other->frame(), QRectF(220 - 4 - 21, 4, 21, 18));
  EXPECT_EQ(both->frame(), QRectF(220 - 4 - 21 - 1 - 26, 4, 26, 18));
  EXPECT_EQ(view.rootLayer().find("statusBadge1"), nullptr);  // one badge of type 2, not two

  EXPECT_NEAR(view.imageMagnifyScale(), 10.0 / 113, 1e-9);
  const QRectF before = view.rootLayer().find("imageFrame")->frame();
  view.magnifyImage(true);
  const QRectF after = view.rootLayer().find("imageFrame")->frame();
  EXPECT_EQ(after.width(), before.width() + 2 * 9);    // nearest(100 x 0.0885)
  EXPECT_EQ(after.height(), before.height() + 2 * 4);  // nearest(50 x 0.0885)
}

// A window that loses its capture shows a substitute on the window background; animated, the
// background fades in over 0.25 s; not animated (or back to a capture) it changes at once.
TEST_F(ThumbnailViewsTest, WindowBackgroundFadesInBehindASubstituteImage) {
  MyMethod::updateSystemAppearance(platform::Appearance{});
  const QColor background = MyMethod::windowBackgroundColorRef();
  ASSERT_TRUE(background.isValid());
  ThumbnailItemRecord record;
  record.rect = QRectF(0, 0, 1000, 700);
  record.size = QSizeF(100, 70);
  record.image = solidCapture(Qt::red);
  ThumbnailItemView view;
  view.resize(140, 120);
  view.initialize(QSizeF(120, 100), 10, 1.0, 16, 15, &record);
  ui::Layer* image = view.rootLayer().find("image");
  const QPointF imageOrigin = image->frame().topLeft() + view.rootLayer().find("imageFrame")->frame().topLeft() +
                              view.rootLayer().find("item")->frame().topLeft();
  // A square substitute fitted into the 100 x 70 frame leaves 15 points of background at each side.
  const QPoint beside = (imageOrigin + QPointF(5, 35)).toPoint();

  record.noImage = true;
  record.image = solidCapture(Qt::green, QSize(64, 64));
  view.updateImage(true);
  EXPECT_EQ(image->backgroundColor(), background);
  rt.advance(0.125);  // half way in time and, eased in and out, half way in colour
  EXPECT_NEAR(image->presentationBackgroundColor().alphaF(), 0.5, 0.02);
  rt.advance(0.2);
  EXPECT_TRUE(image->animationKeys().empty());
  EXPECT_EQ(ui::renderLayerTree(view.rootLayer()).pixelColor(beside), background);

  record.noImage = false;
  record.image = solidCapture(Qt::red);
  view.updateImage(true);
  view.updateImage(false);  // ends the fade at once
  EXPECT_EQ(image->presentationBackgroundColor().alpha(), 0);
  EXPECT_EQ(ui::renderLayerTree(view.rootLayer()).pixelColor(beside), QColor(Qt::red));
}

TEST_F(ThumbnailViewsTest, ImageIsScaledOncePerSizeNotPerPaint) {
  ThumbnailItemRecord record;
  record.size = QSizeF(160, 112);
  record.image = solidCapture(Qt::green);
  ThumbnailItemView view;
  view.resize(200, 140);
  view.initialize(QSizeF(180, 120), 10, 1.0, 16, 13, &record);
  for (int i = 0; i < 3; ++i) (void)ui::renderLayerTree(view.rootLayer());
  EXPECT_EQ(view.imageScaleCount(), 1);
  EXPECT_EQ(view.rootLayer().find("image")->image().size(), QSize(160, 112));
  view.magnifyImage(true);  // a new size: one more scaling
  (void)ui::renderLayerTree(view.rootLayer());
  EXPECT_EQ(view.imageScaleCount(), 2);
}

TEST_F(ThumbnailViewsTest, GridLaysItemsInALineAndHitTestsThem) {
  std::vector<ThumbnailItemRecord> records(4);
  std::vector<const ThumbnailItemRecord*> pointers;
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int i = 0; i < 4; ++i) {
    records[i].rect = QRectF(0, 0, 1600, 1000);
    records[i].size = QSizeF(176, 110);
    records[i].image = solidCapture(colours[i], QSize(1600, 1000));
    records[i].title = QStringLiteral("Window %1").arg(i + 1);
    records[i].minimized = i == 2;
    pointers.push_back(&records[i]);
  }
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowTitle | ThumbnailItemView::ShowMinimizedHidden);
  ui::ThumbnailGridView grid;
  grid.metrics().aspectRatio = 1.6;
  grid.setSpacing(8);
  grid.updateImageParameters(-3, 0, {1920, 1080}, {1920, 1080}, 0.2);
  grid.setRecords(pointers);
  const QSizeF item = grid.metrics().itemSize;
  EXPECT_EQ(item, QSizeF(181 + 20, 113 + 20 + 20));  // titles at font 13: 18 + 2
  EXPECT_EQ(grid.size(), QSize(static_cast<int>(4 * (item.width() + 8) - 8), static_cast<int>(item.height())));
  EXPECT_EQ(grid.item(2)->geometry().topLeft(), QPoint(static_cast<int>(2 * (item.width() + 8)), 0));
  EXPECT_EQ(grid.indexAt(QPointF(item.width() + 4, 10)), std::nullopt);  // the gap
  EXPECT_EQ(grid.indexAt(QPointF(item.width() + 9, 10)), 1);
  grid.setSelectedIndex(1);
  EXPECT_TRUE(grid.item(1)->selected());
  EXPECT_FALSE(grid.item(0)->selected());

  // Painted as widgets (each item at its place in the grid's pixels), every item shows its image.
  const QImage painted = grid.grab().toImage();
  for (int i = 0; i < 4; ++i) {
    const QPoint centre = grid.item(i)->geometry().topLeft() + QPoint(static_cast<int>(item.width() / 2), 60);
    const QColor shown = painted.pixelColor(centre);
    EXPECT_NEAR(shown.red(), colours[i].red(), 40) << i;
    EXPECT_NEAR(shown.green(), colours[i].green(), 40) << i;
    EXPECT_NEAR(shown.blue(), colours[i].blue(), 40) << i;
  }

  // With a path in ZENTILE_THUMBNAIL_SCREENSHOT the grid is shown on the display and grabbed from the
  // screen (run under Xvfb with QT_QPA_PLATFORM=xcb to see the real window).
  const QString path = qEnvironmentVariable("ZENTILE_THUMBNAIL_SCREENSHOT");
  if (!path.isEmpty()) {
    grid.setStyleSheet(QStringLiteral("background: #282828"));
    grid.setAttribute(Qt::WA_StyledBackground, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(grid.winId());
    if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) shot = grid.grab();
    shot.save(path);
  }

  // A batch change keeps the other items' views: a new one in the middle, then the first one goes;
  // each time the others start where they were and end at their places.
  std::vector<const ThumbnailItemView*> before;
  for (int i = 0; i < grid.count(); ++i) before.push_back(grid.item(i));
  const auto place = [&grid](int i) { return ui::thumbnailLineItemFrame(grid.line(), i).toAlignedRect(); };
  ThumbnailItemRecord added = records[0];
  added.title = QStringLiteral("Window new");
  std::vector<QRect> from = grid.insertItems({2}, {&added});
  ASSERT_EQ(grid.count(), 5);
  EXPECT_EQ(grid.item(2)->record(), &added);
  EXPECT_EQ(grid.item(3), before[2]);
  EXPECT_EQ(grid.item(3)->geometry(), from[3]);
  EXPECT_EQ(from[3].x(), static_cast<int>(2 * (item.width() + 8)));
  EXPECT_EQ(grid.width(), static_cast<int>(5 * (item.width() + 8) - 8));
  grid.moveItems(from, 0.5);
  EXPECT_GT(grid.item(3)->x(), from[3].x());
  EXPECT_LT(grid.item(3)->x(), place(3).x());
  grid.moveItems(from, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.item(i)->geometry(), place(i)) << i;
  from = grid.deleteItems({0});
  ASSERT_EQ(grid.count(), 4);
  EXPECT_EQ(grid.item(0), before[1]);
  EXPECT_EQ(grid.item(0)->record(), &records[1]);
  EXPECT_EQ(from[0].x(), static_cast<int>(item.width() + 8));
  grid.moveItems(from, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid.item(i)->geometry(), place(i)) << i;
  EXPECT_EQ(grid.width(), static_cast<int>(4 * (item.width() + 8) - 8));
}

}  // namespace
