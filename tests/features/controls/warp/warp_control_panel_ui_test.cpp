// The warp control's panel painted offscreen over black: the wedge of the direction pointed to
// lights on its own side of the hub, the line and the ringed marker reach the target up and to the
// right, and the rest of the hub keeps its colour; the badge's outline shows with increased contrast.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "features/controls/warp/warp_control_panel.h"
#include "features/controls/warp/warp_display_panels.h"
#include "tests/support/sim_scenarios.h"

namespace {

class WarpControlPanelTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
};

QImage warpPanelOverBlack(controls::WarpControlPanel& panel) {
  QImage image(panel.width(), panel.height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter p(&image);
  // A cut widget renders from the corner of what its cut keeps.
  panel.render(&p, panel.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
  p.end();
  if (!qEnvironmentVariableIsEmpty("ZENTILE_WARP_PANEL_PNG"))
    image.save(qEnvironmentVariable("ZENTILE_WARP_PANEL_PNG"));
  return image;
}

bool warpNear(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

TEST_F(WarpControlPanelTest, ThePointedWedgeLineAndMarkerArePaintedTowardsTheTarget) {
  controls::WarpControlPanel panel;
  panel.showOn(platform::Rect{0, 0, 400, 300});
  controls::WarpControlPanel::Look look;
  look.centerRadius = 20;
  look.warpDistance = 0.35;
  look.warpType = 5;
  look.direction = 3;  // up and to the right
  panel.setLook(look);
  const QImage image = warpPanelOverBlack(panel);
  panel.close();
  const QColor accent = panel.palette().color(QPalette::Highlight);
  const QColor hub = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
  // The centre is (200, 150); 15 points out at 45 degrees above and below the right.
  EXPECT_TRUE(warpNear(image.pixelColor(211, 139), accent)) << image.pixelColor(211, 139).name().toStdString();
  EXPECT_TRUE(warpNear(image.pixelColor(211, 161), hub)) << image.pixelColor(211, 161).name().toStdString();
  EXPECT_TRUE(warpNear(image.pixelColor(189, 139), hub));
  // The target 140 right and 105 up: the marker's dot at its centre, the line half-way there.
  EXPECT_TRUE(warpNear(image.pixelColor(340, 45), accent)) << image.pixelColor(340, 45).name().toStdString();
  EXPECT_TRUE(warpNear(image.pixelColor(270, 97), accent) || warpNear(image.pixelColor(270, 98), accent));
  // The dot of the target opposite stays unlit.
  EXPECT_TRUE(warpNear(image.pixelColor(60, 255), hub)) << image.pixelColor(60, 255).name().toStdString();
}

TEST_F(WarpControlPanelTest, TheBadgeIsOutlinedOnlyWithIncreasedContrast) {
  const auto edgeOf = [](bool contrast) {
    controls::WarpBadgePanel badge(platform::Rect{0, 0, 60, 20}, 3, 1, 2, false, contrast);
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    badge.render(&p, badge.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image.pixelColor(30, 0).lightness();
  };
  EXPECT_LT(edgeOf(true), edgeOf(false) - 40);
}

}  // namespace
