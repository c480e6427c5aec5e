#include "ui/list_panel_artwork.h"

#include <algorithm>
#include <map>

#include <QPainter>
#include <QPainterPath>

#include "core/system/system_version_codes.h"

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

// The round buttons' glyphs, 16 points, white (the button tints them for its look): close, minimise,
// enlarge and take back, and the right click's alternates quit, hide and screenshot.
QImage drawButtonGlyph(std::string_view kind) {
  QImage image = blankPanelArtwork(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (kind == "Close") {
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
  } else if (kind == "Minimize") {
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
  } else if (kind == "Expand" || kind == "ExpandOff") {
    // Two corners pointing out (enlarge) or in (take back).
    const bool out = kind == "Expand";
    const double a = out ? 3.5 : 6.5, b = out ? 6.5 : 3.5;
    p.drawPolyline(QPolygonF({QPointF(3.5, b + 0.01), QPointF(a, a), QPointF(b, 3.5)}));
    p.drawLine(QPointF(3.5, 3.5), QPointF(7, 7));
    p.drawPolyline(QPolygonF({QPointF(12.5, 16 - b), QPointF(16 - a, 16 - a), QPointF(16 - b, 12.5)}));
    p.drawLine(QPointF(12.5, 12.5), QPointF(9, 9));
  } else if (kind == "Quit") {
    p.drawArc(QRectF(3.5, 4, 9, 9), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 2.5), QPointF(8, 8));
  } else if (kind == "Hide") {
    pen.setWidthF(1.3);
    pen.setDashPattern({1.6, 1.3});
    p.setPen(pen);
    p.drawRoundedRect(QRectF(2.5, 4, 11, 8.5), 1.5, 1.5);
  } else if (kind == "Screenshot") {
    pen.setWidthF(1.3);
    p.setPen(pen);
    p.drawRoundedRect(QRectF(2, 5, 12, 8.5), 1.5, 1.5);
    p.drawEllipse(QPointF(8, 9.2), 2.4, 2.4);
    p.drawLine(QPointF(6, 5), QPointF(7, 3.5));
    p.drawLine(QPointF(7, 3.5), QPointF(9, 3.5));
    p.drawLine(QPointF(9, 3.5), QPointF(10, 5));
  } else {
    return {};
  }
  return image;
}

QImage drawPanelArtwork(std::string_view name) {
  if (name == "AllIconTemplate") return drawAllTemplate();
  if (name == "WLWindowMinimizedHidden") return drawWindowBadge(true, true);
  if (name == "WLWindowMinimized") return drawWindowBadge(true, false);
  if (name == "WLWindowHidden") return drawWindowBadge(false, true);
  {
    // "WLCloseTemplate", "WLExpandOffTemplate", ...
    constexpr std::string_view head = "WL", tail = "Template";
    if (name.size() > head.size() + tail.size() && name.substr(0, head.size()) == head &&
        name.substr(name.size() - tail.size()) == tail)
      if (QImage glyph = drawButtonGlyph(name.substr(head.size(), name.size() - head.size() - tail.size()));
          !glyph.isNull())
        return glyph;
  }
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
  if (systemVersion >= MyMethod::kSystemVersion12) {
    if (darkModeFlag) name += "Dark";
    else if ((appearanceType == 1 || appearanceType == 2) && !highContrastFlag) name += "Light";
    if (highContrastFlag) name += "High";
    name += "11";
  } else {
    if (darkModeFlag) name += "Dark";
    if (highContrastFlag) name += "High";
    if (systemVersion >= MyMethod::kSystemVersion11) name += "11";
  }
  return name;
}

}  // namespace ui
