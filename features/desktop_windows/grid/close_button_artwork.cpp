#include "features/desktop_windows/grid/close_button_artwork.h"
#include "ui/pixels.h"

#include <map>

#include <QPainter>
#include <QPainterPath>

namespace desktop_windows {

namespace {

struct CloseLook {
  QColor disc, cross;
};

// The disc and cross of each look; the highlight (pressed) image darkens or brightens the disc.
bool lookFor(std::string_view look, bool highlight, CloseLook& out) {
  // clang-format off
  if (look == "")         out = {QColor(60, 60, 60, 200),    QColor(255, 255, 255, 230)};
  else if (look == "Light")    out = {QColor(255, 255, 255, 0), QColor(40, 40, 40, 220)};
  else if (look == "Dark")     out = {QColor(30, 30, 30, 210),  QColor(255, 255, 255, 220)};
  else if (look == "High")     out = {QColor(0, 0, 0, 240),     QColor(255, 255, 255, 255)};
  else if (look == "DarkHigh") out = {QColor(0, 0, 0, 255),     QColor(255, 255, 255, 255)};
  else return false;
  // clang-format on
  if (highlight) out.disc = out.disc.alpha() == 0 ? QColor(0, 0, 0, 50) : out.disc.darker(150);
  return true;
}

QImage drawButton(double side, const CloseLook& look, bool mask) {
  const int px = ui::toPixel(side * 2);
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  // The button is a disc a little inside its square, the cross in its middle third.
  const double inset = side * 0.2, d = side - 2 * inset;
  const QRectF disc(inset, inset, d, d);
  if (mask) {
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(disc);
  } else {
    p.setBrush(look.disc);
    p.setPen(Qt::NoPen);
    p.drawEllipse(disc);
    QPen pen(look.cross, std::max(1.5, side / 16));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double a = side * 0.38, b = side * 0.62;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(a, b), QPointF(b, a));
  }
  p.end();
  image.setDevicePixelRatio(2);
  return image;
}

double sideForSuffix(std::string_view suffix) {
  if (suffix == "_Mini") return 26;
  if (suffix == "_Small") return 28;
  if (suffix == "_Regular") return 30;
  if (suffix == "_Large") return 34;
  return 0;
}

}  // namespace

CloseButtonSize closeButtonSizeForFontSize(double f) {
  if (f <= 11) return {26, "_Mini"};
  if (f <= 13) return {28, "_Small"};
  if (f <= 16) return {30, "_Regular"};
  return {34, "_Large"};
}

QImage closeButtonArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> kept;
  if (const auto it = kept.find(name); it != kept.end()) return it->second;
  const std::size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return {};
  const double side = sideForSuffix(name.substr(underscore));
  std::string_view base = name.substr(0, underscore);
  constexpr std::string_view kPrefix = "DWCloseButton";
  if (side <= 0 || base.substr(0, kPrefix.size()) != kPrefix) return {};
  base.remove_prefix(kPrefix.size());
  QImage image;
  if (base == "Mask") {
    image = drawButton(side, {}, true);
  } else {
    const bool highlight = base.substr(0, 9) == "Highlight";
    if (highlight) base.remove_prefix(9);
    CloseLook look;
    if (!lookFor(base, highlight, look)) return {};
    image = drawButton(side, look, false);
  }
  kept.emplace(std::string(name), image);
  return image;
}

}  // namespace desktop_windows
