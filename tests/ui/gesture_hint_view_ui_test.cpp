// The circular gesture tooltip and the key panel as widgets: the figure's geometry and its pixels for
// every direction code, redraw only on a change of code, any button closing the hint, and the key
// panel's window properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QTest>

#include "tests/support/sim_scenarios.h"
#include "ui/gesture_hint_view.h"
#include "ui/key_panel.h"

namespace {

using platform::Rect;

class WidgetsTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
};

TEST(CircularGestureGeometry, CircleArrowheadsAndOrientations) {
  EXPECT_EQ(ui::circularGesturePath(1, 42).boundingRect(), QRectF(10, 10, 22, 22));
  EXPECT_TRUE(ui::circularGesturePath(0, 42).isEmpty());
  EXPECT_TRUE(ui::circularGesturePath(10, 42).isEmpty());

  const auto cw = ui::circularGestureArrowhead(true, 11);
  EXPECT_NEAR(cw.stroke1.x(), -7.871, 1e-3);
  EXPECT_NEAR(cw.stroke1.y(), 13.476, 1e-3);
  EXPECT_NEAR(cw.stroke2.x(), -4.25, 1e-3);
  EXPECT_NEAR(cw.stroke2.y(), 3.773, 1e-3);
  const auto ccw = ui::circularGestureArrowhead(false, 11);
  EXPECT_NEAR(ccw.stroke1.x(), 7.871, 1e-3);
  EXPECT_NEAR(ccw.stroke2.y(), 3.773, 1e-3);

  // The arrowhead's tip sits on the ring at the table's angle (the tip is R + 1 from the centre).
  const struct {
    int code;
    double degrees;
  } places[] = {{2, 90}, {3, 270}, {4, 90}, {5, 270}, {6, 30}, {7, 210}, {8, 150}, {9, 330}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.code);
    const QPainterPath path = ui::circularGesturePath(p.code, 42);
    // The tip is where the second subpath starts.
    int moves = 0;
    QPointF tip;
    for (int i = 0; i < path.elementCount(); ++i) {
      if (path.elementAt(i).isMoveTo() && ++moves == 2) {
        tip = path.elementAt(i);
        break;
      }
    }
    const double angle = std::atan2(tip.y() - 21, tip.x() - 21) * 180 / std::numbers::pi;
    const double diff = std::remainder(angle - p.degrees, 360.0);
    EXPECT_LT(std::abs(diff), 3.0) << angle;
    EXPECT_NEAR(std::hypot(tip.x() - 21, tip.y() - 21), std::hypot(0.5, 12), 1e-9);
  }
}

// The view as it paints: alpha of the pixel at `degrees` (counted from +x towards the top) and
// `radius` points from the centre of a 42-point view.
QImage gestureHintRender(ui::CMGTooltipPanelView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}
int gestureHintAlphaAt(const QImage& image, double degrees, double radius) {
  const double a = degrees * std::numbers::pi / 180;
  return image
      .pixelColor(static_cast<int>(std::floor(21 + radius * std::cos(a))),
                  static_cast<int>(std::floor(21 - radius * std::sin(a))))
      .alpha();
}

