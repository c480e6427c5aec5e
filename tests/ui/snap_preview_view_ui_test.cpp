// The snap preview view rendered offscreen: the tint of each type over a white desktop, the fit
// strokes at full and quarter strength on their own edges, and the outline band a panel without
// translucency is shaped to.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/snap_preview_view.h"

namespace {

QImage snapPreviewOverWhite(ui::SnapPreviewView& view) {
  view.resize(200, 120);
  QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_PREVIEW_PNG"))
    image.save(qEnvironmentVariable("ZENTILE_SNAP_PREVIEW_PNG") + QString::number(view.type()) + ".png");
  return image;
}

TEST(SnapPreviewView, EachTypeTintsTheDesktopBeneath) {
  struct Case {
    int type;
    bool bluest, greenest;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ui::SnapPreviewView view;
    view.setType(c.type, false);
    const QColor centre = snapPreviewOverWhite(view).pixelColor(100, 60);
    EXPECT_LT(centre.red() + centre.green() + centre.blue(), 3 * 255) << "tinted, not blank";
    EXPECT_GT(centre.red() + centre.green() + centre.blue(), 3 * 160) << "and still see-through";
    EXPECT_EQ(centre.blue() > centre.red() + 20 && centre.blue() > centre.green(), c.bluest);
    EXPECT_EQ(centre.green() > centre.red() + 20 && centre.green() > centre.blue(), c.greenest);
  }
}

TEST(SnapPreviewView, FitStrokesMarkTheirEdgesAtFullOrQuarterStrength) {
  ui::SnapPreviewView view;
  view.setType(1, false);
  view.setFitMask(ui::SnapPreviewView::kFitRight | 0x10, false);  // right fully, top at a quarter
  const QImage image = snapPreviewOverWhite(view);
  const QColor right = image.pixelColor(198, 60), left = image.pixelColor(2, 60), top = image.pixelColor(100, 2);
  EXPECT_LT(right.red(), 40) << "the right edge's stroke in full";
  EXPECT_GT(left.red(), 150) << "no stroke on the left";
  EXPECT_LT(top.red(), left.red()) << "a faint one on top";
  EXPECT_GT(top.red(), right.red());
}

TEST(SnapPreviewView, WithoutTranslucencyOnlyTheOutlineBandIsKept) {
  const QRegion band = ui::SnapPreviewView::outlineRegion(QSize(200, 120));
  EXPECT_TRUE(band.contains(QPoint(1, 60)));
  EXPECT_TRUE(band.contains(QPoint(100, 118)));
  EXPECT_FALSE(band.contains(QPoint(100, 60)));
  EXPECT_EQ(ui::SnapPreviewView::outlineRegion(QSize(8, 8)), QRegion(0, 0, 8, 8)) << "too small for a hole";

  ui::SnapPreviewView view;
  view.setType(1, false);
  view.setOutlineOnly(true);
  const QColor edge = snapPreviewOverWhite(view).pixelColor(2, 60);
  EXPECT_EQ(edge, ui::SnapPreviewView::edgeColor(1, false)) << "the band is drawn opaque";
}

}  // namespace
