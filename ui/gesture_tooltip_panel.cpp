#include "ui/gesture_tooltip_panel.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QLabel>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/pixels.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

constexpr double kShowDelay = 1.0;
constexpr double kCloseDelay = 3.0;
constexpr double kFadeDuration = 0.2;
constexpr double kFadeStep = 1.0 / 60;

// Ease-out curve of the fade and its inverse (the progress at which it shows a value).
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
double easeOutProgressForValue(double v) { return 1 - std::sqrt(std::clamp(1 - v, 0.0, 1.0)); }

}  // namespace

double MGTooltipPanel::screenEdgeInset() { return MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 5.0 : 4.0; }

MGTooltipPanel::MGTooltipPanel(int level) : MyPanel5(platform::Rect(0, 0, 100, 22), 8320) {
  setLevel(level);
  setHidesOnDeactivate(false);
  setIgnoresMouseEvents(true);
  setBypassesWindowManager(true);
  label_ = new QLabel(this);
  label_->setGeometry(5, 3, 90, 16);
  QFont font = label_->font();
  font.setPixelSize(12);
  label_->setFont(font);
  updateLook();
  // The system's look is followed while it is the panel's.
  appearanceObserver_ = platform::uiServices().addAppearanceObserver([this] {
    if (appearance_ == core::OwnWindowAppearance::System) updateLook();
  });
}

MGTooltipPanel::~MGTooltipPanel() {
  platform::uiServices().removeAppearanceObserver(appearanceObserver_);
  reset();
}

void MGTooltipPanel::setAppearance(core::OwnWindowAppearance appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  updateLook();
}

QColor MGTooltipPanel::textColor() const { return dark_ ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }

void MGTooltipPanel::updateLook() {
  const bool dark = appearance_ == core::OwnWindowAppearance::System ? platform::uiServices().appearance().dark
                                                                     : appearance_ == core::OwnWindowAppearance::Dark;
  if (lookSet_ && dark == dark_) return;
  lookSet_ = true;
  dark_ = dark;
  // The translucent material behind a window's content, and the label colour on it.
  setBackgroundColor(dark ? QColor(40, 40, 40, 220) : QColor(236, 236, 236, 230));
  const QColor text = textColor();
  label_->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4)")
                            .arg(text.red())
                            .arg(text.green())
                            .arg(text.blue())
                            .arg(text.alpha()));
}

QString MGTooltipPanel::text() const { return label_->text(); }

void MGTooltipPanel::stopTimer(std::shared_ptr<platform::Timer>& timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

void MGTooltipPanel::setMouseGestureString(const QString& text, const platform::Rect& screenRect, bool close) {
  const double inset = screenEdgeInset();
  const double ax = screenRect.origin.x + inset, ay = screenRect.origin.y + inset;
  const double aw = std::max(0.0, screenRect.size.width - 2 * inset);
  const double textWidth = ceilF(QFontMetricsF(label_->font()).horizontalAdvance(text));
  const bool visible = isVisiblePanel();
  const double width = std::min(aw, textWidth + 10);
  setFrame(platform::Rect(ax, ay, width, 22));
  label_->setGeometry(5, 3, std::max(0, toPixel(width) - 10), 16);
  // Too wide for the area: truncated in the middle.
  label_->setText(QFontMetricsF(label_->font()).elidedText(text, Qt::ElideMiddle, std::max(0.0, width - 10)));
  stopTimer(closeTimer_);
  platform::TimerOptions once;
  once.mode = platform::RunLoopMode::Common;
  if (close) {
    stopTimer(showTimer_);
    if (visible) {
      once.interval = kCloseDelay;
      closeTimer_ = platform::runtime().scheduleTimer(once, [this](platform::Timer&) { timerClose(); });
    }
    return;
  }
  if (visible || (showTimer_ && showTimer_->isValid())) return;
  once.interval = kShowDelay;
  showTimer_ = platform::runtime().scheduleTimer(once, [this](platform::Timer&) { timerShow(); });
}

void MGTooltipPanel::timerShow() {
  if (alphaValue() < 1.0) setAlphaValue(1.0);
  if (!isVisiblePanel()) orderFront();
  stopTimer(showTimer_);
}

void MGTooltipPanel::timerClose() {
  if (isVisiblePanel() && !fadeTimer_) {
    if (alphaValue() < 0.1) {
      orderOut();
    } else {
      // A partly faded panel continues from where it is.
      fadeProgressAtStart_ = easeOutProgressForValue(1 - alphaValue());
      fadeStart_ = platform::runtime().uptime();
      platform::TimerOptions repeat;
      repeat.interval = kFadeStep;
      repeat.repeats = true;
      repeat.mode = platform::RunLoopMode::Common;
      fadeTimer_ = platform::runtime().scheduleTimer(repeat, [this](platform::Timer&) { stepFade(); });
    }
  }
  stopTimer(closeTimer_);
}

void MGTooltipPanel::stepFade() {
  const double t = std::min(1.0, fadeProgressAtStart_ + (platform::runtime().uptime() - fadeStart_) / kFadeDuration);
  setAlphaValue(1 - easeOut(t));
  if (t >= 1.0) {
    stopTimer(fadeTimer_);
    if (isVisiblePanel()) orderOut();
  }
}

void MGTooltipPanel::reset() {
  stopTimer(showTimer_);
  stopTimer(closeTimer_);
  stopTimer(fadeTimer_);
}

}  // namespace ui
