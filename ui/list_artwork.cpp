#include "ui/list_artwork.h"

#include <cmath>
#include <map>
#include <string>

#include <QPainter>
#include <QPainterPath>

#include "ui/pixels.h"

namespace ui {

namespace {

constexpr double kArtRatio = 2;

QImage blankListArtwork(double w, double h) {
  QImage image(toPixelRounded(w * kArtRatio), toPixelRounded(h * kArtRatio), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(kArtRatio);
  return image;
}

QImage drawListFavorite() {
  QImage image = blankListArtwork(14, 14);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath star;
  const QPointF c(7, 7.4);
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 6.6 : 2.8;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0) star.moveTo(pt);
    else star.lineTo(pt);
  }
  star.closeSubpath();
  p.fillPath(star, Qt::white);
  return image;
}

// A frame around a 26-point icon slot: a dashed rounded square for a hidden application, a rounded
// square with a bar along its bottom for a minimised window, both marks for both.
QImage drawListFrame(bool hidden, bool minimized) {
  QImage image = blankListArtwork(26, 26);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(Qt::white, 1.5);
  if (hidden) pen.setDashPattern({2.0, 1.5});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.75, 0.75, 24.5, 24.5), 5, 5);
  if (minimized) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 21.5, 14, 2.5), 1.25, 1.25);
  }
  return image;
}

}  // namespace

QImage listArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> kept;
  if (auto it = kept.find(name); it != kept.end()) return it->second;
  QImage image;
  if (name == "FavoriteIcon") image = drawListFavorite();
  else if (name == "WLFrameHidden") image = drawListFrame(true, false);
  else if (name == "WLFrameMinimized") image = drawListFrame(false, true);
  else if (name == "WLFrameMinimizedHidden") image = drawListFrame(true, true);
  else return {};
  kept.emplace(std::string(name), image);
  return image;
}

QImage tintedImage(const QImage& image, const QColor& color) {
  if (image.isNull()) return {};
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(QPointF(0, 0), out.deviceIndependentSize()), color);
  return out;
}

bool isSystemColoredType(long long t) { return t == 1 || t == 2 || t == 3; }

QColor listLabelColor(bool dark) { return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }

QColor listSecondaryLabelColor(bool dark) { return dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128); }

QColor listSelectionColor(long long type, bool dark) {
  const QColor accent(0, 122, 255);
  const QColor selectedContent = dark ? QColor(0, 88, 208) : QColor(0, 99, 225);
  if (type == 2) return accent;
  if (type == 1) return dark ? selectedContent : accent;
  return selectedContent;
}

}  // namespace ui
