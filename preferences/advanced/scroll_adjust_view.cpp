#include "preferences/advanced/scroll_adjust_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/drawing/window_images.h"
#include "core/localization.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"

namespace preferences {

namespace {

QString scrollText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// Rounds to the nearest whole point, halves away from zero, in single precision.
double roundPoint(double v) { return std::round(static_cast<float>(v)); }

}  // namespace

double ScrollAdjustSettings::thresholdOf(double stored) {
  return std::max(0.01, static_cast<double>(static_cast<float>(stored)));
}
double ScrollAdjustSettings::conversionOf(double stored) {
  return std::max(0.1, static_cast<double>(static_cast<float>(stored)));
}

void ScrollAdjustArithmetic::resetParameters() {
  runningScrollWheel = swipeFlag = totalDelta1Flag = totalDelta2Flag = false;
  scrollMovement = maxScrollMovement = 0;
  scrollDelta1 = scrollDelta2 = totalDelta1 = totalDelta2 = beforeTotalDelta = maxScrollDelta = 0;
  beforeDelta1 = beforeDelta2 = 0;
}

ScrollAdjustArithmetic::Outcome ScrollAdjustArithmetic::scrollWheel(const ScrollWheelInput& in, bool precise,
                                                                    const ScrollAdjustSettings& s, int rows,
                                                                    int& selectedRow) {
  using M = ScrollWheelInput::Momentum;
  if (in.momentum == M::Continued) return Outcome::Ignored;
  if (precise != in.precise) return Outcome::Mismatch;
  const double dy = in.dy;
  double v = dy, h = 0;
  bool swipe = false;
  if (s.horizontalMode == 1) {
    h = s.horizontalInvert ? -in.dx : in.dx;
  } else if (s.horizontalMode == 2) {
    const double dx = in.dx;
    const double dxi = s.horizontalInvert ? -dx : dx;
    if (std::fabs(dx) < std::fabs(dy)) {
      h = 0;
    } else if (in.momentum == M::Began && std::fabs(dx) > 5.0) {
      swipe = true;
      v = 0;
      h = dxi > 0 ? 0.01 : -0.01;
    } else {
      return Outcome::Ignored;
    }
  }
  if (!swipe && v == 0 && h == 0) return Outcome::Ignored;
  if (s.invert) {
    v = -v;
    h = -h;
  }
  scrollDelta1 = swipe ? 0 : v;
  scrollDelta2 = swipe ? 0 : h;
  swipeFlag = swipe;
  const double dt = in.timestamp - beforeScrollTimestamp;
  if (swipe || dt > 2.0) totalDelta1 = totalDelta2 = 0;
  if (runningScrollWheel && (swipe || dt > 0.25)) runningScrollWheel = false;
  totalDelta1 += v;
  totalDelta2 += h;
  beforeScrollTimestamp = in.timestamp;

  const double t1 = totalDelta1, t2 = totalDelta2, thr = s.threshold;
  enum class Axis { None, Vertical, Horizontal } fires = Axis::None;
  if (swipe) {
    fires = Axis::Horizontal;
  } else if (s.horizontalMode == 1) {
    if (std::fabs(t1) < thr) fires = std::fabs(t2) >= thr ? Axis::Horizontal : Axis::None;
    else fires = (std::fabs(t2) >= thr && std::fabs(t2) > std::fabs(t1)) ? Axis::Horizontal : Axis::Vertical;
  } else if (std::fabs(t1) >= thr) {
    fires = Axis::Vertical;
  }

  if (fires == Axis::None) {
    auto tolerate = [](double& total, double d, bool& flag) {
      if (total * d < 0) {
        if (flag) {
          flag = false;
          total = 0;
        } else {
          flag = true;
        }
      } else if (d != 0) {
        flag = false;
      }
    };
    tolerate(totalDelta1, v, totalDelta1Flag);
    tolerate(totalDelta2, h, totalDelta2Flag);
  } else {
    const bool horizontal = fires == Axis::Horizontal;
    const double total = horizontal ? totalDelta2 : totalDelta1;
    const double d = horizontal ? h : v;
    std::int32_t m;
    if (!s.conversion) {
      m = d > 0 ? 1 : -1;
    } else {
      const auto rows = static_cast<std::int32_t>(std::ceil(static_cast<float>(std::fabs(d) / s.conversionValue)));
      m = d > 0 ? rows : -rows;
    }
    scrollMovement = m;
    const double stored = horizontal ? scrollDelta2 : scrollDelta1;
    if (beforeTotalDelta * total <= 0) {
      maxScrollDelta = 0;
      maxScrollMovement = 0;
    }
    if (std::fabs(stored) > std::fabs(maxScrollDelta)) {
      maxScrollDelta = stored;
      maxScrollMovement = m;
    }
    if (runningScrollWheel && beforeTotalDelta * total <= 0) runningScrollWheel = false;
    const int n = rows;
    const int sel = selectedRow;
    std::optional<int> target;
    if (sel < 0 || sel >= n) {
      target = scrollMiddleRow(n);
    } else if (m > 0) {
      if (sel == 0) {
        target = runningScrollWheel ? 0 : n - 1;
      } else {
        target = sel - m;
        if (*target <= 0) {
          target = 0;
          runningScrollWheel = true;
        }
      }
    } else if (m < 0) {
      if (sel == n - 1) {
        target = runningScrollWheel ? n - 1 : 0;
      } else {
        target = sel - m;
        if (*target >= n - 1) {
          target = n - 1;
          runningScrollWheel = true;
        }
      }
    }
    if (target && *target != sel && *target >= 0 && *target < n) selectedRow = *target;
    beforeTotalDelta = total;
    totalDelta1 = totalDelta2 = 0;
    totalDelta1Flag = totalDelta2Flag = false;
  }
  // The caller shows the readings, then the last non-zero deltas are kept.
  pendingV_ = v;
  pendingH_ = h;
  return Outcome::Shown;
}

void ScrollAdjustArithmetic::keepDirections() {
  if (pendingV_ != 0) beforeDelta1 = pendingV_;
  if (pendingH_ != 0) beforeDelta2 = pendingH_;
  pendingV_ = pendingH_ = 0;
}

QString scrollNumberText(double x) {
  if (x > 9999.99 || x < -9999.99) return "+9999.99";
  if (x == 0) return "0.00";
  return QString::asprintf("%.2f", std::fabs(x));
}

QString scrollArrowText(double x, double before) {
  const QString up = QString::fromUtf8("↑"), down = QString::fromUtf8("↓");
  if (x > 0) return up;
  if (x < 0) return down;
  if (before > 0) return up;
  if (before < 0) return down;
  return {};
}

QString scrollCountText(std::int32_t m, const QString& zero) {
  const QString up = QString::fromUtf8("↑ "), down = QString::fromUtf8("↓ ");
  if (m > 999) return up + "+999";
  if (m >= 1) return up + QString::number(m);
  if (m < -999) return down + "+999";
  if (m <= -1) return down + QString::number(-m);
  return zero;
}

// ---- the view

PScrollAdjustView::PScrollAdjustView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(220, 150);
  scrollTextField = makeField(scrollText(texts::kScrollHere), false, Qt::AlignCenter);
  deltaTextField = makeField(scrollText(texts::kScrollDelta), false, Qt::AlignCenter);
  deltaValueTextField = makeField("00", true, Qt::AlignRight | Qt::AlignVCenter);
  valueH_ = deltaValueTextField->sizeHint().height();
  deltaArrowTextField = makeField(QString::fromUtf8("↑"), false, Qt::AlignLeft | Qt::AlignVCenter);
  totalTextField = makeField(scrollText(texts::kScrollTotal), false, Qt::AlignCenter);
  totalValueTextField = makeField("00", true, Qt::AlignRight | Qt::AlignVCenter);
  totalH_ = totalValueTextField->sizeHint().height();
  movementTextField = makeField(scrollText(texts::kScrollMovement), false, Qt::AlignCenter);
  movementValueTextField = makeField(QString::fromUtf8("↑ 0"), true, Qt::AlignCenter);
  maxTextField = makeField(scrollText(texts::kScrollMaximum), false, Qt::AlignCenter);
  maxDeltaTextField = makeField("00", true, Qt::AlignRight | Qt::AlignVCenter);
  maxMovementTextField = makeField(QString::fromUtf8("↑ 0"), true, Qt::AlignLeft | Qt::AlignVCenter);
  layoutFields();
  for (QLabel* f : {deltaTextField, deltaValueTextField, deltaArrowTextField, totalTextField, totalValueTextField,
                    movementTextField, movementValueTextField, maxTextField, maxDeltaTextField, maxMovementTextField})
    f->setText(QString());
  isTextFieldHidden_ = true;
}

