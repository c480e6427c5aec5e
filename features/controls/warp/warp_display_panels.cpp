#include "features/controls/warp/warp_display_panels.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "features/controls/warp/warp_geometry.h"

namespace controls {

namespace {

// Badge coordinates (y up) to the widget's (y down).
QRectF warpBadgeToWidget(const platform::Rect& r) {
  return QRectF(r.origin.x, kWarpBadgeHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
}

}  // namespace

WarpBadgeStyle warpBadgeStyle(bool dark, bool highContrast, const QColor& accent) {
  WarpBadgeStyle s;
  s.outlineWidth = highContrast ? 1 : 0;
  s.outline = dark ? QColor::fromRgbF(1, 1, 1, 0.5) : QColor::fromRgbF(0, 0, 0, 0.7);
  // The popover material the badge stands on.
  s.ground = dark ? QColor::fromRgbF(0.16, 0.16, 0.16, 0.9) : QColor::fromRgbF(0.93, 0.93, 0.93, 0.9);
  s.ring = accent;
  s.ring.setAlphaF(highContrast ? 1.0 : 0.7);
  return s;
}

WarpBadgeDotStyle warpBadgeDotStyle(bool own, bool dark, bool highContrast, bool scale2) {
  WarpBadgeDotStyle s;
  s.borderWidth = dark ? 0 : highContrast ? 1 : scale2 ? 0.5 : 1;
  const double alpha = highContrast ? (own ? 0.9 : 0.54) : scale2 ? (own ? 0.6 : 0.3) : (own ? 0.45 : 0.225);
  s.border = QColor::fromRgbF(0, 0, 0, alpha);
  s.fill = own ? QColor(Qt::white) : QColor::fromRgbF(0.5, 0.5, 0.5, highContrast ? 0.6 : 0.5);
  return s;
}

WarpNumberColours warpNumberColours(bool dark, bool highContrast) {
  if (!dark) return {QColor(Qt::white), QColor(Qt::black)};
  return {QColor::fromRgbF(0.2, 0.2, 0.2), highContrast ? QColor(Qt::white) : QColor::fromRgbF(0.8, 0.8, 0.8)};
}

QFont warpNumberFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setWeight(QFont::Normal);
  font.setPixelSize(288);
  return font;
}

platform::Size WarpNumberPanel::labelSize() {
  const QFontMetricsF metrics(warpNumberFont());
  return platform::Size{std::ceil(metrics.horizontalAdvance(QStringLiteral("00"))), std::ceil(metrics.height())};
}

WarpNumberPanel::WarpNumberPanel(const platform::Rect& frame, int number, bool darkMode, bool highContrast,
                                 double alpha)
    : ui::MyPanel3(frame, ui::kWindowStyleMaskNonactivatingPanel),
      number_(number),
      colours_(warpNumberColours(darkMode, highContrast)) {
  setLevel(97);
  setHasShadow(false);
  setHidesOnDeactivate(false);
  setBackgroundColor(Qt::transparent);
  setCollectionBehavior(ui::kCollectionBehaviorStationary);
  setAlphaValue(alpha);
  setOutlineMask(QRegion(glyphs().toFillPolygon().toPolygon()));
}

QPainterPath WarpNumberPanel::glyphs() const {
  const QFont font = warpNumberFont();
  const QFontMetricsF metrics(font);
  const QString text = QString::number(number_);
  QPainterPath path;
  const double x = (width() - metrics.horizontalAdvance(text)) / 2;
  path.addText(QPointF(x, metrics.ascent()), font, text);
  return path;
}

void WarpNumberPanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel3::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Stroked and filled glyphs.
  p.setPen(QPen(colours_.stroke, 0.8 * 288 / 100));
  p.setBrush(colours_.fill);
  p.drawPath(glyphs());
}

