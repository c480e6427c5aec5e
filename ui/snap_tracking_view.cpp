#include "ui/snap_tracking_view.h"

#include <cmath>

namespace ui {

namespace {

constexpr double kTrackingStrokeWidth = 4.0;
constexpr double kTrackingCornerRadius = 10;

double floorSingle(double v) { return std::floor(static_cast<float>(v)); }
double ceilSingle(double v) { return std::ceil(static_cast<float>(v)); }

// A stroke's length along a side of `length`: the whole side within the insets when that is long
// enough, else two thirds of it, of the side's own parity, centred.
std::pair<double, double> strokeSpan(double length, double inset) {
  const double full = length - 2 * inset;
  if (full >= std::max(8.0, length / 1.5)) return {inset, full};
  double l = floorSingle(length / 1.5);
  if ((static_cast<long long>(l) % 2) != (static_cast<long long>(std::floor(length)) % 2)) l -= 1.0;
  return {length / 2 - l / 2, l};
}

}  // namespace

SnapTrackingView::SnapTrackingView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Layer& root = rootLayer();
  root.setCornerRadius(kTrackingCornerRadius);
  root.setBackgroundColor(QColor(235, 235, 240, 110));
  root.setBorder(QColor(90, 90, 100), 1);
  auto icon = Layer::make(LayerKind::Image, "icon");
  icon->setGravity(ImageGravity::ResizeAspect);
  root.addSublayer(icon);
  for (const char* name : {"stroke2", "stroke"}) {
    auto stroke = Layer::make(LayerKind::Plain, name);
    stroke->setCornerRadius(2);
    root.addSublayer(stroke);
  }
}

void SnapTrackingView::setIconImage(const QImage& image) {
  if (Layer* icon = rootLayer().find("icon")) icon->setImage(image);
}

SnapTrackingView::Strokes SnapTrackingView::strokeLayout(int edge, QSizeF size, double m, bool otherSide) {
  Strokes s;
  const double thin = otherSide ? 1.0 : 2.0;
  const double w = size.width(), h = size.height();
  const auto [y, height] = strokeSpan(h, m);
  const auto [x, width] = strokeSpan(w, m);
  const QRectF left(m, y, kTrackingStrokeWidth, height),
      right(w - m - kTrackingStrokeWidth, y, kTrackingStrokeWidth, height);
  const QRectF top(x, h - m - kTrackingStrokeWidth, width, kTrackingStrokeWidth),
      bottom(x, m, width, kTrackingStrokeWidth);
  if (edge >= 5 && edge <= 8) {
    s.mainBorder = 2.0;
    s.secondBorder = thin;
  } else {
    s.mainBorder = thin;
  }
  switch (edge) {
    case 1: s.main = left; break;
    case 2: s.main = right; break;
    case 3: s.main = top; break;
    case 4: s.main = bottom; break;
    case 5: s.main = left, s.second = right; break;
    case 6: s.main = right, s.second = left; break;
    case 7: s.main = top, s.second = bottom; break;
    case 8: s.main = bottom, s.second = top; break;
    default: s.main = QRectF(); break;
  }
  return s;
}

std::optional<QRectF> SnapTrackingView::iconLayout(int edge, QSizeF size, double m, double s, double scale) {
  const double k = m + kTrackingStrokeWidth + 6.0;
  const double w = size.width(), h = size.height();
  const bool exact = scale == 2.0;
  auto side = [s](double available) -> std::optional<double> {
    if (available >= s) return s;
    if (available >= 16.0) return available;
    return std::nullopt;
  };
  if (edge == 3 || edge == 4 || edge == 7 || edge == 8) {
    if (h >= 2 * k + s) {
      double x = (w - s) / 2, y = (h - s) / 2;
      if (!exact) {
        x = floorSingle(x);
        y = edge == 3 || edge == 7 ? floorSingle(y) : ceilSingle(y);
      }
      return QRectF(x, y, s, s);
    }
    const auto l = side(edge == 7 || edge == 8 ? h - k - k : h - k - 8.0);
    if (!l) return std::nullopt;
    double x = (w - *l) / 2;
    if (!exact) x = floorSingle(x);
    return QRectF(x, edge == 4 ? k : h - k - *l, *l, *l);
  }
  if (edge >= 1 && edge <= 6) {
    if (w >= 2 * k + s) {
      double x = (w - s) / 2, y = (h - s) / 2;
      if (!exact) {
        x = edge == 2 || edge == 6 ? floorSingle(x) : ceilSingle(x);
        y = floorSingle(y);
      }
      return QRectF(x, y, s, s);
    }
    const auto l = side(edge == 5 || edge == 6 ? w - k - k : w - k - 8.0);
    if (!l) return std::nullopt;
    double y = (h - *l) / 2;
    if (!exact) y = floorSingle(y);
    return QRectF(edge == 1 ? k : w - k - *l, y, *l, *l);
  }
  return QRectF();
}

QRectF SnapTrackingView::toLayer(const QRectF& up) const {
  return QRectF(up.x(), height() - up.y() - up.height(), up.width(), up.height());
}

void SnapTrackingView::updateStroke() {
  const Strokes s = strokeLayout(edge_, QSizeF(width(), height()), inset_, otherSide_);
  const QColor colour(60, 60, 66);
  if (Layer* main = rootLayer().find("stroke")) {
    main->setFrame(toLayer(s.main));
    main->setBackgroundColor(colour);
    main->setBorder(colour, s.mainBorder);
  }
  if (Layer* second = rootLayer().find("stroke2")) {
    second->setHidden(!s.second);
    second->setFrame(s.second ? toLayer(*s.second) : QRectF());
    second->setBackgroundColor(s.secondBorder < 2 ? QColor() : colour);
    second->setBorder(colour, s.secondBorder);
  }
}

void SnapTrackingView::updateIconFrame() {
  Layer* icon = rootLayer().find("icon");
  if (!icon) return;
  const std::optional<QRectF> f = iconLayout(edge_, QSizeF(width(), height()), inset_, iconSize_, scale_);
  icon->setHidden(!f);
  if (f) icon->setFrame(toLayer(*f));
}

void SnapTrackingView::resizeEvent(QResizeEvent* event) {
  LayerView::resizeEvent(event);
  updateStroke();
  updateIconFrame();
}

}  // namespace ui
