#include "preferences/modifier_key_twice/modifier_measure_view.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "core/drawing/window_images.h"
#include "core/localization.h"
#include "platform/key_display_notation.h"
#include "preferences/app_delegate.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"

namespace preferences {

namespace {

constexpr const char* kMeasuringKey = "PreferencesIsMeasuringModifierKey";

QString measureText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The counted modifier flag of a modifier key (Caps Lock is not counted).
platform::ModifierFlags countedFlagOfKey(std::uint16_t keyCode) {
  switch (keyCode) {
    case 56:
    case 60: return platform::kModifierShift;
    case 59:
    case 62: return platform::kModifierControl;
    case 58:
    case 61: return platform::kModifierOption;
    case 55:
    case 54: return platform::kModifierCommand;
    case 63: return platform::kModifierFunction;
    default: return 0;
  }
}

int countedModifiers(platform::ModifierFlags flags) {
  int n = 0;
  for (platform::ModifierFlags f : {platform::kModifierShift, platform::kModifierControl, platform::kModifierOption,
                                    platform::kModifierCommand, platform::kModifierFunction})
    if (flags & f) ++n;
  return n;
}

// Without the program's translation: a modifier key by its Qt name, counted as the left-hand key.
std::optional<std::uint16_t> plainKeyCodeOfEvent(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Shift: return 56;
    case Qt::Key_Control: return 59;
    case Qt::Key_Alt: return 58;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return 55;
    case Qt::Key_Super_R: return 54;
    case Qt::Key_CapsLock: return 57;
    default: return std::nullopt;
  }
}

bool isModifierKeyCode(std::uint16_t keyCode) { return keyCode >= 54 && keyCode <= 63; }

double uptime() { return platform::runtime().uptime(); }

}  // namespace

std::function<std::optional<std::uint16_t>(const QKeyEvent&)> PModifierMeasureView::keyCodeOfEvent;

PModifierMeasureView::PModifierMeasureView(QWidget* parent) : QWidget(parent) {
  setObjectName("modifierMeasureView");
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setMinimumHeight(44);
  measureTextField = new QLabel(measureText(texts::kDoublePressHere), this);
  QFont font = measureTextField->font();
  font.setPointSizeF(13);
  measureTextField->setFont(font);
  measureTextField->setAlignment(Qt::AlignCenter);
  measureTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
  layoutLabel();
  // The program may end while the field has focus: the flag does not outlive it.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { setMeasuring(false); });
}

PModifierMeasureView::~PModifierMeasureView() {
  stopTimer();
  setMeasuring(false);
}

void PModifierMeasureView::setMeasuring(bool on) {
  if (measuringFlag_ == on) return;
  auto* delegate = AppDelegate::shared();
  if (!delegate) return;
  measuringFlag_ = on;
  auto& own = delegate->ownDefaults();
  own.set(kMeasuringKey, platform::PlistValue::boolean(on));
  if (!own.synchronize()) qCWarning(lcPreferences) << "the measuring flag could not be written";
  qCDebug(lcPreferences) << "measuring modifier presses:" << (on ? "on" : "off");
}

void PModifierMeasureView::layoutLabel() {
  const int h = measureTextField->sizeHint().height();
  const int y = static_cast<int>(std::lround(height() / 2.0 - h / 2.0));
  measureTextField->setGeometry(0, y, width(), h);
}

void PModifierMeasureView::setText(const QString& text) {
  if (measureTextField->text() == text) return;
  measureTextField->setText(text);
  qCDebug(lcPreferences).noquote() << "the measuring field shows" << text;
}

void PModifierMeasureView::resetParameters() {
  setText(measureText(texts::kDoublePressHere));
  measureDate.reset();
  measureModifier = 0;
  measureState = 0;
}

void PModifierMeasureView::resetModifierMeasureView() {
  if (mouseInFlag) {
    mouseInFlag = false;
    clearFocus();
  }
  resetParameters();
  measureCount = 0;
  stopTimer();
  const bool changed = backgroundOpacity != 0 || measureOpacity != 0 || measureValue != 0;
  backgroundOpacity = measureOpacity = measureValue = 0;
  if (changed) update();
}

