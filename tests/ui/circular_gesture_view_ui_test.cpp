// The circular gesture tooltip's geometry: the radius and circle of a 42-point view, the arrowhead's
// stroke ends of both senses, and where each direction code puts the arrowhead on the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/circular_gesture_view.h"

namespace {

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
    // The tip is where the third subpath starts: find the element after the arc that is a move.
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

}  // namespace
