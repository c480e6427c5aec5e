#include "ui/thumbnail_artwork.h"

#include <array>
#include <map>
#include <string>

#include <QPainter>
#include <QPainterPath>

#include "ui/pixels.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

constexpr double kArtworkRatio = 2;

// clang-format off
constexpr std::array<std::string_view, 4> kStatusSizeNames = {"Regular", "Small", "Mini", "Large"};
constexpr std::array<std::string_view, 4> kStatusTypeNames = {"Hidden", "Minimized", "MinimizedHidden", "OtherDisplay"};
// clang-format on

QImage blankArtwork(QSizeF points) {
  QImage image(toPixelRounded(points.width() * kArtworkRatio), toPixelRounded(points.height() * kArtworkRatio),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(kArtworkRatio);
  return image;
}

void preparePainter(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // The image's device pixel ratio already maps points to pixels.
}

// Hidden: a ring with a slash through it, centred at c in a circle of diameter e.
void drawHiddenGlyph(QPainter& p, QPointF c, double e) {
  const double r = e * 0.2, w = std::max(1.0, e * 0.09);
  p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  p.drawLine(c + QPointF(-e * 0.27, e * 0.27), c + QPointF(e * 0.27, -e * 0.27));
}

// Minimised: a short rounded bar across the centre.
void drawMinimizedGlyph(QPainter& p, QPointF c, double e) {
  const double w = e * 0.5, h = std::max(1.5, e * 0.12);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), h / 2, h / 2);
}

// Other display: two small screens side by side, the far one filled.
void drawOtherDisplayGlyph(QPainter& p, QSizeF size) {
  const double e = size.height(), sw = e * 0.42, sh = e * 0.32, gap = e * 0.1;
  const double x0 = size.width() / 2 - sw - gap / 2, y0 = e / 2 - sh / 2 - e * 0.04;
  const double pen = std::max(1.0, e * 0.08);
  p.setPen(QPen(Qt::white, pen));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(x0, y0, sw, sh), 1, 1);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(x0 + sw + gap, y0, sw, sh), 1, 1);
  // The stands.
  p.drawLine(QPointF(x0 + sw / 2, y0 + sh + pen), QPointF(x0 + sw / 2, y0 + sh + e * 0.12));
  p.drawLine(QPointF(x0 + sw * 1.5 + gap, y0 + sh + pen), QPointF(x0 + sw * 1.5 + gap, y0 + sh + e * 0.12));
}

QImage statusGlyph(int sizeCode, int type) {
  const QSizeF size = windowStatusFrameSize(sizeCode, type);
  QImage image = blankArtwork(size);
  QPainter p(&image);
  preparePainter(p);
  const double e = size.height();
  switch (type) {
    case 0: drawHiddenGlyph(p, QPointF(size.width() / 2, e / 2), e); break;
    case 1: drawMinimizedGlyph(p, QPointF(size.width() / 2, e / 2), e); break;
    case 2:
      // A little smaller and apart, as the two circles overlap.
      drawMinimizedGlyph(p, QPointF(e * 0.45, e / 2), e * 0.85);
      drawHiddenGlyph(p, QPointF(size.width() - e * 0.45, e / 2), e * 0.85);
      break;
    default: drawOtherDisplayGlyph(p, size); break;
  }
  return image;
}

// Masks: 0 circle, 1 double circle, 2 rectangle, at the frame size of the badge types they shape.
QImage statusMask(int sizeCode, int shape) {
  const int type = shape == 0 ? 0 : shape == 1 ? 2 : 3;
  const QSizeF size = windowStatusFrameSize(sizeCode, type);
  QImage image = blankArtwork(size);
  QPainter p(&image);
  preparePainter(p);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const double e = size.height();
  if (shape == 0) {
    p.drawEllipse(QRectF(0, 0, e, e));
  } else if (shape == 1) {
    QPainterPath both;
    both.setFillRule(Qt::WindingFill);
    both.addEllipse(QRectF(0, 0, e, e));
    both.addEllipse(QRectF(size.width() - e, 0, e, e));
    p.drawPath(both);
  } else {
    p.drawRoundedRect(QRectF(0, 0, size.width(), e), e / 4, e / 4);
  }
  return image;
}

// The resizable mark, 18 points square: a diagonal two-headed arrow on a soft plate; the mark of a
// window that cannot be resized crosses it out.
QImage resizableMark(bool resizable, bool dark, bool high) {
  QImage image = blankArtwork(QSizeF(18, 18));
  QPainter p(&image);
  preparePainter(p);
  const QColor plate = dark ? QColor(0, 0, 0, high ? 200 : 140) : QColor(255, 255, 255, high ? 230 : 180);
  const QColor ink = dark ? QColor(255, 255, 255, high ? 255 : 200) : QColor(0, 0, 0, high ? 230 : 160);
  p.setPen(high ? QPen(ink, 1) : Qt::NoPen);
  p.setBrush(plate);
  p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 4, 4);
  p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QPointF a(5, 13), b(13, 5);
  p.drawLine(a, b);
  p.drawPolyline(QPolygonF({QPointF(5, 9.5), a, QPointF(8.5, 13)}));
  p.drawPolyline(QPolygonF({QPointF(9.5, 5), b, QPointF(13, 8.5)}));
  if (!resizable) {
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
  }
  return image;
}

QImage drawArtwork(std::string_view name) {
  constexpr std::string_view statusPrefix = "WindowStatus";
  if (name.starts_with(statusPrefix)) {
    const std::string_view rest = name.substr(statusPrefix.size());
    const auto underscore = rest.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view kind = rest.substr(0, underscore), sizeName = rest.substr(underscore + 1);
    int sizeCode = -1;
    for (int i = 0; i < 4; ++i)
      if (kStatusSizeNames[i] == sizeName) sizeCode = i;
    if (sizeCode < 0) return {};
    for (int t = 0; t < 4; ++t)
      if (kStatusTypeNames[t] == kind) return statusGlyph(sizeCode, t);
    if (kind == "CircleMask") return statusMask(sizeCode, 0);
    if (kind == "DoubleCircleMask") return statusMask(sizeCode, 1);
    if (kind == "RectangleMask") return statusMask(sizeCode, 2);
    return {};
  }
  constexpr std::string_view markPrefix = "WindowOperation";
  if (name.starts_with(markPrefix)) {
    std::string_view rest = name.substr(markPrefix.size());
    bool resizable = true;
    if (rest.starts_with("Not")) resizable = false, rest.remove_prefix(3);
    if (!rest.starts_with("Resizable")) return {};
    rest.remove_prefix(9);
    const bool dark = rest.starts_with("Dark");
    if (dark) rest.remove_prefix(4);
    const bool high = rest == "High";
    if (!high && !rest.empty()) return {};
    return resizableMark(resizable, dark, high);
  }
  return {};
}

}  // namespace

QImage thumbnailArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> drawn;
  if (auto it = drawn.find(name); it != drawn.end()) return it->second;
  QImage image = drawArtwork(name);
  if (!image.isNull()) drawn.emplace(std::string(name), image);
  return image;
}

}  // namespace ui