void PModifierMeasureView::mouseEntered() {
  mouseInFlag = true;
  resetParameters();
  measureCount = 0;
  measureValue = 0;
  platform::ModifierFlags held = 0;
  for (std::uint16_t k : heldKeys_) held |= countedFlagOfKey(k);
  measureCount = countedModifiers(held);
  setFocus(Qt::MouseFocusReason);
  setMeasuring(true);
  updateBackgroundOpacity(false);
}

void PModifierMeasureView::mouseExited() {
  mouseInFlag = false;
  if (measureState == 2) {
    const QStringList parts = text().split(": ");
    setText(parts.size() == 2 ? parts[1] : measureText(texts::kDoublePressHere));
  } else {
    setText(measureText(texts::kDoublePressHere));
  }
  measureDate.reset();
  measureModifier = 0;
  measureState = 0;
  measureCount = 0;
  clearFocus();
  setMeasuring(false);
  updateBackgroundOpacity(false);
  updateMeasureOpacity();
}

void PModifierMeasureView::showKeyLabel(std::uint16_t keyCode) {
  const QString left = measureText(texts::kMeasureLeft), right = measureText(texts::kMeasureRight);
  // "Left ⌃", or "Left Ctrl" where the platform names the keys.
  const auto key = [](const char* glyph) { return QString::fromStdString(platform::modifierKeyName(glyph)); };
  QString label;
  switch (keyCode) {
    case 54: label = right + key("⌘"); break;
    case 55: label = left + key("⌘"); break;
    case 56: label = left + key("⇧"); break;
    case 58: label = left + key("⌥"); break;
    case 59: label = left + key("⌃"); break;
    case 60: label = right + key("⇧"); break;
    case 61: label = right + key("⌥"); break;
    case 62: label = right + key("⌃"); break;
    case 63: label = "fn"; break;
    default:
      setText(measureText(texts::kDoublePressHere));
      measureDate.reset();
      measureModifier = 0;
      measureState = 0;
      return;
  }
  setText(label);
}

void PModifierMeasureView::flagsChanged(std::uint16_t keyCode, platform::ModifierFlags flags) {
  if (!mouseInFlag) return;
  const int n = countedModifiers(flags);
  if (n == 0) {
    measureCount = 0;
    return;
  }
  if (n != 1 || measureCount != 0) {
    resetParameters();
    measureCount = n;
    updateMeasureValue();
    return;
  }
  if (measureState == 2) {
    measureDate = uptime();
    measureModifier = keyCode;
    measureState = 1;
    newMeasureValue.reset();
    measureValue = 0;
    update();
    showKeyLabel(keyCode);
  } else if (measureState == 1 && keyCode == measureModifier && measureDate) {
    const double seconds = uptime() - *measureDate;
    setText(QString("%1: %2 %3")
                .arg(text())
                .arg(seconds, 0, 'f', 2)
                .arg(QString::fromStdString(core::localizedString(texts::kSeconds))));
    measureDate.reset();
    measureModifier = 0;
    measureState = 2;
  } else if (measureState == 1) {
    measureDate = uptime();
    measureModifier = keyCode;
    newMeasureValue.reset();
    measureValue = 0;
    update();
    showKeyLabel(keyCode);
  } else {
    measureDate = uptime();
    measureModifier = keyCode;
    measureState = 1;
    showKeyLabel(keyCode);
  }
  hidePointerUntilMoved();
  measureCount = n;
  updateMeasureValue();
}

void PModifierMeasureView::keyDown() {
  if (!mouseInFlag) return;
  hidePointerUntilMoved();
  resetParameters();
  updateMeasureOpacity();
}

void PModifierMeasureView::buttonDown() {
  resetParameters();
  updateBackgroundOpacity(true);
  updateMeasureOpacity();
}

void PModifierMeasureView::buttonUp() { updateBackgroundOpacity(false); }

