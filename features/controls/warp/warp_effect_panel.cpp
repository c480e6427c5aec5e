#include "features/controls/warp/warp_effect_panel.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "core/displays/coordinate_flips.h"

namespace controls {

double warpRippleEase(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The system's ease-out curve, the cubic Bézier from (0, 0) to (1, 1) with the control points
  // (0, 0) and (0.58, 1): solved for x by bisection, which is exact enough for drawing.
  double lo = 0, hi = 1;
  const auto bezier = [](double u, double p1, double p2) {
    const double v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
  };
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    if (bezier(mid, 0.0, 0.58) < t) lo = mid;
    else hi = mid;
  }
  return bezier((lo + hi) / 2, 0.0, 1.0);
}

WarpRippleRing warpRippleAt(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return WarpRippleRing{16 + 80 * t, 24 + 80 * t, 1 - t};
}

WarpEffectPanel::WarpEffectPanel(platform::Point landing, double alpha)
    : ui::MyPanel3(platform::Rect(0, 0, kSide, kSide), ui::kWindowStyleMaskNonactivatingPanel) {
  const platform::Point p = MyMethod::convertPointFlipped(landing);
  setFrame(platform::Rect(p.x - kSide / 2, p.y - kSide / 2, kSide, kSide));
  setLevel(100);
  setHasShadow(false);
  setHidesOnDeactivate(false);
  setBackgroundColor(Qt::transparent);
  setCollectionBehavior(ui::kCollectionBehaviorStationary);
  setAlphaValue(alpha);
}

WarpEffectPanel::~WarpEffectPanel() {
  onClose = nullptr;
  if (timer_) timer_->invalidate();
}

void WarpEffectPanel::start() {
  started_ = platform::runtime().uptime();
  ring_ = warpRippleAt(0);
  setOutlineMask(ringRegion());
  orderFront();
  timer_ = platform::runtime().scheduleTimer({1.0 / 60, true, 0, platform::RunLoopMode::Common},
                                             [this](platform::Timer&) { step(); });
}

void WarpEffectPanel::step() {
  const double t = (platform::runtime().uptime() - started_) / kDuration;
  if (t >= 1) {
    close();
    return;
  }
  ring_ = warpRippleAt(warpRippleEase(t));
  setOutlineMask(ringRegion());
  update();
}

QRegion WarpEffectPanel::ringRegion() const {
  const int c = static_cast<int>(kSide / 2);
  const int outer = static_cast<int>(ring_.outer / 2) + 1, inner = std::max(0, static_cast<int>(ring_.inner / 2) - 1);
  return QRegion(c - outer, c - outer, 2 * outer, 2 * outer, QRegion::Ellipse)
      .subtracted(QRegion(c - inner, c - inner, 2 * inner, 2 * inner, QRegion::Ellipse));
}

void WarpEffectPanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel3::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(ring_.opacity);
  const QPointF c(kSide / 2, kSide / 2);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(c, ring_.outer / 2, ring_.outer / 2);
  ring.addEllipse(c, ring_.inner / 2, ring_.inner / 2);
  p.setPen(QPen(palette().color(QPalette::Highlight), 2));
  p.setBrush(Qt::white);
  p.drawPath(ring);
}

void WarpEffectPanel::mousePressEvent(QMouseEvent* event) {
  ui::MyPanel3::mousePressEvent(event);
  close();
}

void WarpEffectPanel::wheelEvent(QWheelEvent* event) {
  ui::MyPanel3::wheelEvent(event);
  close();
}

void WarpEffectPanel::hideEvent(QHideEvent* event) {
  ui::MyPanel3::hideEvent(event);
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (onClose) onClose();
}

}  // namespace controls
