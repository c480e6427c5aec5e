// tweak_overlay_canvas.h: what the overlay view's drawing sections share: shape and text layers
// made from paths and boxes in the view's coordinates (y up), turned into the layers' y-down
// coordinates at the view's height; fonts and colours of the labels. Main thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <cmath>

#include "platform/geometry.h"
#include "ui/layers.h"

namespace tweak {

struct TweakCanvas {
  ui::Layer& root;
  double width, height;

  QPainterPath flipped(const QPainterPath& p) const { return QTransform(1, 0, 0, -1, 0, height).map(p); }
  void shape(const char* name, const QPainterPath& path, const QColor& stroke, double lineWidth,
             const QColor& fill = Qt::transparent) const {
    auto layer = ui::Layer::make(ui::LayerKind::Shape, name);
    layer->setFrame(QRectF(0, 0, width, height));
    layer->setPath(flipped(path));
    layer->setFillColor(fill);
    if (stroke.isValid() && lineWidth > 0) layer->setStroke(stroke, lineWidth);
    else layer->setStroke(Qt::transparent, 0);
    root.addSublayer(layer);
  }
  void fill(const char* name, const QPainterPath& path, const QColor& colour) const {
    shape(name, path, QColor(), 0, colour);
  }
  // A gradient over `r` from `start` to `end`, at `angle` degrees (0: the start at the left, 90:
  // at the bottom, 180: at the right, 270: at the top).
  void gradient(const char* name, const platform::Rect& r, const QColor& start, const QColor& end, int angle) const {
    const int w = static_cast<int>(std::ceil(r.size.width)), h = static_cast<int>(std::ceil(r.size.height));
    if (w <= 0 || h <= 0) return;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QLinearGradient g;
    // The image is y down.
    switch (angle) {
      case 180: g = QLinearGradient(w, 0, 0, 0); break;
      case 90: g = QLinearGradient(0, h, 0, 0); break;
      case 270: g = QLinearGradient(0, 0, 0, h); break;
      default: g = QLinearGradient(0, 0, w, 0); break;
    }
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    {
      QPainter p(&image);
      p.fillRect(image.rect(), g);
    }
    auto layer = ui::Layer::make(ui::LayerKind::Image, name);
    layer->setFrame(QRectF(r.origin.x, height - r.maxY(), r.size.width, r.size.height));
    layer->setImage(image);
    root.addSublayer(layer);
  }
  // `image` stretched over `r` (view coordinates).
  void image(const char* name, const platform::Rect& r, const QImage& image) const {
    auto layer = ui::Layer::make(ui::LayerKind::Image, name);
    layer->setFrame(QRectF(r.origin.x, height - r.maxY(), r.size.width, r.size.height));
    layer->setImage(image);
    root.addSublayer(layer);
  }
  // A text in the box `box` (view coordinates), aligned within it.
  void text(const char* name, const QString& s, const QFont& font, const QColor& colour, const platform::Rect& box,
            Qt::Alignment alignment = Qt::AlignCenter) const {
    auto layer = ui::Layer::make(ui::LayerKind::Text, name);
    layer->setFrame(QRectF(box.origin.x, height - box.maxY(), box.size.width, box.size.height));
    layer->setText(s);
    layer->setFont(font);
    layer->setTextColor(colour);
    layer->setAlignment(alignment);
    root.addSublayer(layer);
  }
};

inline QFont tweakLabelFont(double size, bool semibold = false) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPixelSize(static_cast<int>(size));
  if (semibold) f.setWeight(QFont::DemiBold);
  return f;
}

inline QSizeF tweakTextSize(const QString& s, const QFont& f) {
  const QFontMetricsF m(f);
  return QSizeF(m.horizontalAdvance(s), m.height());
}

inline double roundfSingle(double v) { return std::round(static_cast<float>(v)); }

inline QPainterPath rectPath(const platform::Rect& r, double radius = 0) {
  QPainterPath p;
  if (radius > 0) p.addRoundedRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height), radius, radius);
  else p.addRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
  return p;
}

inline QColor tweakWhite(double w, double alpha) {
  QColor c = QColor::fromRgbF(w, w, w);
  c.setAlphaF(alpha);
  return c;
}

}  // namespace tweak
