#include "ui/layer_view.h"

#include <algorithm>

#include <QPainter>
#include <QResizeEvent>

namespace ui {

namespace {

QPainterPath roundedBounds(const QRectF& bounds, double radius) {
  QPainterPath p;
  const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
  if (r > 0) p.addRoundedRect(bounds, r, r);
  else p.addRect(bounds);
  return p;
}

QRectF imageRect(const QRectF& bounds, QSizeF image, ImageGravity gravity) {
  switch (gravity) {
    case ImageGravity::Resize: return bounds;
    case ImageGravity::ResizeAspect: {
      if (image.isEmpty()) return bounds;
      const QSizeF fitted = image.scaled(bounds.size(), Qt::KeepAspectRatio);
      return QRectF(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2, fitted.width(),
                    fitted.height());
    }
    case ImageGravity::Center:
      return QRectF(bounds.center().x() - image.width() / 2, bounds.center().y() - image.height() / 2, image.width(),
                    image.height());
  }
  return bounds;
}

}  // namespace

void paintLayer(QPainter& painter, const Layer& layer) {
  if (layer.isHidden()) return;
  const double opacity = layer.presentationOpacity();
  if (opacity <= 0) return;
  const QRectF frame = layer.presentationFrame();
  const QRectF bounds(QPointF(0, 0), frame.size());
  const LayerTransform t = layer.presentationTransform();

  painter.save();
  painter.translate(frame.topLeft());
  if (!t.isIdentity()) {
    painter.translate(bounds.center() + QPointF(t.dx, t.dy));
    painter.scale(t.scale, t.scale);
    painter.translate(-bounds.center());
  }
  painter.setOpacity(painter.opacity() * opacity);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  const QPainterPath outline = roundedBounds(bounds, layer.cornerRadius());
  if (layer.masksToBounds()) painter.setClipPath(outline, Qt::IntersectClip);
  if (layer.backgroundColor().alpha() > 0) painter.fillPath(outline, layer.backgroundColor());

  switch (layer.kind()) {
    case LayerKind::Plain: break;
    case LayerKind::Shape:
      if (layer.fillColor().alpha() > 0) painter.fillPath(layer.path(), layer.fillColor());
      if (layer.strokeColor().alpha() > 0 && layer.lineWidth() > 0)
        painter.strokePath(layer.path(), QPen(layer.strokeColor(), layer.lineWidth()));
      break;
    case LayerKind::Text:
      painter.setFont(layer.font());
      painter.setPen(layer.textColor());
      painter.drawText(bounds, static_cast<int>(layer.alignment()), layer.text());
      break;
    case LayerKind::Image:
      if (!layer.image().isNull())
        painter.drawImage(imageRect(bounds, layer.image().deviceIndependentSize(), layer.gravity()), layer.image());
      break;
  }

  for (const auto& s : layer.sublayers()) paintLayer(painter, *s);

  if (layer.borderWidth() > 0 && layer.borderColor().alpha() > 0) {
    // The border lies inside the bounds, as a layer's border does.
    const double inset = layer.borderWidth() / 2;
    const QPainterPath border =
        roundedBounds(bounds.adjusted(inset, inset, -inset, -inset), std::max(0.0, layer.cornerRadius() - inset));
    painter.strokePath(border, QPen(layer.borderColor(), layer.borderWidth()));
  }
  painter.restore();
}

QImage renderLayerTree(const Layer& root, double scale) {
  const QSizeF size = root.presentationFrame().size() * scale;
  QImage image(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // The root is drawn at its own origin.
  painter.translate(-root.presentationFrame().topLeft());
  paintLayer(painter, root);
  return image;
}

LayerView::LayerView(QWidget* parent) : QWidget(parent), root_(Layer::make(LayerKind::Plain, "root")) {
  setAttribute(Qt::WA_TranslucentBackground, true);
  root_->setChangeHandler([this] {
    if (!painting_) update();
  });
}

LayerView::~LayerView() { root_->setChangeHandler(nullptr); }

void LayerView::paintEvent(QPaintEvent*) {
  // Bringing the layers up to date here must not ask for another paint.
  painting_ = true;
  root_->setFrame(QRectF(rect()));
  updateLayers();
  painting_ = false;
  QPainter painter(this);
  paintLayer(painter, *root_);
}

void LayerView::resizeEvent(QResizeEvent* event) {
  root_->setFrame(QRectF(QPointF(0, 0), event->size()));
  QWidget::resizeEvent(event);
}

}  // namespace ui