WarpBadgePanel::WarpBadgePanel(const platform::Rect& frame, std::size_t count, std::size_t displayIndex,
                               std::size_t highlight, bool dark, bool highContrast)
    : ui::MyPanel3(frame, ui::kWindowStyleMaskNonactivatingPanel),
      count_(count),
      displayIndex_(displayIndex),
      highlight_(highlight),
      dark_(dark),
      highContrast_(highContrast) {
  setLevel(98);
  setHasShadow(false);
  setHidesOnDeactivate(false);
  setBackgroundColor(Qt::transparent);
  setCollectionBehavior(ui::kCollectionBehaviorStationary);
  const int w = static_cast<int>(frame.size.width), h = static_cast<int>(frame.size.height);
  QPainterPath pill;
  pill.addRoundedRect(QRectF(0, 0, w, h), h / 2.0, h / 2.0);
  setOutlineMask(QRegion(pill.toFillPolygon().toPolygon()));
}

void WarpBadgePanel::setHighlightIndex(std::size_t index) {
  if (index == highlight_) return;
  highlight_ = index;
  update();
}

void WarpBadgePanel::setDisplayIndex(std::size_t index) { displayIndex_ = index; }

void WarpBadgePanel::setAppearance(bool dark, bool highContrast) {
  dark_ = dark;
  highContrast_ = highContrast;
  update();
}

void WarpBadgePanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel3::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const WarpBadgeStyle style = warpBadgeStyle(dark_, highContrast_, palette().color(QPalette::Highlight));
  const QRectF pill(0, 0, width(), height());
  p.setPen(Qt::NoPen);
  p.setBrush(style.ground);
  p.drawRoundedRect(pill, height() / 2.0, height() / 2.0);
  const bool scale2 = devicePixelRatioF() == 2.0;
  for (std::size_t i = 0; i < count_; ++i) {
    const WarpBadgeDotStyle dot = warpBadgeDotStyle(i == displayIndex_, dark_, highContrast_, scale2);
    const QRectF square = warpBadgeToWidget(warpBadgeDotRect(i));
    p.setPen(Qt::NoPen);
    p.setBrush(dot.fill);
    p.drawEllipse(square);
    if (dot.borderWidth > 0) {
      // Borders lie inside the dot.
      const double half = dot.borderWidth / 2;
      p.setPen(QPen(dot.border, dot.borderWidth));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(square.adjusted(half, half, -half, -half));
    }
  }
  p.setPen(QPen(style.ring, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(warpBadgeToWidget(warpBadgeRingRect(highlight_)).adjusted(1.5, 1.5, -1.5, -1.5));
  if (style.outlineWidth > 0) {
    const double half = style.outlineWidth / 2;
    p.setPen(QPen(style.outline, style.outlineWidth));
    p.drawRoundedRect(pill.adjusted(half, half, -half, -half), height() / 2.0 - half, height() / 2.0 - half);
  }
}

void WarpDisplayPanels::show(const std::vector<platform::Rect>& screens, std::size_t current, bool darkMode,
                             bool highContrast, double alpha) {
  close();
  const platform::Size label = WarpNumberPanel::labelSize();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const platform::Rect numberRect = warpNumberPanelRect(screens[i], label);
    numbers.push_back(
        std::make_unique<WarpNumberPanel>(numberRect, static_cast<int>(i + 1), darkMode, highContrast, alpha));
    numbers.back()->orderFront();
    badges.push_back(std::make_unique<WarpBadgePanel>(warpBadgePanelRect(screens[i], numberRect, screens.size()),
                                                      screens.size(), i, current, darkMode, highContrast));
    badges.back()->orderFront();
  }
}

void WarpDisplayPanels::setHighlightIndex(std::size_t index) {
  for (auto& badge : badges) badge->setHighlightIndex(index);
}

void WarpDisplayPanels::close() {
  for (auto& n : numbers)
    if (n->isVisible()) n->close();
  for (auto& b : badges)
    if (b->isVisible()) b->close();
  numbers.clear();
  badges.clear();
}

}  // namespace controls
