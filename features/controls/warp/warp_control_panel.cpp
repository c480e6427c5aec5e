#include "features/controls/warp/warp_control_panel.h"

#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "features/controls/warp/warp_geometry.h"

namespace controls {

namespace {

// The jump targets of a warp type, relative to the centre (view coordinates, y down).
std::vector<int> warpTargetsOf(int type) {
  switch (type) {
    case 1: return {2, 4, 6, 8};
    case 2: return {1, 3, 7, 9};
    case 3: return {11, 13, 4, 6, 17, 19};
    case 4: return {21, 2, 23, 27, 8, 29};
    case 5:
    case 6: return {1, 2, 3, 4, 6, 7, 8, 9};
    default: return {};
  }
}

constexpr double kWarpDotRadius = 6;

}  // namespace

WarpControlPanel::WarpControlPanel()
    : ui::MyPanel(platform::Rect(0, 0, 100, 100), ui::kWindowStyleMaskNonactivatingPanel) {
  setLevel(99);
  setHasShadow(false);
  setHidesOnDeactivate(false);
  setBackgroundColor(Qt::transparent);
  setCollectionBehavior(ui::kCollectionBehaviorStationary);
  setWindowTitle(QStringLiteral("Zentile warp"));
}

void WarpControlPanel::setLook(const Look& look) {
  const bool reshape = look.warpType != look_.warpType || look.centerRadius != look_.centerRadius ||
                       look.warpDistance != look_.warpDistance;
  look_ = look;
  if (reshape && isVisible()) setOutlineMask(drawnRegion());
  update();
}

void WarpControlPanel::showOn(const platform::Rect& screenFrame) {
  setFrame(screenFrame);
  setOutlineMask(drawnRegion());
  makeKeyAndOrderFront();
  update();
}

QRegion WarpControlPanel::drawnRegion() const {
  const platform::Rect view(0, 0, width(), height());
  const platform::Point c = warpCentreOf(view);
  const int r = static_cast<int>(std::ceil(look_.centerRadius)) + 2;
  QRegion region(static_cast<int>(c.x) - r, static_cast<int>(c.y) - r, 2 * r, 2 * r, QRegion::Ellipse);
  for (const int d : warpTargetsOf(look_.warpType)) {
    const platform::Point t = warpJumpTarget(d, 0, view, c, look_.warpDistance);
    const int dot = static_cast<int>(kWarpDotRadius) + 3;
    region += QRegion(static_cast<int>(t.x) - dot, static_cast<int>(t.y) - dot, 2 * dot, 2 * dot, QRegion::Ellipse);
  }
  return region;
}

void WarpControlPanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor outline = look_.darkMode ? QColor::fromRgbF(0.2, 0.2, 0.2) : Qt::white;
  const QColor hub = look_.darkMode ? QColor::fromRgbF(0.8, 0.8, 0.8) : QColor::fromRgbF(0.3, 0.3, 0.3);
  const QColor accent = palette().color(QPalette::Highlight);
  const platform::Rect view(0, 0, width(), height());
  const platform::Point c = warpCentreOf(view);
  const QPointF centre(c.x, c.y);
  const double R = look_.centerRadius;
  // The chosen target: a line from the hub and a ringed dot.
  const bool pointing = look_.direction != 0 && look_.direction != kWarpCentre;
  platform::Point target{};
  if (pointing) {
    target = warpJumpTarget(look_.direction, look_.angle, view, c, look_.warpDistance);
    p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QPointF(target.x, target.y));
  }
  p.setPen(QPen(outline, 2));
  p.setBrush(hub);
  p.drawEllipse(centre, R, R);
  p.setPen(Qt::NoPen);
  p.setBrush(pointing ? accent : outline);
  p.drawEllipse(centre, centerMiniRadius(), centerMiniRadius());
  for (const int d : warpTargetsOf(look_.warpType)) {
    const platform::Point t = warpJumpTarget(d, 0, view, c, look_.warpDistance);
    p.setPen(QPen(outline, 2));
    p.setBrush(pointing && d == look_.direction ? accent : hub);
    p.drawEllipse(QPointF(t.x, t.y), kWarpDotRadius, kWarpDotRadius);
  }
  if (pointing && look_.direction == kWarpFreeAngle) {
    p.setPen(QPen(outline, 2));
    p.setBrush(accent);
    p.drawEllipse(QPointF(target.x, target.y), kWarpDotRadius, kWarpDotRadius);
  }
}

bool WarpControlPanel::event(QEvent* event) {
  const bool handled = ui::MyPanel::event(event);
  if (event->type() == QEvent::WindowActivate && onBecomeKey) onBecomeKey();
  return handled;
}

void WarpControlPanel::hideEvent(QHideEvent* event) {
  ui::MyPanel::hideEvent(event);
  if (onClose) onClose();
}

}  // namespace controls