PScrollAdjustView::~PScrollAdjustView() {
  if (drawTimer_) drawTimer_->invalidate();
}

QLabel* PScrollAdjustView::makeField(const QString& text, bool monospaced, Qt::Alignment alignment) {
  auto* f = new QLabel(text, this);
  QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : f->font();
  font.setPointSizeF(13);
  f->setFont(font);
  f->setAlignment(alignment);
  f->setAttribute(Qt::WA_TransparentForMouseEvents);
  f->adjustSize();
  return f;
}

void PScrollAdjustView::place(QLabel* field, double x, double y, double w, double h) {
  field->setGeometry(static_cast<int>(x), static_cast<int>(height() - y - h), static_cast<int>(w), static_cast<int>(h));
}

void PScrollAdjustView::layoutFields() {
  const double W = width(), H = height(), midX = W / 2, midY = H / 2;
  auto fit = [](QLabel* f) { return f->sizeHint(); };
  const double h0 = fit(scrollTextField).height();
  place(scrollTextField, 0, roundPoint(midY - h0 / 2), W, h0);
  const double line = roundPoint(midY + H / 4);
  const double valueW = roundPoint(W / 4) + deltaValueTextField->fontMetrics().horizontalAdvance("00");
  place(deltaTextField, 0, line, roundPoint(W / 2), fit(deltaTextField).height());
  place(totalTextField, roundPoint(midX), line, roundPoint(W / 2), fit(totalTextField).height());
  place(deltaValueTextField, 0, line - valueH_, valueW, valueH_);
  place(totalValueTextField, roundPoint(midX), line - totalH_, valueW, totalH_);
  const double lower = roundPoint(H / 4);
  const double labelH = fit(movementTextField).height();
  place(movementTextField, roundPoint(midX), lower, roundPoint(W / 2), labelH);
  place(movementValueTextField, roundPoint(midX), lower - valueH_, roundPoint(W / 2), valueH_);
  place(maxTextField, 0, lower, roundPoint(W / 2), labelH);
  place(maxDeltaTextField, 0, lower - valueH_, valueW, valueH_);
  const double w0 = movementValueTextField->fontMetrics().horizontalAdvance(QString::fromUtf8("↑ 0"));
  const double maxRight = valueW;
  const double movementCentre = roundPoint(midX) + roundPoint(W / 2) / 2;
  place(maxMovementTextField, maxRight, lower - valueH_, std::max(0.0, roundPoint(movementCentre - w0 / 2 - maxRight)),
        valueH_);
  updateHorizontalScrollText();
}