void PModifierMeasureView::hidePointerUntilMoved() {
  if (pointerHidden_) return;
  pointerHidden_ = true;
  setCursor(Qt::BlankCursor);
}

// ---- animations

void PModifierMeasureView::updateBackgroundOpacity(bool pressed) {
  startAnimation(backgroundOpacity, newBackgroundOpacity, backgroundAnimation_, mouseInFlag && !pressed ? 1.0 : 0.0);
}

void PModifierMeasureView::updateMeasureValue() {
  if (measureState < 1) {
    newMeasureValue.reset();
    measureValue = 0;
  } else {
    if (measureOpacity < 1) {
      newMeasureOpacity.reset();
      measureOpacity = 1;
    }
    startAnimation(measureValue, newMeasureValue, measureValueAnimation_, measureState == 1 ? 0.5 : 1.0);
  }
  update();
}

void PModifierMeasureView::updateMeasureOpacity() {
  if (measureOpacity == 0) {
    newMeasureOpacity.reset();
    return;
  }
  if (measureValue <= 0) {
    newMeasureOpacity.reset();
    measureOpacity = 0;
    update();
    return;
  }
  startAnimation(measureOpacity, newMeasureOpacity, measureOpacityAnimation_, 0.0);
}

void PModifierMeasureView::startAnimation(double& value, std::optional<double>& target, Animation& animation,
                                          double newTarget) {
  if (newTarget == value) {
    if (drawTimer_) target.reset();
    return;
  }
  if (drawTimer_ && target && *target == newTarget) return;
  target = newTarget;
  animation.progress =
      MyMethod::animationProgressForValue(1.0 - std::fabs(value - newTarget), MyMethod::AnimationCurve::EaseOut);
  if (drawTimer_) return;
  timerDate_ = uptime();
  const double rate = drawRefreshRate();
  QPointer<PModifierMeasureView> alive(this);
  drawTimer_ = platform::runtime().scheduleTimer({1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
                                                 [alive](platform::Timer&) {
                                                   if (alive) alive->timerDraw();
                                                 });
}

void PModifierMeasureView::stopTimer() {
  if (drawTimer_) drawTimer_->invalidate();
  drawTimer_.reset();
  newBackgroundOpacity.reset();
  newMeasureOpacity.reset();
  newMeasureValue.reset();
}

void PModifierMeasureView::timerDraw() {
  const double now = uptime();
  const double dt = (now - timerDate_) * 4.0;
  bool moving = false;
  auto fade = [&](double& value, std::optional<double>& target, Animation& animation) {
    if (!target || value == *target) return;
    animation.progress += dt;
    const double e =
        MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, std::min(1.0, animation.progress));
    if (*target == 1.0) value = std::min(e, *target);
    else value = std::max(1.0 - e, *target);
    if (value == *target) target.reset();
    else moving = true;
    update();
  };
  fade(backgroundOpacity, newBackgroundOpacity, backgroundAnimation_);
  fade(measureOpacity, newMeasureOpacity, measureOpacityAnimation_);
  if (newMeasureValue && measureValue != *newMeasureValue && measureState > 0) {
    measureValueAnimation_.progress += dt;
    const double e = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut,
                                                   std::min(1.0, measureValueAnimation_.progress));
    measureValue = e * *newMeasureValue;
    if (measureValue >= *newMeasureValue) {
      measureValue = *newMeasureValue;
      newMeasureValue.reset();
    } else {
      moving = true;
    }
    update();
  }
  if (!moving) {
    if (drawTimer_) drawTimer_->invalidate();
    drawTimer_.reset();
  } else {
    timerDate_ = now;
  }
}

double PModifierMeasureView::drawRefreshRate() const {
  // The settings window keeps its screen's rate (it changes only with the screen).
  if (window()) {
    const double kept = window()->property("windowScreenRefreshRate").toDouble();
    if (kept > 0) return kept;
  }
  QScreen* screen = window() && window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen && screen->refreshRate() > 0) return screen->refreshRate();
  return 60.0;
}

