#include "ui/layer_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

// A blur approximated by growing outlines, each adding an equal share of the opacity.
void paintShadowDirect(QPainter& painter, const QRectF& bounds, double radius, int steps, double opacity,
                       QPointF offset) {
  QColor shade(0, 0, 0);
  shade.setAlphaF(static_cast<float>(opacity / (steps + 1)));
  for (int k = 0; k <= steps; ++k)
    painter.fillPath(roundedBounds(bounds.adjusted(-k, -k, k, k), radius + k).translated(offset), shade);
}

// The shadow of a small rounded square, kept per corner radius, blur and opacity, and stretched
// over a layer's edges: a few small blits a paint instead of large path fills. The middle is left
// out: the layer itself covers it.
void paintShadow(QPainter& painter, const Layer& layer, const QRectF& bounds) {
  const int steps = std::clamp(static_cast<int>(std::ceil(layer.shadowRadius())), 0, 8);
  const double radius = std::round(std::min(layer.cornerRadius(), 32.0) * 2) / 2;
  const double m = steps + std::ceil(radius) + 1;  // a corner tile's size
  const QRectF drawn = bounds.adjusted(-steps, -steps, steps, steps).translated(layer.shadowOffset());
  if (drawn.width() < 2 * m + 1 || drawn.height() < 2 * m + 1) {
    paintShadowDirect(painter, bounds, layer.cornerRadius(), steps, layer.shadowOpacity(), layer.shadowOffset());
    return;
  }
  struct ShadowTileKey {
    double radius;
    int steps;
    int alpha;
    bool operator<(const ShadowTileKey& o) const {
      return std::tie(radius, steps, alpha) < std::tie(o.radius, o.steps, o.alpha);
    }
  };
  static std::map<ShadowTileKey, QImage> tiles;
  const ShadowTileKey key{radius, steps, static_cast<int>(std::lround(layer.shadowOpacity() * 1000))};
  QImage& tile = tiles[key];
  const double n = 2 * m + 1;
  if (tile.isNull()) {
    tile = QImage(static_cast<int>(n * 2), static_cast<int>(n * 2), QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(2);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, true);
    paintShadowDirect(p, QRectF(steps, steps, n - 2 * steps, n - 2 * steps), radius, steps, layer.shadowOpacity(),
                      QPointF());
  }
  // Source rectangles in the tile's pixels, destinations in points.
  const double px = 2, e = m * px, c = 1 * px;  // corner and the one-point middle strip
  const double midW = drawn.width() - 2 * m, midH = drawn.height() - 2 * m;
  const double l = drawn.left(), t = drawn.top(), r = drawn.right() - m, b = drawn.bottom() - m;
  painter.drawImage(QRectF(l, t, m, m), tile, QRectF(0, 0, e, e));
  painter.drawImage(QRectF(r, t, m, m), tile, QRectF(e + c, 0, e, e));
  painter.drawImage(QRectF(l, b, m, m), tile, QRectF(0, e + c, e, e));
  painter.drawImage(QRectF(r, b, m, m), tile, QRectF(e + c, e + c, e, e));
  painter.drawImage(QRectF(l + m, t, midW, m), tile, QRectF(e, 0, c, e));
  painter.drawImage(QRectF(l + m, b, midW, m), tile, QRectF(e, e + c, c, e));
  painter.drawImage(QRectF(l, t + m, m, midH), tile, QRectF(0, e, e, c));
  painter.drawImage(QRectF(r, t + m, m, midH), tile, QRectF(e + c, e, e, c));
}

// The layer's own drawing and its sublayers, in its bounds, without its frame, transform and opacity.
void paintLayerContent(QPainter& painter, const Layer& layer, const QRectF& bounds) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  const QPainterPath outline = roundedBounds(bounds, layer.cornerRadius());
  if (layer.shadowOpacity() > 0) paintShadow(painter, layer, bounds);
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
      if (!layer.image().isNull()) {
        const QRectF target = imageRect(bounds, layer.image().deviceIndependentSize(), layer.gravity());
        // The new image fades in over the former one: a dissolve for opaque window images.
        if (const QImage* former = layer.presentationFormerImage(); former && !former->isNull()) {
          const double was = painter.opacity();
          painter.drawImage(imageRect(bounds, former->deviceIndependentSize(), layer.gravity()), *former);
          painter.setOpacity(was * layer.presentationContentsProgress());
          painter.drawImage(target, layer.image());
          painter.setOpacity(was);
        } else {
          painter.drawImage(target, layer.image());
        }
      }
      break;
  }

  for (const auto& s : layer.sublayers()) paintLayer(painter, *s);

  if (layer.borderWidth() > 0 && layer.borderColor().alpha() > 0) {
    // The border lies inside the bounds, as a layer's border does: the ring between the outline and
    // the outline inset by the width, filled (far cheaper than stroking a rounded path).
    const double w = layer.borderWidth();
    QPainterPath ring = roundedBounds(bounds, layer.cornerRadius());
    const QRectF inner = bounds.adjusted(w, w, -w, -w);
    if (inner.isValid()) ring.addPath(roundedBounds(inner, std::max(0.0, layer.cornerRadius() - w)));
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, layer.borderColor());
  }
}

// Blits the kept image of a rasterized layer, painting it first when it is stale or was made for
// another scale or sub-pixel offset. False when the painter's transform is not a plain scale and
// shift (the layer is then painted directly).
bool paintRasterized(QPainter& painter, const Layer& layer, const QRectF& bounds) {
  const QTransform device = painter.deviceTransform();
  if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m11() != device.m22()) return false;
  const double scale = device.m11();
  const QPointF origin = device.map(QPointF(0, 0));
  const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
  const QPointF phase = origin - whole;
  Layer::RasterCache& cache = layer.rasterCache();
  if (!cache.valid || cache.scale != scale || cache.phase != phase) {
    const double pixelsWide = std::ceil(bounds.width() * scale + phase.x());
    const double pixelsHigh = std::ceil(bounds.height() * scale + phase.y());
    // Nothing to keep for an empty layer; one too large (or not finite) is painted directly.
    if (!(pixelsWide > 0 && pixelsHigh > 0)) return std::isfinite(pixelsWide) && std::isfinite(pixelsHigh);
    if (pixelsWide > 8192 || pixelsHigh > 8192) return false;
    const int w = static_cast<int>(pixelsWide), h = static_cast<int>(pixelsHigh);
    if (cache.image.size() != QSize(w, h)) cache.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    cache.image.setDevicePixelRatio(1);
    cache.image.fill(Qt::transparent);
    QPainter p(&cache.image);
    p.translate(phase);
    p.scale(scale, scale);
    paintLayerContent(p, layer, bounds);
    p.end();
    cache.scale = scale;
    cache.phase = phase;
    cache.valid = true;
  }
  const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  cache.image.setDevicePixelRatio(ratio);
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(whole / ratio, cache.image);
  painter.restore();
  return true;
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
  if (!(layer.shouldRasterize() && !layer.animatingInSubtree() && paintRasterized(painter, layer, bounds)))
    paintLayerContent(painter, layer, bounds);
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
