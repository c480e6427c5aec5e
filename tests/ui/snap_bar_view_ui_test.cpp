// The snap bar view rendered offscreen: its items' template icons tinted dark on the bar and white
// on the highlight of the selected one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/snap_bar_view.h"

namespace {

QImage snapBarTemplateIcon() {
  QImage icon(24, 15, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::black);  // a solid template: all of it is shape
  return icon;
}

TEST(SnapBarView, TheSelectedItemStandsOnTheHighlight) {
  ui::SnapBarView view;
  view.resize(157, 49);
  view.setItems({{snapBarTemplateIcon(), QRectF(8, 6, 47, 37)},
                 {QImage(), QRectF(55, 6, 15, 37)},
                 {snapBarTemplateIcon(), QRectF(70, 6, 47, 37)}});
  view.setSelectedIndex(2);
  QImage image(157, 49, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_BAR_PNG")) image.save(qEnvironmentVariable("ZENTILE_SNAP_BAR_PNG"));
  EXPECT_EQ(image.pixelColor(31, 24), ui::SnapBarView::iconColor(false)) << "an item's icon, dark";
  EXPECT_EQ(image.pixelColor(93, 24), ui::SnapBarView::iconColor(true)) << "the selected icon, white";
  EXPECT_EQ(image.pixelColor(74, 10), ui::SnapBarView::highlightColor()) << "on the highlight";
  EXPECT_NE(image.pixelColor(12, 10), ui::SnapBarView::highlightColor()) << "no highlight under the others";
}

}  // namespace