void PScrollAdjustView::updateHorizontalScrollText() {
  const double W = width(), H = height(), midX = W / 2, midY = H / 2;
  const double valueW = deltaValueTextField->width();
  if (settings.horizontalMode == 1) {
    const double dy = roundPoint(midY + H / 4 + valueH_ / 2);
    const double ty = roundPoint(midY + H / 4 + totalH_ / 2);
    place(deltaTextField, 0, dy + 2, deltaTextField->width(), deltaTextField->height());
    place(deltaValueTextField, 0, dy - 2 * valueH_ + 2, valueW, 2 * valueH_);
    place(totalTextField, roundPoint(midX), ty + 2, totalTextField->width(), totalTextField->height());
    place(totalValueTextField, roundPoint(midX), ty - 2 * totalH_ + 2, totalValueTextField->width(), 2 * totalH_);
    if (!horizontalScrollTextField) {
      horizontalScrollTextField = makeField(QString::fromUtf8("↔︎"), false, Qt::AlignCenter);
      if (isTextFieldHidden_) horizontalScrollTextField->setText(QString());
      horizontalScrollTextField->show();
    }
    const double w = horizontalScrollTextField->fontMetrics().horizontalAdvance(QString::fromUtf8("↔︎")) + 4;
    place(horizontalScrollTextField, roundPoint((W - w) / 2) + 2,
          height() - deltaValueTextField->geometry().bottom() - 1, w, 2 * valueH_);
  } else {
    const double line = roundPoint(midY + H / 4);
    place(deltaTextField, 0, line, deltaTextField->width(), deltaTextField->height());
    place(deltaValueTextField, 0, line - valueH_, valueW, valueH_);
    place(totalTextField, roundPoint(midX), line, totalTextField->width(), totalTextField->height());
    place(totalValueTextField, roundPoint(midX), line - totalH_, totalValueTextField->width(), totalH_);
    delete horizontalScrollTextField;
    horizontalScrollTextField = nullptr;
  }
  const QRect v = deltaValueTextField->geometry();
  deltaArrowTextField->setGeometry(v.right() + 1, v.y(), std::max(14, deltaArrowTextField->sizeHint().width()),
                                   v.height());
  if (!isTextFieldHidden_) updateScrollText();
}