// ---- Qt events

void PModifierMeasureView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  mouseEntered();
}

void PModifierMeasureView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  mouseExited();
}

void PModifierMeasureView::keyPressEvent(QKeyEvent* event) {
  if (!mouseInFlag) return QWidget::keyPressEvent(event);
  const auto code = keyCodeOfEvent ? keyCodeOfEvent(*event) : plainKeyCodeOfEvent(*event);
  qCDebug(lcPreferences) << "key down" << event->key() << Qt::hex << event->nativeVirtualKey() << Qt::dec
                         << event->nativeScanCode() << (code ? *code : -1);
  if (code && isModifierKeyCode(*code)) {
    if (event->isAutoRepeat() || heldKeys_.count(*code)) return;
    heldKeys_.insert(*code);
  } else {
    keyDown();
    return;
  }
  platform::ModifierFlags flags = 0;
  for (std::uint16_t k : heldKeys_) flags |= countedFlagOfKey(k);
  flagsChanged(*code, flags);
}

void PModifierMeasureView::keyReleaseEvent(QKeyEvent* event) {
  const auto code = keyCodeOfEvent ? keyCodeOfEvent(*event) : plainKeyCodeOfEvent(*event);
  if (!code || !isModifierKeyCode(*code) || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
  heldKeys_.erase(*code);
  if (!mouseInFlag) return;
  platform::ModifierFlags flags = 0;
  for (std::uint16_t k : heldKeys_) flags |= countedFlagOfKey(k);
  flagsChanged(*code, flags);
}

void PModifierMeasureView::mousePressEvent(QMouseEvent* event) {
  if (!mouseInFlag) return QWidget::mousePressEvent(event);
  buttonDown();
}

void PModifierMeasureView::mouseReleaseEvent(QMouseEvent* event) {
  if (!mouseInFlag) return QWidget::mouseReleaseEvent(event);
  buttonUp();
}

void PModifierMeasureView::mouseMoveEvent(QMouseEvent* event) {
  if (pointerHidden_) {
    pointerHidden_ = false;
    unsetCursor();
  }
  QWidget::mouseMoveEvent(event);
}

void PModifierMeasureView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  setMeasuring(true);
}

void PModifierMeasureView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  heldKeys_.clear();
  setMeasuring(false);
}

void PModifierMeasureView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  setMeasuring(false);
}

void PModifierMeasureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutLabel();
  if (window()) {
    const QPoint at = mapTo(window(), QPoint(0, 0));
    qCDebug(lcPreferences) << "the measuring field lies at" << at.x() << at.y() << width() << height()
                           << "in its window";
  }
}

void PModifierMeasureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette pal = palette();
  const QColor base = pal.color(QPalette::Base);
  const QColor emphasized = pal.color(QPalette::AlternateBase).darker(104);
  auto blend = [](const QColor& a, const QColor& b, double f) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                            a.blueF() + (b.blueF() - a.blueF()) * f, a.alphaF() + (b.alphaF() - a.alphaF()) * f);
  };
  const double o = std::clamp(backgroundOpacity, 0.0, 1.0);
  const QRectF fillRect = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath fill;
  fill.addRoundedRect(fillRect, 4, 4);
  p.fillPath(fill, blend(base, emphasized, o));
  QPainterPath border;
  border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
  p.setPen(QPen(pal.color(QPalette::Mid), 1.0));
  p.drawPath(border);
  if (measureValue > 0) {
    QColor bar = pal.color(QPalette::Highlight);
    bar.setAlphaF(0.3 * (measureOpacity < 1 ? measureOpacity : 1.0));
    QRectF clip = fillRect;
    if (measureValue < 1) clip.setWidth(clip.width() * measureValue);
    p.save();
    p.setClipRect(clip);
    p.fillPath(fill, bar);
    p.restore();
  }
  if (hasFocus()) {
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
    p.setPen(QPen(pal.color(QPalette::Highlight), 2.0));
    p.drawPath(ring);
  }
}

}  // namespace preferences
