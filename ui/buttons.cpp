#include "ui/buttons.h"

#include <cmath>

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/runtime.h"

namespace ui {

namespace {

// The tracking loop of the right button waits at most this long for an event before it checks for
// a repetition again.
constexpr double kTrackingPoll = 0.025;
// Timers step in floating point; a repetition due "at 0.5 s" must not slip to the next poll.
constexpr double kDueSlack = 1e-9;

}  // namespace

// ---- cells

QRectF ButtonCell::imageFrame(const QRectF& frame, const QRectF&, QSizeF) const { return frame; }

QRectF MyButtonCell::imageFrame(const QRectF& frame, const QRectF& controlBounds, QSizeF imageSize) const {
  const float y = std::floor((static_cast<float>(controlBounds.height()) - static_cast<float>(imageSize.height())) / 2);
  return QRectF(frame.x(), y, frame.width(), frame.height());
}

// ---- Button

Button::Button(QWidget* parent) : QPushButton(parent) {}

void Button::getPeriodicDelay(double& delay, double& interval) const {
  delay = autoRepeatDelay() / 1000.0;
  interval = autoRepeatInterval() / 1000.0;
}

void Button::setPeriodicDelay(double delay, double interval) {
  setAutoRepeatDelay(static_cast<int>(std::lround(delay * 1000)));
  setAutoRepeatInterval(static_cast<int>(std::lround(interval * 1000)));
}

void Button::setCell(std::shared_ptr<ButtonCell> cell) {
  cell_ = std::move(cell);
  update();
}

QRectF Button::imageRect() const {
  if (icon().isNull()) return {};
  const QSizeF image = iconSize();
  const QRectF bounds(rect());
  const QRectF centred(bounds.center().x() - image.width() / 2, bounds.center().y() - image.height() / 2, image.width(),
                       image.height());
  return cell_ ? cell_->imageFrame(centred, bounds, image) : centred;
}

void Button::paintEvent(QPaintEvent* event) {
  if (!cell_) {
    QPushButton::paintEvent(event);
    return;
  }
  // The bezel and title as usual, the image where the cell puts it.
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRectF r = imageRect();
  if (!r.isEmpty())
    icon().paint(&painter, r.toAlignedRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

// ---- MyButton

struct MyButton::Tracking {
  bool wasEnabled = true;
  QString title;
  QIcon image;
  bool inside = false;
  double clock = 0;
  bool fired = false;
  bool armed = false;
  double delay = 0, interval = 0;
  std::unique_ptr<QMouseEvent> lastEvent;
  std::shared_ptr<platform::Timer> poll;
};

MyButton::MyButton(QWidget* parent) : Button(parent) {}

MyButton::~MyButton() {
  if (tracking_ && tracking_->poll) tracking_->poll->invalidate();
}

bool MyButton::insideVisibleRect(const QPointF& position) const { return visibleRegion().contains(position.toPoint()); }

bool MyButton::event(QEvent* event) {
  // A disabled widget gets no mouse events, but a disabled button still tracks a right click.
  if (!isEnabled() && event->type() == QEvent::MouseButtonPress && rightMouseClickEnable_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      mousePressEvent(mouse);
      return true;
    }
  }
  return Button::event(event);
}

void MyButton::mousePressEvent(QMouseEvent* event) {
  if (tracking_) {
    trackEvent(event);
    return;
  }
  if (event->button() == Qt::RightButton) {
    if (!rightMouseClickEnable_) {
      Button::mousePressEvent(event);
      return;
    }
    beginRightTracking(event);
    return;
  }
  if (event->button() != Qt::LeftButton) {
    Button::mousePressEvent(event);
    return;
  }
  runningPeriodicEvent_ = false;
  if (mouseDownActionEnable_ && isEnabled() && insideVisibleRect(event->position())) {
    // The action runs on the press itself; neither the click tracking nor the button's action runs.
    setDown(true);
    if (auto d = delegate_) d->mouseDownActionInMyButton(*this, *event);
    setDown(false);
    event->accept();
    return;
  }
  Button::mousePressEvent(event);
}

void MyButton::mouseMoveEvent(QMouseEvent* event) {
  if (tracking_) {
    trackEvent(event);
    return;
  }
  Button::mouseMoveEvent(event);
}

void MyButton::mouseReleaseEvent(QMouseEvent* event) {
  if (tracking_) {
    trackEvent(event);
    return;
  }
  Button::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) runningPeriodicEvent_ = false;
}

void MyButton::beginRightTracking(QMouseEvent* event) {
  tracking_ = std::make_unique<Tracking>();
  Tracking& t = *tracking_;
  t.wasEnabled = isEnabled();
  if (!t.wasEnabled) setEnabled(true);
  t.title = text();
  t.image = icon();
  t.inside = insideVisibleRect(event->position());
  t.clock = platform::runtime().uptime();
  t.lastEvent.reset(static_cast<QMouseEvent*>(event->clone()));
  setText(alternateTitle());
  if (!alternateImage().isNull()) setIcon(alternateImage());
  if (rightMouseClickContinuous_) {
    getPeriodicDelay(t.delay, t.interval);
    platform::TimerOptions options;
    options.interval = kTrackingPoll;
    options.repeats = true;
    options.mode = platform::RunLoopMode::Common;
    t.poll = platform::runtime().scheduleTimer(options, [this](platform::Timer&) { checkRepetition(); });
  }
  setDown(t.inside);
  event->accept();
}

void MyButton::trackEvent(QMouseEvent* event) {
  Tracking& t = *tracking_;
  event->accept();
  t.lastEvent.reset(static_cast<QMouseEvent*>(event->clone()));
  t.inside = insideVisibleRect(event->position());
  setDown(t.inside);

  if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::RightButton) {
    endRightTracking(false);
    return;
  }
  if (holdingLeftMouseClickEnable_ && event->button() == Qt::LeftButton) {
    if (event->type() == QEvent::MouseButtonPress) {
      if (t.inside) {
        setText(holdingTitle_);
        setIcon(holdingImage_);
        t.armed = true;
      } else {
        t.armed = false;
        if (rightMouseClickContinuous_) {
          t.clock = platform::runtime().uptime();
          t.fired = false;
          return;
        }
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (t.inside && t.armed) {
        endRightTracking(true);
        return;
      }
      setText(alternateTitle());
      setIcon(alternateImage());
      t.armed = false;
    }
  }
  checkRepetition();
}

void MyButton::checkRepetition() {
  if (!tracking_ || !rightMouseClickContinuous_) return;
  Tracking& t = *tracking_;
  const double now = platform::runtime().uptime();
  if (!t.inside) {
    // Leaving the button restarts the delay.
    t.clock = now;
    t.fired = false;
    return;
  }
  const double elapsed = now - t.clock;
  const bool due = t.fired ? elapsed + kDueSlack >= t.interval : elapsed + kDueSlack >= t.delay;
  if (!due) return;
  t.clock = now;
  t.fired = true;
  // The delegate may do anything, also end the tracking; keep the event it is handed alive.
  std::unique_ptr<QMouseEvent> last(static_cast<QMouseEvent*>(t.lastEvent->clone()));
  if (auto d = delegate_) d->rightMouseClickInMyButton(*this, *last, true);
}

void MyButton::endRightTracking(bool byLeftMouseUp) {
  std::unique_ptr<Tracking> t = std::move(tracking_);
  if (t->poll) t->poll->invalidate();
  setDown(false);
  setText(t->title);
  setIcon(t->image);
  setEnabled(t->wasEnabled);
  if (!t->inside) return;  // released outside: nothing to report
  auto d = delegate_;
  if (!d) return;
  if (holdingLeftMouseClickEnable_ && byLeftMouseUp) d->holdingLeftMouseClickInMyButton(*this, *t->lastEvent);
  else if (!rightMouseClickContinuous_ || !t->fired) d->rightMouseClickInMyButton(*this, *t->lastEvent, false);
}

// ---- MyButton2

void MyButton2::enterEvent(QEnterEvent* event) {
  if (tracksRollover_ && !rolloverImage_.isNull() && isEnabled()) setIcon(rolloverImage_);
  Button::enterEvent(event);
}

void MyButton2::leaveEvent(QEvent* event) {
  if (tracksRollover_ && !defaultImage_.isNull()) setIcon(defaultImage_);
  Button::leaveEvent(event);
}

}  // namespace ui
