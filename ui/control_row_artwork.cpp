// control_row_artwork.cpp: the control row's marks and knobs, drawn with painter paths.
#include "ui/control_row_artwork.h"

#include <cmath>
#include <map>
#include <string>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "ui/pixels.h"

namespace ui {
namespace {

constexpr double kControlArtScale = 2;  // pixels a point

bool stripSuffix(std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  s.resize(s.size() - suffix.size());
  return true;
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
  QPainterPath p;
  p.moveTo(a);
  p.lineTo(b);
  p.lineTo(c);
  p.closeSubpath();
  return p;
}

// A circular arrow around (cx, cy) with its head at the end of the arc; `clockwise` as seen.
void circularArrow(QPainter& p, QPointF c, double r, bool clockwise, const QColor& colour) {
  QPainterPath arc;
  const double start = clockwise ? 120 : 60, sweep = clockwise ? -300 : 300;
  arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start);
  arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, sweep * 0.85);
  p.strokePath(arc, QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
  const QPointF end = arc.currentPosition();
  const double a = (start + sweep * 0.85) * M_PI / 180;
  // Tangent direction of the arc's end (screen y grows down).
  const double dir = clockwise ? -1 : 1;
  const QPointF t(-std::sin(a) * dir, -std::cos(a) * dir);
  const QPointF n(t.y(), -t.x());
  p.fillPath(triangle(end + t * 3.2, end + n * 2.6, end - n * 2.6), colour);
}

// Draws the mark of `base` into a 16 by 16 point box; false for an unknown base.
bool drawControlMark(QPainter& p, const std::string& base, const QColor& colour) {
  const QPen line(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  auto fill = [&](const QPainterPath& path) { p.fillPath(path, colour); };
  auto bar = [&](double x, double y, double w, double h) { p.fillRect(QRectF(x, y, w, h), colour); };
  if (base == "Play") {
    fill(triangle({5, 3}, {13, 8}, {5, 13}));
  } else if (base == "Pause") {
    bar(4.5, 3.5, 2.5, 9), bar(9, 3.5, 2.5, 9);
  } else if (base == "PlayerStop" || base == "Stop") {
    if (base == "Stop") {
      p.setPen(line);
      p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
      p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    } else {
      bar(4, 4, 8, 8);
    }
  } else if (base == "PlayerPrevious") {
    bar(2.5, 4, 1.6, 8);
    fill(triangle({9, 4}, {4, 8}, {9, 12}));
    fill(triangle({14, 4}, {9, 8}, {14, 12}));
  } else if (base == "PlayerNext") {
    bar(11.9, 4, 1.6, 8);
    fill(triangle({7, 4}, {12, 8}, {7, 12}));
    fill(triangle({2, 4}, {7, 8}, {2, 12}));
  } else if (base.rfind("SkipBack", 0) == 0 || base.rfind("SkipAhead", 0) == 0) {
    const bool back = base.rfind("SkipBack", 0) == 0;
    std::string seconds = base.substr(back ? 8 : 9);
    if (seconds.size() < 2 || seconds.back() != 's') return false;
    seconds.pop_back();
    for (char ch : seconds)
      if (ch < '0' || ch > '9') return false;
    circularArrow(p, {8, 8}, 6.2, !back, colour);
    QFont f;
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromStdString(seconds));
  } else if (base == "LoopOn" || base == "LoopOff") {
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 4.5, 11, 7), 3, 3);
    fill(triangle({9, 2.5}, {11.5, 4.5}, {9, 6.5}));
    if (base == "LoopOff") p.drawLine(QPointF(2, 14), QPointF(14, 2));
  } else if (base == "TabPrevious" || base == "TabNext" || base == "Back" || base == "Forward") {
    const bool left = base == "TabPrevious" || base == "Back";
    const bool tab = base.rfind("Tab", 0) == 0;
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    if (tab) {
      p.drawRect(QRectF(2.5, 3.5, 11, 9));
      p.drawLine(QPointF(2.5, 6), QPointF(13.5, 6));
    }
    // A chevron: small inside the tab, larger on its own.
    const double cy = tab ? 9.25 : 8, half = tab ? 2.25 : 4.5, w = tab ? 2.5 : 4.5;
    const double tip = left ? 8 - w / 2 : 8 + w / 2, back = left ? tip + w : tip - w;
    p.drawLine(QPointF(back, cy - half), QPointF(tip, cy));
    p.drawLine(QPointF(tip, cy), QPointF(back, cy + half));
  } else if (base == "Refresh") {
    circularArrow(p, {8, 8}, 5.5, true, colour);
  } else if (base == "VolumeDown" || base == "VolumeUp") {
    QPainterPath speaker;
    speaker.moveTo(2, 6);
    speaker.lineTo(4.5, 6);
    speaker.lineTo(8, 3);
    speaker.lineTo(8, 13);
    speaker.lineTo(4.5, 10);
    speaker.lineTo(2, 10);
    speaker.closeSubpath();
    fill(speaker);
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 5, 5, 6), -50 * 16, 100 * 16);
    if (base == "VolumeUp") {
      p.drawArc(QRectF(5, 3, 8, 10), -55 * 16, 110 * 16);
      p.drawArc(QRectF(4, 1, 11, 14), -55 * 16, 110 * 16);
    }
  } else if (base == "ScrollDown" || base == "ScrollUp") {
    const bool up = base == "ScrollUp";
    p.setPen(line);
    p.drawLine(QPointF(8, 3), QPointF(8, 13));
    const double tip = up ? 3 : 13, wing = up ? 7.5 : 8.5;
    p.drawLine(QPointF(8, tip), QPointF(4, wing));
    p.drawLine(QPointF(8, tip), QPointF(12, wing));
  } else {
    return false;
  }
  return true;
}

