// The view over a window that follows a dragged side: where its edge strokes and the application icon
// go for each edge code and panel size (tables in the view's y-up points), and the strokes it draws
// offscreen over a white desktop.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/snap_tracking_view.h"

namespace {

using Strokes = ui::SnapTrackingView::Strokes;

TEST(SnapTrackingView, StrokesFollowTheEdgeCodeTheirLengthAndTheOtherSideFlag) {
  struct Case {
    int edge;
    QSizeF size;
    bool otherSide;
    QRectF main;
    bool second;
    double mainBorder, secondBorder;
  } cases[] = {
      // 100 high with inset 12: the whole inset height (76 >= max(8, 66.7)).
      {1, {200, 100}, false, QRectF(12, 12, 4, 76), false, 2, 2},
      // 30 high: centred, two thirds (20, the parity of 30); 31 high: 20 made 19 (odd).
      {2, {200, 30}, false, QRectF(184, 5, 4, 20), false, 2, 2},
      {2, {200, 31}, false, QRectF(184, 6, 4, 19), false, 2, 2},
      {3, {200, 100}, true, QRectF(12, 84, 176, 4), false, 1, 2},  // the other side: thin
      {4, {200, 100}, false, QRectF(12, 12, 176, 4), false, 2, 2},
      {5, {200, 100}, true, QRectF(12, 12, 4, 76), true, 2, 1},  // left kept at 2, right thin
      {6, {200, 100}, false, QRectF(184, 12, 4, 76), true, 2, 2},
      {0, {200, 100}, false, QRectF(), false, 2, 2},
      {9, {200, 100}, false, QRectF(), false, 2, 2},
  };
  for (const Case& c : cases) {
    const Strokes s = ui::SnapTrackingView::strokeLayout(c.edge, c.size, 12, c.otherSide);
    EXPECT_EQ(s.main, c.main) << "edge " << c.edge << " height " << c.size.height();
    EXPECT_EQ(s.second.has_value(), c.second) << "edge " << c.edge;
    EXPECT_EQ(s.mainBorder, c.mainBorder) << "edge " << c.edge;
    if (c.second) {
      EXPECT_EQ(s.secondBorder, c.secondBorder) << "edge " << c.edge;
    }
  }
  // The second stroke of code 5 stands at the right edge.
  EXPECT_EQ(*ui::SnapTrackingView::strokeLayout(5, {200, 100}, 12, false).second, QRectF(184, 12, 4, 76));
}

TEST(SnapTrackingView, TheIconIsCentredPlacedBesideTheStrokeOrHidden) {
  struct Case {
    int edge;
    QSizeF size;
    std::optional<QRectF> icon;
  } cases[] = {
      {3, {200, 60}, QRectF(92, 22, 16, 16)},  // 60 >= 2 x 22 + 16: centred
      {3, {200, 50}, QRectF(92, 12, 16, 16)},  // 20 left under the top stroke
      {3, {200, 45}, std::nullopt},            // 15 left: hidden
      {4, {200, 50}, QRectF(92, 22, 16, 16)},  // above the bottom stroke
      {1, {50, 100}, QRectF(22, 42, 16, 16)},  // beside the left stroke
      {2, {50, 100}, QRectF(12, 42, 16, 16)},  // beside the right stroke
      {0, {200, 100}, QRectF()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::SnapTrackingView::iconLayout(c.edge, c.size, 12, 16, 1), c.icon)
        << "edge " << c.edge << " " << c.size.width() << " x " << c.size.height();
  }
}

QImage trackingViewOverWhite(ui::SnapTrackingView& view) {
  view.resize(200, 120);
  view.updateStroke();
  view.updateIconFrame();
  QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_TRACKING_PNG"))
    image.save(qEnvironmentVariable("ZENTILE_SNAP_TRACKING_PNG") + QString::number(view.trackingEdge()) + ".png");
  return image;
}

TEST(SnapTrackingView, DrawsTheStrokeOfItsEdgeAndDropsTheSecondOneWithATwoEdgeCode) {
  ui::SnapTrackingView view;
  QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
  icon.fill(QColor(200, 30, 30));
  view.setIconImage(icon);
  view.setTrackingEdge(6);  // right and left
  QImage image = trackingViewOverWhite(view);
  EXPECT_LT(image.pixelColor(200 - 12 - 2, 60).red(), 120) << "the right stroke";
  EXPECT_LT(image.pixelColor(12 + 2, 60).red(), 120) << "the left stroke";
  view.setTrackingEdge(2);
  image = trackingViewOverWhite(view);
  EXPECT_LT(image.pixelColor(200 - 12 - 2, 60).red(), 120) << "the right stroke";
  EXPECT_GT(image.pixelColor(12 + 2, 60).red(), 180) << "no stroke on the left any more";
  const QColor middle = image.pixelColor(100, 60);
  EXPECT_GT(middle.red(), middle.green() + 60) << "the icon in the middle";
  EXPECT_GT(image.pixelColor(60, 30).red(), 180) << "a light tint elsewhere";
}

}  // namespace
