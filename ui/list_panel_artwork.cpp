#include "ui/list_panel_artwork.h"

#include <map>

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr double kPanelArtworkRatio = 2;

QImage blankPanelArtwork(double w, double h) {
  QImage image(qRound(w * kPanelArtworkRatio), qRound(h * kPanelArtworkRatio), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(kPanelArtworkRatio);
  return image;
}

// Four small squares: everything.
QImage drawAllTemplate() {
  QImage image = blankPanelArtwork(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(2 + (i % 2) * 7, 2 + (i / 2) * 7, 5, 5), 1, 1);
  return image;
}

// A screen with a filled dot: the one in use.
QImage drawActiveSpaceTemplate() {
  QImage image = blankPanelArtwork(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
  return image;
}

// Two arrows pointing out to the corners: full screen.
QImage drawFullScreenTemplate() {
  QImage image = blankPanelArtwork(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  QPainterPath a;
  a.moveTo(2, 2);
  a.lineTo(8, 2);
  a.lineTo(2, 8);
  a.closeSubpath();
  QPainterPath b;
  b.moveTo(14, 14);
  b.lineTo(8, 14);
  b.lineTo(14, 8);
  b.closeSubpath();
  p.drawPath(a);
  p.drawPath(b);
  return image;
}

// A round bezel of 30 points: a disc with a faint rim, darker while pressed.
QImage drawRoundBezel(bool pressed, bool dark, bool light, bool high) {
  QImage image = blankPanelArtwork(30, 30);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const bool onDark = dark || !light;
  QColor fill = onDark ? QColor(255, 255, 255, pressed ? 90 : 45) : QColor(0, 0, 0, pressed ? 70 : 28);
  QColor rim = onDark ? QColor(255, 255, 255, high ? 200 : 90) : QColor(0, 0, 0, high ? 180 : 70);
  p.setPen(QPen(rim, high ? 1.5 : 1));
  p.setBrush(fill);
  p.drawEllipse(QRectF(1, 1, 28, 28));
  return image;
}

QImage drawPanelArtwork(std::string_view name) {
  if (name == "AllIconTemplate") return drawAllTemplate();
  if (name == "ActiveSpaceIconTemplate") return drawActiveSpaceTemplate();
  if (name == "FullScreenIconTemplate") return drawFullScreenTemplate();
  constexpr std::string_view prefix = "WLRoundButton";
  if (name.substr(0, prefix.size()) != prefix) return {};
  std::string_view rest = name.substr(prefix.size());
  bool pressed;
  if (rest.substr(0, 7) == "Pressed") {
    pressed = true;
    rest.remove_prefix(7);
  } else if (rest.substr(0, 6) == "Normal") {
    pressed = false;
    rest.remove_prefix(6);
  } else {
    return {};
  }
  const auto take = [&rest](std::string_view part) {
    if (rest.substr(0, part.size()) != part) return false;
    rest.remove_prefix(part.size());
    return true;
  };
  const bool dark = take("Dark");
  const bool light = !dark && take("Light");
  const bool high = take("High");
  take("11");
  if (!rest.empty()) return {};
  return drawRoundBezel(pressed, dark, light, high);
}

}  // namespace

QImage listPanelArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> cache;
  if (const auto it = cache.find(name); it != cache.end()) return it->second;
  QImage image = drawPanelArtwork(name);
  if (!image.isNull()) cache.emplace(std::string(name), image);
  return image;
}

std::string roundButtonBezelName(bool pressed, bool darkModeFlag, long long appearanceType, bool highContrastFlag,
                                 std::int32_t systemVersion) {
  std::string name = "WLRoundButton";
  name += pressed ? "Pressed" : "Normal";
  if (systemVersion >= 1200) {
    if (darkModeFlag) name += "Dark";
    else if ((appearanceType == 1 || appearanceType == 2) && !highContrastFlag) name += "Light";
    if (highContrastFlag) name += "High";
    name += "11";
  } else {
    if (darkModeFlag) name += "Dark";
    if (highContrastFlag) name += "High";
    if (systemVersion >= 1100) name += "11";
  }
  return name;
}

}  // namespace ui
