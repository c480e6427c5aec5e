#include "features/controls/warp/warp_display_panels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "features/controls/warp/warp_geometry.h"

namespace controls {

namespace {

QFont warpNumberFont() {
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(288);
  return font;
}

// Badge coordinates (y up) to the widget's (y down).
QRectF warpBadgeToWidget(const platform::Rect& r) {
  return QRectF(r.origin.x, kWarpBadgeHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
}

}  // namespace

platform::Size WarpNumberPanel::labelSize() {
  const QFontMetricsF metrics(warpNumberFont());
  return platform::Size{std::ceil(metrics.horizontalAdvance(QStringLiteral("00"))), std::ceil(metrics.height())};
}

WarpNumberPanel::WarpNumberPanel(const platform::Rect& frame, int number, bool darkMode, double alpha)
    : ui::MyPanel3(frame, ui::kWindowStyleMaskNonactivatingPanel), number_(number), dark_(darkMode) {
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
  // Stroked and filled glyphs: light ones outlined in black, or dark ones outlined in light grey.
  p.setPen(QPen(dark_ ? QColor::fromRgbF(0.8, 0.8, 0.8) : Qt::black, 0.8 * 288 / 100));
  p.setBrush(dark_ ? QColor::fromRgbF(0.2, 0.2, 0.2) : Qt::white);
  p.drawPath(glyphs());
}

WarpBadgePanel::WarpBadgePanel(const platform::Rect& frame, std::size_t count, std::size_t displayIndex,
                               std::size_t highlight)
    : ui::MyPanel3(frame, ui::kWindowStyleMaskNonactivatingPanel),
      count_(count),
      displayIndex_(displayIndex),
      highlight_(highlight) {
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

void WarpBadgePanel::paintEvent(QPaintEvent* event) {
  ui::MyPanel3::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgbF(0.93, 0.93, 0.93, 0.9));
  p.drawRoundedRect(QRectF(0, 0, width(), height()), height() / 2.0, height() / 2.0);
  for (std::size_t i = 0; i < count_; ++i) {
    const bool own = i == displayIndex_;
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, own ? 0.45 : 0.225), 1));
    p.setBrush(own ? QColor(Qt::white) : QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    p.drawEllipse(warpBadgeToWidget(warpBadgeDotRect(i)));
  }
  QColor accent = palette().color(QPalette::Highlight);
  accent.setAlphaF(0.7);
  p.setPen(QPen(accent, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(warpBadgeToWidget(warpBadgeRingRect(highlight_)).adjusted(1.5, 1.5, -1.5, -1.5));
}

void WarpDisplayPanels::show(const std::vector<platform::Rect>& screens, std::size_t current, bool darkMode,
                             double alpha) {
  close();
  const platform::Size label = WarpNumberPanel::labelSize();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const platform::Rect numberRect = warpNumberPanelRect(screens[i], label);
    numbers.push_back(std::make_unique<WarpNumberPanel>(numberRect, static_cast<int>(i + 1), darkMode, alpha));
    numbers.back()->orderFront();
    badges.push_back(std::make_unique<WarpBadgePanel>(warpBadgePanelRect(screens[i], numberRect, screens.size()),
                                                      screens.size(), i, current));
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
