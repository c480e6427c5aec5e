#include "ui/circular_gesture_view.h"

#include <cmath>
#include <numbers>

#include <QMouseEvent>
#include <QTransform>

#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

QPointF rotated(QPointF p, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return QPointF(p.x() * std::cos(a) - p.y() * std::sin(a), p.x() * std::sin(a) + p.y() * std::cos(a));
}

struct GestureCode {
  double start;
  bool clockwise;
  double rotation;
};

}  // namespace

CircularGestureArrowhead circularGestureArrowhead(bool clockwise, double radius) {
  const double a = radius - 2.5;
  if (clockwise) {
    const QPointF tip(0.5, radius + 1);
    return {tip, tip + rotated(QPointF(-a, 0), -10), tip + rotated(QPointF(-(a + 1), 0), 60)};
  }
  const QPointF tip(-0.5, radius + 1);
  return {tip, tip + rotated(QPointF(a, 0), 10), tip + rotated(QPointF(a + 1, 0), -60)};
}

QPainterPath circularGesturePath(int code, double width) {
  QPainterPath path;
  const double r = nearestF(width * 0.25);
  const QPointF centre(width / 2, width / 2);
  if (code == 1) {
    path.addEllipse(centre, r, r);
    return path;
  }
  static constexpr GestureCode kCodes[] = {{150, false, 0},   {150, false, 180}, {30, true, 0},   {30, true, 180},
                                           {210, false, -60}, {210, false, 120}, {-30, true, 60}, {-30, true, -120}};
  if (code < 2 || code > 9) return path;
  const GestureCode& c = kCodes[code - 2];
  QPainterPath figure;
  // The arc from the start angle to 90 degrees in the given sense.
  const double end = c.clockwise ? (c.start > 90 ? 90 : 90 - 360) : (c.start < 90 ? 90 : 90 + 360);
  const double step = c.clockwise ? -1 : 1;
  figure.moveTo(r * std::cos(c.start * std::numbers::pi / 180), r * std::sin(c.start * std::numbers::pi / 180));
  for (double angle = c.start + step; c.clockwise ? angle >= end : angle <= end; angle += step)
    figure.lineTo(r * std::cos(angle * std::numbers::pi / 180), r * std::sin(angle * std::numbers::pi / 180));
  const CircularGestureArrowhead head = circularGestureArrowhead(c.clockwise, r);
  figure.moveTo(head.tip);
  figure.lineTo(head.stroke1);
  figure.moveTo(head.tip);
  figure.lineTo(head.stroke2);
  QTransform transform;
  transform.translate(centre.x(), centre.y());
  transform.rotate(c.rotation);  // counter-clockwise in y-up coordinates, as the figure's angles
  return transform.map(figure);
}

CircularGestureView::CircularGestureView(QWidget* parent) : LayerView(parent) {
  resize(42, 42);
  rootLayer().setFrame(QRectF(rect()));
  rootLayer().setCornerRadius(width() / 2.0);
  rootLayer().setBorder(QColor(0, 0, 0, 51), 1.0);
  arrow_ = Layer::make(LayerKind::Shape, "circularArrow");
  arrow_->setFrame(rootLayer().bounds());  // sized once, as built
  arrow_->setStroke(QColor(77, 77, 77), 2.0);
  rootLayer().addSublayer(arrow_);
}

void CircularGestureView::setCircularDirection(int code) {
  if (code == direction_) return;
  direction_ = code;
  const double w = arrow_->frame().width();
  // The layer draws with y down: flip the y-up path.
  QTransform flip(1, 0, 0, -1, 0, w);
  arrow_->setPath(flip.map(circularGesturePath(code, w)));
}

void CircularGestureView::mousePressEvent(QMouseEvent* event) {
  LayerView::mousePressEvent(event);
  if (QWidget* top = window(); top && top != this) top->close();
}

}  // namespace ui
