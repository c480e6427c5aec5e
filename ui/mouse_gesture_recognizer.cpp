#include "ui/mouse_gesture_recognizer.h"

#include <QWheelEvent>
#include <cmath>

#include "platform/runtime.h"

namespace ui {

namespace {
constexpr double kGestureStroke = 10;
constexpr double kGestureRatio = 10.0 / 17.0;
constexpr double kGestureClickTolerance = 5;
constexpr double kGestureTimeout = 5;
constexpr double kGestureScrollPause = 2;
}  // namespace

MouseGestureRecognizer::MouseGestureRecognizer(MouseGestureDelegate* delegate)
    : delegate_(delegate), alive_(std::make_shared<bool>(true)) {}

MouseGestureRecognizer::~MouseGestureRecognizer() { *alive_ = false; }

void MouseGestureRecognizer::report(MouseGestureState state) {
  if (delegate_) delegate_->appendedMouseGesture(gesture_, state);
}

void MouseGestureRecognizer::clearScrollState() {
  scrollRunning_ = false;
  delta1Flag_ = delta2Flag_ = false;
  delta1_ = delta2_ = 0;
}

void MouseGestureRecognizer::reset() {
  gesture_.clear();
  rightDownPoint_ = beforePoint_ = QPointF();
  rightDown_ = false;
  clearScrollState();
  direction_ = 0;
  beforeTimestamp_ = 0;
  beforeScrollTimestamp_ = 0;
  running_ = false;
}

void MouseGestureRecognizer::rightMouseDown(QPointF point, bool inside, bool onlyRight) {
  if (inside) {
    rightDownPoint_ = point;
    rightDown_ = onlyRight;
  } else {
    rightDownPoint_ = QPointF();
    rightDown_ = false;
  }
  beforePoint_ = rightDownPoint_;
  clearScrollState();
  running_ = false;
}

void MouseGestureRecognizer::rightMouseDragged(QPointF p, double t, bool exactlyRight) {
  if (rightDown_ && (std::abs(p.x() - rightDownPoint_.x()) >= kGestureClickTolerance ||
                     std::abs(p.y() - rightDownPoint_.y()) >= kGestureClickTolerance)) {
    rightDown_ = false;
    if (enableMouseGesture && !running_ && exactlyRight) {
      direction_ = 0;
      beforeTimestamp_ = t;
      running_ = true;
      gesture_.clear();
    }
  }
  if (!running_) return;
  const double dx = p.x() - beforePoint_.x();
  const double dy = p.y() - beforePoint_.y();  // y down: positive is down the screen
  QChar letter;
  int direction = 0;
  if (dx > kGestureStroke && std::abs(dy / dx) < kGestureRatio) {
    letter = u'R', direction = 1;
  } else if (dx < -kGestureStroke && std::abs(dy / dx) < kGestureRatio) {
    letter = u'L', direction = 2;
  } else if (dy > kGestureStroke && std::abs(dx / dy) < kGestureRatio) {
    letter = u'D', direction = 4;
  } else if (dy < -kGestureStroke && std::abs(dx / dy) < kGestureRatio) {
    letter = u'U', direction = 3;
  }
  if (direction == 0) return;
  if (direction != direction_) gesture_.append(letter);
  beforePoint_ = p;
  direction_ = direction;
  beforeTimestamp_ = t;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kGestureTimeout, [this, alive, t] {
    const auto token = alive.lock();
    if (!token || !*token) return;
    if (running_ && beforeTimestamp_ == t) report(MouseGestureState::TimingOut);
  });
  report(MouseGestureState::Appended);
  clearScrollState();
}

bool MouseGestureRecognizer::rightMouseUp(QPointF, double t, bool inside, bool noButtonPressed) {
  bool click = false;
  if (inside && rightDown_) {
    click = noButtonPressed;
  } else if (running_ && !gesture_.isEmpty()) {
    if (t - beforeTimestamp_ < kGestureTimeout) {
      report(MouseGestureState::Performed);
      if (delegate_) delegate_->performMouseGesture(gesture_, t);
    } else {
      report(MouseGestureState::Expired);
    }
  }
  rightDown_ = false;
  clearScrollState();
  direction_ = 0;
  beforeTimestamp_ = 0;
  running_ = false;
  if (enableMouseGesture) gesture_.clear();
  return click;
}

