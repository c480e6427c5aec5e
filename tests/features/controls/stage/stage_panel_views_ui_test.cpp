// The stage switch's two views drawn offscreen: the marker's pill inside its 2 pt inset and nothing
// for a view too small for one; a badge's number, and its accent frame along the edge only while
// highlighted (3 pt with increased contrast), a fade ended at once by the current value; the
// opening state's move point marking the pointer as moved. With ZENTILE_TEST_SCREENSHOTS set the
// drawings are saved there as PNG files to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "features/controls/stage/stage_panel_views.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/control_state_transformers.h"

namespace {

using controls::SMNumberPanelView;
using controls::SMPanelView;

QImage stageRender(QWidget& view, const char* name) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  if (const QByteArray dir = qgetenv("ZENTILE_TEST_SCREENSHOTS"); !dir.isEmpty()) {
    QDir().mkpath(QString::fromUtf8(dir));
    image.scaled(image.size() * 8, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save(QString::fromUtf8(dir) + "/" + name + ".png");
  }
  return image;
}

int stageInkedPixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++n;
  return n;
}

class StagePanelViewsUiTest : public VirtualRuntimeTest {};

TEST_F(StagePanelViewsUiTest, MarkerPillLiesInsideItsInset) {
  SMPanelView marker;
  marker.resize(8, 28);
  const QImage image = stageRender(marker, "stage_marker");
  EXPECT_EQ(SMPanelView::pillRect(QRectF(0, 0, 8, 28)), QRectF(2, 2, 4, 24));
  EXPECT_EQ(QColor(image.pixel(4, 14)).rgb(), ui::labelColor().rgb()) << "the pill's middle";
  EXPECT_EQ(stageInkedPixels(image, QRect(0, 0, 8, 1)), 0) << "the inset stays clear";
  EXPECT_EQ(stageInkedPixels(image, QRect(0, 0, 1, 28)), 0);

  SMPanelView tiny;
  tiny.resize(4, 28);
  EXPECT_EQ(stageInkedPixels(stageRender(tiny, "stage_marker_tiny"), QRect(0, 0, 4, 28)), 0);

  // The move point marks the pointer as moved; clearing the mark keeps the point.
  marker.setMovePoint(platform::Point{21, 110});
  EXPECT_TRUE(marker.movedFlag);
  marker.movedFlag = false;
  EXPECT_EQ(marker.movePoint(), (platform::Point{21, 110}));
}

TEST_F(StagePanelViewsUiTest, BadgeShowsItsNumberAndItsFrameOnlyWhileHighlighted) {
  SMNumberPanelView badge(QRect(0, 0, 28, 28), 2);
  EXPECT_EQ(badge.text(), "2");
  EXPECT_EQ(SMNumberPanelView(QRect(0, 0, 28, 28), 10).text(), "10");
  const QImage plain = stageRender(badge, "stage_badge");
  EXPECT_GT(stageInkedPixels(plain, QRect(8, 6, 12, 16)), 10) << "the digit";
  EXPECT_EQ(stageInkedPixels(plain, QRect(0, 14, 1, 1)), 0) << "no frame";

  badge.setHighlighted(true, false);
  const QImage lit = stageRender(badge, "stage_badge_highlighted");
  const QColor accent = badge.palette().color(QPalette::Highlight);
  EXPECT_EQ(QColor(lit.pixel(0, 14)).rgb(), accent.rgb()) << "the frame along the left edge";
  EXPECT_EQ(QColor(lit.pixel(1, 14)).rgb(), accent.rgb());
  EXPECT_EQ(qAlpha(lit.pixel(3, 14)), 0) << "2 pt wide";
  badge.setHighContrast(true);
  EXPECT_EQ(QColor(stageRender(badge, "stage_badge_contrast").pixel(2, 14)).rgb(), accent.rgb()) << "3 pt wide";

  // A fade out, then the current value without animation: the fade ends at its end state.
  badge.setHighlighted(false, true);
  EXPECT_TRUE(badge.fading());
  EXPECT_EQ(badge.highlightOpacity(), 1);
  rt.advance(0.1);
  rt.drain();
  EXPECT_GT(badge.highlightOpacity(), 0);
  EXPECT_LT(badge.highlightOpacity(), 1);
  badge.setHighlighted(false, false);
  EXPECT_FALSE(badge.fading());
  EXPECT_EQ(badge.highlightOpacity(), 0);
  // The plain setter stores the value only.
  badge.setHighlighted(true);
  EXPECT_TRUE(badge.highlighted());
  EXPECT_EQ(badge.highlightOpacity(), 0);
}

}  // namespace