void PScrollAdjustView::setTagHorizontalScroll(std::int64_t mode) {
  if (settings.horizontalMode == mode) return;
  settings.horizontalMode = mode;
  updateHorizontalScrollText();
}

void PScrollAdjustView::bindKeys(platform::SettingsStore& store, const std::string& invertKey,
                                 const std::string& horizontalKey, const std::string& horizontalInvertKey,
                                 const std::string& thresholdValueKey, const std::string& conversionKey,
                                 const std::string& conversionValueKey) {
  bindings_.clear();
  QPointer<PScrollAdjustView> alive(this);
  auto bind = [&](const std::string& key, std::function<void(const platform::PlistValue&)> set) {
    if (key.empty()) return;
    set(store.object(key));
    bindings_.push_back(store.bind("values." + key, [alive, set](const platform::PlistValue& v) {
      if (alive) set(v);
    }));
  };
  bind(invertKey, [this](const platform::PlistValue& v) { settings.invert = v.toBool(); });
  bind(horizontalKey, [this](const platform::PlistValue& v) { setTagHorizontalScroll(v.toInt()); });
  bind(horizontalInvertKey, [this](const platform::PlistValue& v) { settings.horizontalInvert = v.toBool(); });
  bind(thresholdValueKey,
       [this](const platform::PlistValue& v) { settings.threshold = ScrollAdjustSettings::thresholdOf(v.toDouble()); });
  bind(conversionKey, [this](const platform::PlistValue& v) { settings.conversion = v.toBool(); });
  bind(conversionValueKey, [this](const platform::PlistValue& v) {
    settings.conversionValue = ScrollAdjustSettings::conversionOf(v.toDouble());
  });
}

int PScrollAdjustView::rows() const { return scrollMovementMatrix ? scrollMovementMatrix->count() : 0; }

void PScrollAdjustView::selectMiddleRow() {
  if (scrollMovementMatrix) scrollMovementMatrix->setCurrentRow(scrollMiddleRow(rows()));
}

