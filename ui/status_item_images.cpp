// status_item_images.cpp: see status_item_images.h.
#include "ui/status_item_images.h"

#include <QPainter>

namespace ui {

QImage statusItemTemplateImage(const std::string& name) {
  QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2.0);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  if (name == "ZentileIconTemplate") {
    // Three tiled windows: one tall on the left, two stacked on the right.
    p.drawRoundedRect(QRectF(2, 3, 6.5, 12), 1.2, 1.2);
    p.drawRoundedRect(QRectF(10, 3, 6, 5.5), 1.2, 1.2);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(10, 10, 6, 5), 1.2, 1.2);
  } else {
    // A window above the line it was minimised to; the older style draws it filled.
    p.drawRoundedRect(QRectF(3, 3, 12, 8), 1.2, 1.2);
    p.drawLine(QPointF(3, 15), QPointF(15, 15));
    if (name == "RecentlyMinimizedWindowIconTemplate") p.fillRect(QRectF(3, 3, 12, 2.5), Qt::black);
  }
  return image;
}

QImage statusItemTrayImage(const QImage& templateImage) {
  QImage out(templateImage.size(), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(templateImage.devicePixelRatio());
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  const QSizeF points = templateImage.deviceIndependentSize();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3c, 0x3c, 0x3c));
  p.drawRoundedRect(QRectF(QPointF(0, 0), points), 3, 3);
  // The glyph keeps the template's shape (its alpha) in white.
  QImage glyph = templateImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter g(&glyph);
  g.setCompositionMode(QPainter::CompositionMode_SourceIn);
  g.fillRect(glyph.rect(), Qt::white);
  g.end();
  p.drawImage(QPointF(0, 0), glyph);
  return out;
}

}  // namespace ui
