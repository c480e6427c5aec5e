#include "preferences/window_manager/snap_bar_artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <string>

namespace preferences {

namespace {

QImage snapBarArtworkCanvas(double width, double height) {
  QImage image(static_cast<int>(width * 2), static_cast<int>(height * 2), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(2);
  return image;
}

// A window outline with a title strip, the frame every operation icon starts from.
void drawSnapBarWindow(QPainter& p, const QRectF& r) {
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, 1.5, 1.5);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 2.5), Qt::black);
}

QImage drawSnapBarArtwork(std::string_view name) {
  if (name == "WOPresetAllTemplate" || name == "WindowOperationAllMenuItemTemplate" || name == "WOFrameTemplate") {
    const bool menuItem = name == "WindowOperationAllMenuItemTemplate";
    const double w = menuItem ? 16 : 19, h = menuItem ? 16 : 15;
    QImage image = snapBarArtworkCanvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = menuItem ? QRectF(1.5, 2.5, 13, 11) : QRectF(2.5, 1.5, 14, 12);
    drawSnapBarWindow(p, frame);
    if (name != "WOFrameTemplate") {
      // A star: a preset the user made.
      QPainterPath star;
      const QPointF c = frame.center() + QPointF(0, 1.2);
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 3.6 : 1.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
      }
      star.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawPath(star);
    }
    return image;
  }
  if (name == "EllipsisTemplate") {
    QImage image = snapBarArtworkCanvas(15, 5);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(2.5 + i * 5, 2.5), 1.6, 1.6);
    return image;
  }
  return {};
}

}  // namespace

QImage snapBarArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> drawn;
  if (const auto it = drawn.find(name); it != drawn.end()) return it->second;
  QImage image = drawSnapBarArtwork(name);
  if (!image.isNull()) drawn.emplace(std::string(name), image);
  return image;
}

}  // namespace preferences