void PScrollAdjustView::scrollWheel(const ScrollWheelInput& in, bool inside) {
  if (!inside) {
    if (mouseInFlag) {
      mouseInFlag = false;
      updateBackground(false);
    }
    if (precise && (in.dx != 0 || in.dy != 0)) {
      // A trackpad gesture that left the view: the list under the pointer gets a zero-delta scroll,
      // so the gesture ends there.
      ++postedZeroScrolls;
      const QPointF at = QCursor::pos();
      if (QWidget* target = QApplication::widgetAt(at.toPoint())) {
        QCoreApplication::postEvent(target, new QWheelEvent(target->mapFromGlobal(at), at, QPoint(0, 0), QPoint(0, 0),
                                                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
      }
    }
    return;
  }
  if (!mouseInFlag) {
    mouseInFlag = true;
    updateBackground(false);
  }
  int selected = scrollMovementMatrix ? scrollMovementMatrix->currentRow() : -1;
  const auto outcome = state.scrollWheel(in, precise, settings, rows(), selected);
  if (outcome == ScrollAdjustArithmetic::Outcome::Ignored) return;
  if (outcome == ScrollAdjustArithmetic::Outcome::Mismatch) {
    if (mismatchScroll) {
      mismatchScroll(this);
    } else {
      state.resetParameters();
      setIsTextFieldHidden(true);
      selectMiddleRow();
    }
    return;
  }
  if (scrollMovementMatrix && selected != scrollMovementMatrix->currentRow())
    scrollMovementMatrix->setCurrentRow(selected);
  setIsTextFieldHidden(false);
  updateScrollText();
  state.keepDirections();
}

void PScrollAdjustView::updateScrollText() {
  const auto& s = state;
  if (settings.horizontalMode == 1) {
    deltaValueTextField->setText(scrollNumberText(s.scrollDelta1) + "\n" + scrollNumberText(s.scrollDelta2));
    deltaArrowTextField->setText(scrollArrowText(s.scrollDelta1, s.beforeDelta1) + "\n" +
                                 scrollArrowText(s.scrollDelta2, s.beforeDelta2));
    totalValueTextField->setText(scrollNumberText(s.totalDelta1) + "\n" + scrollNumberText(s.totalDelta2));
  } else if (s.swipeFlag) {
    deltaValueTextField->setText(scrollText(texts::kScrollSwipe));
    deltaArrowTextField->setText(s.scrollMovement > 0   ? QString::fromUtf8("↑")
                                 : s.scrollMovement < 0 ? QString::fromUtf8("↓")
                                                        : QString());
    totalValueTextField->setText(scrollNumberText(s.totalDelta1));
  } else {
    deltaValueTextField->setText(scrollNumberText(s.scrollDelta1));
    deltaArrowTextField->setText(scrollArrowText(s.scrollDelta1, s.beforeDelta1));
    totalValueTextField->setText(scrollNumberText(s.totalDelta1));
  }
  movementValueTextField->setText(scrollCountText(s.scrollMovement, "0"));
  maxDeltaTextField->setText(scrollNumberText(s.maxScrollDelta));
  maxMovementTextField->setText(scrollCountText(s.maxScrollMovement, "  0"));
}

void PScrollAdjustView::setIsTextFieldHidden(bool hidden) {
  if (hidden == isTextFieldHidden_) return;
  isTextFieldHidden_ = hidden;
  if (hidden) {
    for (QLabel* f : {deltaTextField, deltaValueTextField, deltaArrowTextField, totalTextField, totalValueTextField,
                      movementTextField, movementValueTextField, maxTextField, maxDeltaTextField, maxMovementTextField})
      f->setText(QString());
    if (horizontalScrollTextField) horizontalScrollTextField->setText(QString());
    return;
  }
  deltaTextField->setText(scrollText(texts::kScrollDelta));
  totalTextField->setText(scrollText(texts::kScrollTotal));
  movementTextField->setText(scrollText(texts::kScrollMovement));
  maxTextField->setText(scrollText(texts::kScrollMaximum));
  if (horizontalScrollTextField) horizontalScrollTextField->setText(QString::fromUtf8("↔︎"));
}

void PScrollAdjustView::resetScrollAdjustView() {
  mouseInFlag = false;
  state.resetParameters();
  setIsTextFieldHidden(true);
  selectMiddleRow();
  if (drawTimer_) drawTimer_->invalidate();
  drawTimer_.reset();
  newBackgroundOpacity.reset();
  if (backgroundOpacity != 0) {
    backgroundOpacity = 0;
    update();
  }
}

void PScrollAdjustView::mouseEntered() {
  mouseInFlag = true;
  state.resetParameters();
  updateBackground(false);
  if (!isTextFieldHidden_) updateScrollText();
  selectMiddleRow();
}

void PScrollAdjustView::mouseExited() {
  mouseInFlag = false;
  state.runningScrollWheel = false;
  updateBackground(false);
  if (state.beforeDelta1 == 0 && state.beforeDelta2 == 0) {
    state.resetParameters();
    setIsTextFieldHidden(true);
    selectMiddleRow();
  }
}

void PScrollAdjustView::buttonDown() {
  state.resetParameters();
  updateBackground(true);
  if (!isTextFieldHidden_) updateScrollText();
  selectMiddleRow();
}

void PScrollAdjustView::buttonUp() { updateBackground(false); }

void PScrollAdjustView::updateBackground(bool dim) {
  const double target = dim ? 0.0 : (mouseInFlag ? 1.0 : 0.0);
  if (target == backgroundOpacity) {
    if (drawTimer_) newBackgroundOpacity.reset();
    return;
  }
  if (drawTimer_ && newBackgroundOpacity && static_cast<float>(*newBackgroundOpacity) == static_cast<float>(target))
    return;
  newBackgroundOpacity = target;
  fadeProgress_ = MyMethod::animationProgressForValue(1.0 - std::fabs(backgroundOpacity - target),
                                                      MyMethod::AnimationCurve::EaseOut);
  if (drawTimer_) return;
  timerDate_ = platform::runtime().uptime();
  QScreen* screen = window() && window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
  QPointer<PScrollAdjustView> alive(this);
  drawTimer_ = platform::runtime().scheduleTimer({1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
                                                 [alive](platform::Timer&) {
                                                   if (alive) alive->timerDraw();
                                                 });
}

void PScrollAdjustView::timerDraw() {
  const double now = platform::runtime().uptime();
  const double elapsed = now - timerDate_;
  if (newBackgroundOpacity && backgroundOpacity != *newBackgroundOpacity) {
    const double t = *newBackgroundOpacity;
    fadeProgress_ += elapsed * 4.0;
    const double c = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, std::min(1.0, fadeProgress_));
    backgroundOpacity = t == 1.0 ? std::min(c, t) : std::max(1.0 - c, t);
    update();
    if (backgroundOpacity != t) {
      timerDate_ = now;
      return;
    }
    newBackgroundOpacity.reset();
  }
  if (drawTimer_) drawTimer_->invalidate();
  drawTimer_.reset();
}

void PScrollAdjustView::wheelEvent(QWheelEvent* event) {
  ScrollWheelInput in;
  in.precise = !event->pixelDelta().isNull();
  if (in.precise) {
    in.dx = event->pixelDelta().x();
    in.dy = event->pixelDelta().y();
  } else {
    in.dx = event->angleDelta().x() / 120.0;
    in.dy = event->angleDelta().y() / 120.0;
  }
  if (event->phase() == Qt::ScrollMomentum) {
    in.momentum = momentumSeen_ ? ScrollWheelInput::Momentum::Continued : ScrollWheelInput::Momentum::Began;
    momentumSeen_ = true;
  } else {
    momentumSeen_ = false;
  }
  in.timestamp = event->timestamp() / 1000.0;
  scrollWheel(in, rect().contains(event->position().toPoint()));
  event->accept();
}

void PScrollAdjustView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  mouseEntered();
}

void PScrollAdjustView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  mouseExited();
}

void PScrollAdjustView::mousePressEvent(QMouseEvent* event) {
  if (!mouseInFlag) return QWidget::mousePressEvent(event);
  buttonDown();
}

void PScrollAdjustView::mouseReleaseEvent(QMouseEvent* event) {
  if (!mouseInFlag) return QWidget::mouseReleaseEvent(event);
  buttonUp();
}

void PScrollAdjustView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutFields();
}

void PScrollAdjustView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette pal = palette();
  const QColor base = pal.color(QPalette::Base);
  const QColor highlight = pal.color(QPalette::AlternateBase).darker(104);
  const double o = std::clamp(backgroundOpacity, 0.0, 1.0);
  const QColor fillColour = QColor::fromRgbF(base.redF() + (highlight.redF() - base.redF()) * o,
                                             base.greenF() + (highlight.greenF() - base.greenF()) * o,
                                             base.blueF() + (highlight.blueF() - base.blueF()) * o);
  QPainterPath fill;
  fill.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  p.fillPath(fill, fillColour);
  QPainterPath border;
  border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
  p.setPen(QPen(pal.color(QPalette::Mid), 1.0));
  p.drawPath(border);
}

}  // namespace preferences
