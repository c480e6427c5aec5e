// The snap bar view rendered offscreen: its items' template icons tinted on the bar and white on
// the highlight of the selected one, the separators and the mouse bar in the light and dark looks,
// and only the corners away from the screen's edge rounded.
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

QImage snapBarRendered(ui::SnapBarView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The colour of `over` drawn on white.
QColor snapBarOnWhite(const QColor& over) {
  const double a = over.alphaF();
  auto mix = [a](int c) { return static_cast<int>(std::lround(c * a + 255 * (1 - a))); };
  return QColor(mix(over.red()), mix(over.green()), mix(over.blue()));
}

TEST(SnapBarView, TheSelectedItemStandsOnTheHighlightInEachLook) {
  ui::SnapBarView view;
  view.resize(157, 49);
  view.setItems({{snapBarTemplateIcon(), QRectF(8, 6, 47, 37)}, {snapBarTemplateIcon(), QRectF(70, 6, 47, 37)}},
                {QRectF(62, 7, 1, 35)});
  view.setRoundedCorners(ui::SnapBarView::kCornerBottomLeft | ui::SnapBarView::kCornerBottomRight);
  view.setSelectedIndex(1);
  view.setMouseBar(QRectF(23, 3, 15, 2));
  struct Case {
    const char* name;
    bool dark, highContrast;
  } cases[] = {{"light", false, false}, {"dark", true, false}, {"dark, high contrast", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.setAppearance(c.dark, c.highContrast);
    const QImage image = snapBarRendered(view);
    if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_BAR_PNG") && c.dark) {
      image.save(qEnvironmentVariable("ZENTILE_SNAP_BAR_PNG"));
    }
    EXPECT_EQ(image.pixelColor(31, 24), ui::SnapBarView::iconColor(false, c.dark)) << "an item's icon";
    EXPECT_EQ(image.pixelColor(93, 24), ui::SnapBarView::iconColor(true, c.dark)) << "the selected icon, white";
    EXPECT_EQ(image.pixelColor(74, 10), ui::SnapBarView::highlightColor()) << "on the highlight";
    EXPECT_NE(image.pixelColor(12, 10), ui::SnapBarView::highlightColor()) << "no highlight under the others";
    EXPECT_NE(image.pixelColor(62, 20), image.pixelColor(64, 20)) << "the separator line";
    EXPECT_NE(image.pixelColor(30, 3), ui::SnapBarView::backgroundColor(c.dark)) << "the mouse bar";
    EXPECT_EQ(image.pixelColor(1, 1), ui::SnapBarView::backgroundColor(c.dark)) << "a square corner at the edge";
    EXPECT_EQ(image.pixelColor(1, 47), QColor(Qt::white)) << "a rounded corner away from it";
  }
  EXPECT_EQ(snapBarOnWhite(ui::SnapBarView::separatorColor(false, false)), QColor(217, 217, 217));
}

}  // namespace
