#include "ui/my_stroke_line_view.h"

#include <algorithm>

namespace ui {

MyStrokeLineView::MyStrokeLineView(const QRect& frame, QWidget* parent)
    : LayerView(parent), shape_(Layer::make(LayerKind::Shape, "stroke")) {
  setGeometry(frame);
  rootLayer().addSublayer(shape_);
  initialize();
}

void MyStrokeLineView::initialize() {
  strokeColor_ = Qt::black;
  strokeAlpha_ = 1;
  strokeRadius_ = 0;
  borderWidth_ = 0;
}

void MyStrokeLineView::updateLayers() {
  rootLayer().setFrame(QRectF(rect()));
  shape_->setFrame(QRectF(rect()));
  if (strokeAlpha_ <= 0) {
    shape_->setHidden(true);
    return;
  }
  QColor color = strokeColor_;
  if (strokeAlpha_ < 1) color.setAlphaF(static_cast<float>(color.alphaF() * strokeAlpha_));

  QRectF r(QPointF(0, 0), QSizeF(size()));
  double radius = std::max(0.0, strokeRadius_);
  const bool outline = borderWidth_ > 0;
  if (outline) {
    const double inset = borderWidth_ / 2;
    r = r.adjusted(inset, inset, -inset, -inset);
    if (r.width() <= 0 || r.height() <= 0) {
      shape_->setHidden(true);
      return;
    }
    radius = std::max(0.0, strokeRadius_ - inset);
  }
  // One radius held to half the shorter side, so a large radius gives a capsule; holding each axis
  // to its own half side would turn a wide bar with a large radius into an ellipse.
  const double corner = std::min({radius, r.width() / 2, r.height() / 2});
  QPainterPath path;
  path.addRoundedRect(r, corner, corner);
  shape_->setPath(path);
  if (outline) {
    // The line is one point wide; the border width only sets the inset and the radius.
    shape_->setFillColor(Qt::transparent);
    shape_->setStroke(color, 1);
  } else {
    shape_->setFillColor(color);
    shape_->setStroke(Qt::transparent, 0);
  }
  shape_->setHidden(false);
}

}  // namespace ui