QImage newImage(double points) {
  QImage image(toPixel(points * kControlArtScale), toPixel(points * kControlArtScale),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kControlArtScale);
  image.fill(Qt::transparent);
  return image;
}

QImage drawMarkImage(std::string base, bool templateForm, bool pushed) {
  QImage image = newImage(16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QColor colour = Qt::black;
  if (!templateForm) {
    // A picture: a small bezel with a dark mark, darker while pressed.
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.8));
    p.setBrush(pushed ? QColor(170, 170, 170) : QColor(245, 245, 245));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    colour = pushed ? QColor(20, 20, 20) : QColor(70, 70, 70);
    p.translate(8, 8);
    p.scale(0.8, 0.8);
    p.translate(-8, -8);
  }
  if (!drawControlMark(p, base, colour)) return {};
  return image;
}

// "WLControlSliderKnob" + "Normal"/"Pressed" + ["Dark" | "Light"] + ["High"] + ["11"].
QImage drawKnob(std::string rest) {
  bool pressed = false;
  if (rest.rfind("Pressed", 0) == 0) {
    pressed = true;
    rest.erase(0, 7);
  } else if (rest.rfind("Normal", 0) == 0) {
    rest.erase(0, 6);
  } else {
    return {};
  }
  stripSuffix(rest, "11");
  const bool high = stripSuffix(rest, "High");
  bool dark = false;
  if (rest == "Dark") {
    dark = true;
  } else if (rest != "Light" && !rest.empty()) {
    return {};
  }
  QImage image = newImage(16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QColor face = dark ? QColor(150, 150, 150) : QColor(255, 255, 255);
  if (pressed) face = face.darker(125);
  p.setPen(QPen(high ? QColor(0, 0, 0) : QColor(0, 0, 0, dark ? 140 : 70), high ? 1.2 : 0.7));
  p.setBrush(face);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  return image;
}

QImage drawControlRowArtwork(std::string name) {
  if (name.rfind("WLControlSliderKnob", 0) == 0) return drawKnob(name.substr(19));
  bool templateForm = false;
  if (stripSuffix(name, "Template")) {
    templateForm = true;
  } else if (!stripSuffix(name, "Image")) {
    return {};
  }
  stripSuffix(name, "11");
  const bool pushed = !templateForm && stripSuffix(name, "Push");
  return drawMarkImage(name, templateForm, pushed);
}

}  // namespace

QImage controlRowArtworkNamed(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  QImage image = drawControlRowArtwork(std::string(name));
  cache.emplace(std::string(name), image);
  return image;
}

bool controlRowArtworkIsTemplate(std::string_view name) {
  return name.size() >= 8 && name.substr(name.size() - 8) == "Template";
}

}  // namespace ui