void MouseGestureRecognizer::leftMouseDown(QPointF point, int buttons) {
  if (enableMouseGesture && (buttons & ~kLeftMouseButton) == kRightMouseButton) {
    report(MouseGestureState::AlternativePerformed);
    if (delegate_) delegate_->performMouseGesture2(gesture_);
    beforePoint_ = point;
    direction_ = 0;
    beforeTimestamp_ = 0;
    if (rightDown_) running_ = true;
  }
  rightDown_ = false;
  clearScrollState();
  if (enableMouseGesture) gesture_.clear();
}

GestureScrollOutcome MouseGestureRecognizer::delegateStep(bool flag, const GestureScrollEvent& e, int buttons) {
  if (delegate_ && !delegate_->scrollWheelMouseGestureEvent(flag, e)) return GestureScrollOutcome::Handled;
  if (buttons == kRightMouseButton) {
    beforeTimestamp_ = 0;
    beforePoint_ = e.location;
    direction_ = 0;
    report(MouseGestureState::Scrolled);
    if (rightDown_) running_ = true;
  }
  rightDown_ = false;
  gesture_.clear();
  return GestureScrollOutcome::Handled;
}

GestureScrollOutcome MouseGestureRecognizer::scrollWheel(const GestureScrollEvent& e, int buttons, bool scrollable,
                                                         bool held) {
  using M = GestureScrollEvent::Momentum;
  const bool early = e.momentum == M::None || e.momentum == M::Began;
  const bool rightAlone = buttons == kRightMouseButton;
  if (!enableMouseGestureScroll) {
    if (!scrollable || (held && early)) {
      if (delegate_) delegate_->scrollWheelMouseGestureEvent(enableMouseGesture && rightAlone, e);
      return GestureScrollOutcome::Handled;
    }
    if (held) return GestureScrollOutcome::StopMomentum;
    return GestureScrollOutcome::ScrollNormally;
  }
  if (!rightAlone) {
    if (!scrollable || (held && early)) return delegateStep(false, e, buttons);
    if (held) return GestureScrollOutcome::StopMomentum;
    return GestureScrollOutcome::ScrollNormally;
  }
  if (scrollRunning_) return delegateStep(true, e, buttons);
  if (e.deltaY == 0 && e.deltaX == 0) return GestureScrollOutcome::Handled;
  const double threshold = e.precise ? preciseScrollThreshold : scrollThreshold;
  if (e.timestamp - beforeScrollTimestamp_ > kGestureScrollPause) delta1_ = delta2_ = 0;
  delta1_ += e.deltaY;
  delta2_ += e.deltaX;
  beforeScrollTimestamp_ = e.timestamp;
  if (std::abs(delta1_) >= threshold || std::abs(delta2_) >= threshold) {
    clearScrollState();
    scrollRunning_ = true;
    return delegateStep(true, e, buttons);
  }
  auto reversal = [](double& total, double delta, bool& flag) {
    if (total * delta < 0) {
      if (!flag) {
        flag = true;
      } else {
        flag = false;
        total = 0;
      }
    } else if (delta != 0) {
      flag = false;
    }
  };
  reversal(delta1_, e.deltaY, delta1Flag_);
  reversal(delta2_, e.deltaX, delta2Flag_);
  return GestureScrollOutcome::Handled;
}

GestureScrollEvent gestureScrollEvent(const QWheelEvent& event) {
  GestureScrollEvent g;
  if (!event.pixelDelta().isNull()) {
    g.precise = true;
    g.deltaY = event.pixelDelta().y();
    g.deltaX = event.pixelDelta().x();
  } else {
    g.deltaY = event.angleDelta().y() / 120.0;
    g.deltaX = event.angleDelta().x() / 120.0;
  }
  g.timestamp = static_cast<double>(event.timestamp()) / 1000.0;
  g.location = event.position();
  return g;
}

}  // namespace ui
