#include "features/controls/warp/warp_control_panel.h"

#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace controls {

namespace {

QRectF warpQRect(const platform::Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

QPainterPath warpShapePath(const WarpShape& shape) {
  QPainterPath path;
  switch (shape.kind) {
    case WarpShape::Line:
      path.moveTo(shape.from.x, shape.from.y);
      path.lineTo(shape.to.x, shape.to.y);
      break;
    case WarpShape::Circle: path.addEllipse(warpQRect(shape.rect)); break;
    case WarpShape::Wedge: {
      // Painted bottom-up, so Qt's angles (counted towards the top of a top-down surface) are
      // mirrored here.
      const QRectF box = warpQRect(shape.rect);
      path.arcMoveTo(box, -shape.startDegrees);
      path.arcTo(box, -shape.startDegrees, -(shape.endDegrees - shape.startDegrees));
      path.lineTo(box.center());
      path.closeSubpath();
      break;
    }
  }
  return path;
}

QPainterPath warpLayerPath(const WarpLayer& layer) {
  QPainterPath path;
  path.setFillRule(layer.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  for (const WarpShape& s : layer.path) path.addPath(warpShapePath(s));
  return path;
}

QPainterPath warpRoundedBox(const QRectF& box, double radius) {
  QPainterPath path;
  const double r = std::max(0.0, std::min(radius, std::min(box.width(), box.height()) / 2));
  path.addRoundedRect(box, r, r);
  return path;
}

void warpPaintLayer(QPainter& p, const WarpLayer& layer) {
  p.save();
  p.translate(layer.frame.origin.x, layer.frame.origin.y);
  const QRectF box(0, 0, layer.frame.size.width, layer.frame.size.height);
  if (layer.isShape) {
    const QPainterPath path = warpLayerPath(layer);
    if (layer.fill.isValid()) p.fillPath(path, layer.fill);
    if (layer.stroke.isValid() && layer.lineWidth > 0)
      p.strokePath(path,
                   QPen(layer.stroke, layer.lineWidth, Qt::SolidLine, layer.roundCaps ? Qt::RoundCap : Qt::FlatCap));
  } else {
    if (layer.background.isValid()) p.fillPath(warpRoundedBox(box, layer.cornerRadius), layer.background);
    if (layer.border.isValid() && layer.borderWidth > 0) {
      // The border lies inside the frame, along its rounded corners.
      const double half = layer.borderWidth / 2;
      p.strokePath(warpRoundedBox(box.adjusted(half, half, -half, -half), layer.cornerRadius - half),
                   QPen(layer.border, layer.borderWidth));
    }
  }
  p.restore();
}

QRegion warpPathRegion(const QPainterPath& path, const QTransform& t) {
  return QRegion(path.toFillPolygon(t).toPolygon());
}

// What a layer covers in the widget, a point wider all round for the antialiased edges.
QRegion warpLayerRegion(const WarpLayer& layer, const QTransform& toWidget) {
  const QTransform t = QTransform::fromTranslate(layer.frame.origin.x, layer.frame.origin.y) * toWidget;
  const QRectF box(0, 0, layer.frame.size.width, layer.frame.size.height);
  QRegion region;
  if (!layer.isShape) {
    if (layer.background.isValid())
      region += warpPathRegion(warpRoundedBox(box.adjusted(-1, -1, 1, 1), layer.cornerRadius + 1), t);
    if (layer.border.isValid() && layer.borderWidth > 0) {
      const double in = layer.borderWidth + 1;
      region += warpPathRegion(warpRoundedBox(box.adjusted(-1, -1, 1, 1), layer.cornerRadius + 1), t) -
                warpPathRegion(warpRoundedBox(box.adjusted(in, in, -in, -in), layer.cornerRadius - in), t);
    }
    return region;
  }
  const double grow = (layer.stroke.isValid() ? layer.lineWidth / 2 : 0) + 1;
  for (const WarpShape& s : layer.path) {
    if (s.kind == WarpShape::Line) {
      QPainterPathStroker stroker;
      stroker.setWidth(2 * grow);
      stroker.setCapStyle(Qt::RoundCap);
      region += warpPathRegion(stroker.createStroke(warpShapePath(s)), t);
    } else {
      QPainterPath disc;
      disc.addEllipse(warpQRect(s.rect).adjusted(-grow, -grow, grow, grow));
      region += warpPathRegion(disc, t);
    }
  }
  return region;
}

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
  const bool relayout = look.warpType != look_.warpType || look.centerRadius != look_.centerRadius ||
                        look.warpDistance != look_.warpDistance || look.darkMode != look_.darkMode ||
                        look.highContrast != look_.highContrast || layers_.empty();
  const bool pointed = look.direction != look_.direction || look.angle != look_.angle;
  look_ = look;
  if (relayout) layOut();
  else if (pointed) warpUpdateDirectionLayers(layers_, look_, platform::Size{double(width()), double(height())});
  else return;
  if (isVisible()) setOutlineMask(drawnRegion());
  update();
}

void WarpControlPanel::showOn(const platform::Rect& screenFrame, bool makeKey) {
  setFrame(screenFrame);
  layOut();
  setOutlineMask(drawnRegion());
  if (makeKey) makeKeyAndOrderFront();
  else orderFront();
  update();
}

void WarpControlPanel::layOut() {
  layers_ =
      warpViewLayers(look_, platform::Size{double(width()), double(height())}, palette().color(QPalette::Highlight));
}

QRegion WarpControlPanel::drawnRegion() const {
  const QTransform toWidget(1, 0, 0, -1, 0, height());
  QRegion region;
  for (const WarpLayer& layer : layers_) region += warpLayerRegion(layer, toWidget);
  return region;
}

void WarpControlPanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The layers are in the view's bottom-up coordinates.
  p.translate(0, height());
  p.scale(1, -1);
  for (const WarpLayer& layer : layers_) warpPaintLayer(p, layer);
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
