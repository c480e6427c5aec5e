#include "features/controls/stage/stage_panel_views.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "ui/control_state_transformers.h"

namespace controls {

namespace {
constexpr double kStageFadeSeconds = 0.25;
constexpr double kStageFadeStep = 1.0 / 60;

QFont stageNumberFont() {
  QFont f;
  f.setPixelSize(22);
  f.setWeight(QFont::Light);
  return f;
}
}  // namespace

SMPanelView::SMPanelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

QRectF SMPanelView::pillRect(const QRectF& bounds) {
  const QRectF inset = bounds.adjusted(2, 2, -2, -2);
  return inset.width() > 0 && inset.height() > 0 ? inset : QRectF();
}

void SMPanelView::paintEvent(QPaintEvent*) {
  const QRectF pill = pillRect(QRectF(rect()));
  if (pill.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double radius = std::min(pill.width(), pill.height()) / 2;
  QPainterPath path;
  path.addRoundedRect(pill, radius, radius);
  p.fillPath(path, ui::labelColor());
}

SMNumberPanelView::SMNumberPanelView(const QRect& frame, long index, QWidget* parent) : QWidget(parent), index_(index) {
  setGeometry(frame);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

SMNumberPanelView::~SMNumberPanelView() { stopFade(); }

void SMNumberPanelView::stopFade() {
  if (fade_) fade_->invalidate();
  fade_.reset();
}

void SMNumberPanelView::setHighContrast(bool highContrast) {
  if (highContrast_ == highContrast) return;
  highContrast_ = highContrast;
  update();
}

void SMNumberPanelView::setHighlighted(bool value, bool animate) {
  if (value == highlighted_) {
    // Without animation the current value ends a fade in progress at its end state.
    if (!animate && fade_) {
      stopFade();
      opacity_ = highlighted_ ? 1 : 0;
      update();
    }
    return;
  }
  highlighted_ = value;
  const double target = value ? 1 : 0;
  stopFade();
  if (!animate) {
    opacity_ = target;
    update();
    return;
  }
  fadeFrom_ = opacity_;
  fadeStart_ = platform::runtime().uptime();
  platform::TimerOptions o;
  o.interval = kStageFadeStep;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  fade_ = platform::runtime().scheduleTimer(o, [this, target](platform::Timer&) {
    const double t = std::clamp((platform::runtime().uptime() - fadeStart_) / kStageFadeSeconds, 0.0, 1.0);
    opacity_ = fadeFrom_ + (target - fadeFrom_) * t;
    update();
    if (t >= 1) stopFade();
  });
}

void SMNumberPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  if (opacity_ > 0) {
    // A frame of width t along the badge's rounded outline, filled even-odd.
    const double t = frameWidth(highContrast_);
    const double radius = std::max(0.0, MyMethod::panelRoundedCornerRadius() - t);
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(bounds);
    frame.addRoundedRect(bounds.adjusted(t, t, -t, -t), radius, radius);
    p.setOpacity(opacity_);
    p.fillPath(frame, palette().color(QPalette::Highlight));
    p.setOpacity(1);
  }
  const QFont font = stageNumberFont();
  p.setFont(font);
  p.setPen(ui::labelColor());
  const double h = QFontMetricsF(font).height();
  const QRectF line(bounds.x(), std::ceil(bounds.center().y() - h / 2), bounds.width(), std::round(h));
  p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, text());
}

}  // namespace controls
