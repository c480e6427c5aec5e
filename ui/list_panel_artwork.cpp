#include "ui/list_panel_artwork.h"

#include <algorithm>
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

// The minimised mark in a box of `box` points: a small window over a bar, the way a minimised window
// goes to its bar.
void drawMinimizedMark(QPainter& p, const QRectF& box) {
  const double u = box.width() / 12;
  p.setPen(QPen(Qt::white, 1.2 * u));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(box.x() + 2.5 * u, box.y() + 1.5 * u, 7 * u, 5.5 * u), 1 * u, 1 * u);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  QPainterPath arrow;
  arrow.moveTo(box.x() + 4 * u, box.y() + 7.5 * u);
  arrow.lineTo(box.x() + 8 * u, box.y() + 7.5 * u);
  arrow.lineTo(box.x() + 6 * u, box.y() + 9.5 * u);
  arrow.closeSubpath();
  p.drawPath(arrow);
  p.drawRoundedRect(QRectF(box.x() + 1.5 * u, box.y() + 10 * u, 9 * u, 1.4 * u), 0.6 * u, 0.6 * u);
}

// The hidden mark: a window drawn in dashes (there, but not shown).
void drawHiddenMark(QPainter& p, const QRectF& box) {
  const double u = box.width() / 12;
  QPen pen(Qt::white, 1.2 * u);
  pen.setDashPattern({1.6, 1.3});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(box.x() + 1.5 * u, box.y() + 2.5 * u, 9 * u, 7 * u), 1.2 * u, 1.2 * u);
}

// The detail area's badge, 35 by 24 points: one mark at its right end, or both side by side.
QImage drawWindowBadge(bool minimized, bool hidden) {
  QImage image = blankPanelArtwork(35, 24);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (minimized && hidden) {
    drawMinimizedMark(p, QRectF(4, 5, 14, 14));
    drawHiddenMark(p, QRectF(19, 5, 14, 14));
  } else if (minimized) {
    drawMinimizedMark(p, QRectF(19, 5, 14, 14));
  } else {
    drawHiddenMark(p, QRectF(19, 5, 14, 14));
  }
  return image;
}

// The filter icon, 12 points square: each filter's mark, struck through for "except" (state 1).
QImage drawMinHideIcon(int minType, int hideType) {
  QImage image = blankPanelArtwork(12, 12);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const bool both = minType >= 0 && hideType >= 0;
  const auto mark = [&](bool minimized, int state, const QRectF& box) {
    if (minimized) drawMinimizedMark(p, box);
    else drawHiddenMark(p, box);
    if (state == 1) {
      p.setPen(QPen(Qt::white, std::max(1.0, box.width() / 10)));
      p.drawLine(box.bottomLeft() + QPointF(1, -1), box.topRight() + QPointF(-1, 1));
    }
  };
  if (both) {
    mark(true, minType, QRectF(0, 0, 7.5, 7.5));
    mark(false, hideType, QRectF(4.5, 4.5, 7.5, 7.5));
  } else if (minType >= 0) {
    mark(true, minType, QRectF(0, 0, 12, 12));
  } else {
    mark(false, hideType, QRectF(0, 0, 12, 12));
  }
  return image;
}

QImage drawPanelArtwork(std::string_view name) {
  if (name == "AllIconTemplate") return drawAllTemplate();
  if (name == "WLWindowMinimizedHidden") return drawWindowBadge(true, true);
  if (name == "WLWindowMinimized") return drawWindowBadge(true, false);
  if (name == "WLWindowHidden") return drawWindowBadge(false, true);
  {
    // "WLMin0Hide1Icon", "WLMin1Icon", "WLHide0Icon", ...
    std::string_view rest = name;
    const auto take = [&rest](std::string_view part) {
      if (rest.substr(0, part.size()) != part) return false;
      rest.remove_prefix(part.size());
      return true;
    };
    if (take("WL") && (rest.substr(0, 3) == "Min" || rest.substr(0, 4) == "Hide")) {
      int minType = -1, hideType = -1;
      if (take("Min")) {
        if (take("0")) minType = 0;
        else if (take("1")) minType = 1;
        else return {};
      }
      if (take("Hide")) {
        if (take("0")) hideType = 0;
        else if (take("1")) hideType = 1;
        else return {};
      }
      if (rest == "Icon" && (minType >= 0 || hideType >= 0)) return drawMinHideIcon(minType, hideType);
      return {};
    }
  }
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