TEST_F(WidgetsTest, TheViewPaintsTheRingAndTheCodesFigure) {
  ui::CMGTooltipPanelView view(QRect(0, 0, 42, 42));
  EXPECT_EQ(view.strokeColor().alpha(), 255);

  // Code 0 paints the ring alone: the faint 1-point circle at the edge and nothing inside it.
  QImage image = gestureHintRender(view);
  const int ring = image.pixelColor(0, 21).alpha();
  EXPECT_GT(ring, 20);
  EXPECT_LT(ring, 80);
  EXPECT_NEAR(image.pixelColor(41, 21).alpha(), ring, 3);
  EXPECT_NEAR(image.pixelColor(21, 0).alpha(), ring, 3);
  int inside = 0;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 42; ++x)
      if (std::hypot(x + 0.5 - 21, y + 0.5 - 21) < 18) inside = std::max(inside, image.pixelColor(x, y).alpha());
  EXPECT_EQ(inside, 0);

  // Code 1: a closed circle of radius 11, empty in the middle.
  view.setCircularDirection(1);
  image = gestureHintRender(view);
  for (double degrees : {0.0, 45.0, 90.0, 180.0, 270.0}) EXPECT_GT(gestureHintAlphaAt(image, degrees, 11), 100);
  EXPECT_EQ(gestureHintAlphaAt(image, 0, 0), 0);
  EXPECT_EQ(gestureHintAlphaAt(image, 0, 6), 0);

  // Codes 2 to 9: the arc leaves a gap (60 degrees wide for 2 to 5, 120 for 6 to 9) just past the
  // arrowhead; the side opposite the gap is drawn, and so is the arrowhead's tip.
  const struct {
    int code;
    double gap, head;
  } figures[] = {{2, 120, 90}, {3, 300, 270}, {4, 60, 90},  {5, 240, 270},
                 {6, 90, 30},  {7, 270, 210}, {8, 90, 150}, {9, 270, 330}};
  for (const auto& f : figures) {
    SCOPED_TRACE(f.code);
    view.setCircularDirection(f.code);
    image = gestureHintRender(view);
    EXPECT_EQ(gestureHintAlphaAt(image, f.gap, 11), 0);
    EXPECT_GT(gestureHintAlphaAt(image, f.gap + 180, 11), 100);
    EXPECT_GT(gestureHintAlphaAt(image, f.head, 12), 100);
    EXPECT_EQ(gestureHintAlphaAt(image, 0, 0), 0);
  }

  // An unknown code draws no figure again.
  view.setCircularDirection(10);
  image = gestureHintRender(view);
  EXPECT_EQ(gestureHintAlphaAt(image, 90, 11), 0);
  EXPECT_EQ(gestureHintAlphaAt(image, 270, 11), 0);
}

TEST_F(WidgetsTest, MarkViewRedrawsOnlyWhenTheMarkChanges) {
  ui::CMGTooltipPanelView view(QRect(0, 0, 42, 42));
  EXPECT_EQ(view.circularDirection(), 0);
  for (std::int32_t code : {2, 2, 6, 6, 1, 0}) view.setCircularDirection(code);
  EXPECT_EQ(view.circularDirection(), 0);
  EXPECT_EQ(view.redrawRequests(), 4);
}

TEST_F(WidgetsTest, AnyButtonInTheHintClosesItsPanel) {
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    auto panel = ui::makeCMGTooltipPanel(Rect(100, 100, 42, 42));
    int closed = 0;
    panel->setWillCloseHandler([&] { ++closed; });
    panel->orderFrontRegardless();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), Rect(100, 100, 42, 42));
    QTest::mouseClick(ui::cmgTooltipPanelView(*panel), b);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(WidgetsTest, KeyPanelIsInvisibleOnAllSpacesAndCanAlwaysBecomeKey) {
  ui::MyPanel4 plain(Rect(10, 20, 30, 40));
  EXPECT_TRUE(plain.canBecomeKeyWindow());
  EXPECT_TRUE(plain.allowedInDashboardSpace(0));
  EXPECT_EQ(plain.screenFrame(), Rect(10, 20, 30, 40));
  plain.setDidBecomeKeyFlag(true);
  EXPECT_TRUE(plain.didBecomeKeyFlag());

  auto key = ui::makeOrvanKeyPanel(Rect(0, 0, 1, 1));
  EXPECT_TRUE(key->canBecomeKey());
  EXPECT_TRUE(key->ignoresMouseEvents());
  EXPECT_EQ(key->level(), 24);
  key->setFrameOrigin({300, 200});
  EXPECT_EQ(key->frame(), Rect(300, 200, 1, 1));
  key->makeKeyAndOrderFront();
  EXPECT_TRUE(key->isVisible());
  key->close();
  EXPECT_FALSE(key->isVisible());
}

}  // namespace
