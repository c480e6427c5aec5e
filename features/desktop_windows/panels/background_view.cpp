#include "features/desktop_windows/panels/background_view.h"

#include <cmath>

#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/runtime.h"

namespace desktop_windows {

namespace {

constexpr unsigned kLeftButton = 1, kRightButton = 2;
// A step needs more than 10 points within about 30.5 degrees of an axis.
constexpr double kStepLength = 10, kStepSlope = 10.0 / 17.0;
// A click turns into a drag after 5 points; a gesture pauses, or comes too late, after 5 seconds.
constexpr double kDragStart = 5, kGestureWait = 5.0;

unsigned buttonsOf(Qt::MouseButtons buttons) {
  unsigned mask = 0;
  if (buttons & Qt::LeftButton) mask |= kLeftButton;
  if (buttons & Qt::RightButton) mask |= kRightButton;
  if (buttons & ~(Qt::LeftButton | Qt::RightButton)) mask |= 4;
  return mask;
}

double seconds(const QInputEvent* event) { return static_cast<double>(event->timestamp()) / 1000.0; }

}  // namespace

DWBackgroundView::DWBackgroundView(const QRect& frame, QWidget* parent)
    : ui::MyBlurPanelView(frame, parent), alive_(std::make_shared<DWBackgroundView*>(this)) {
  resetParameters();
}

DWBackgroundView::~DWBackgroundView() { *alive_ = nullptr; }

void DWBackgroundView::resetParameters() {
  rightDownPoint_ = beforePoint_ = QPointF();
  rightDownFlag_ = running_ = false;
  beforeDirection_ = 0;
  beforeTimestamp_ = 0;
  gesture_.clear();
}

bool DWBackgroundView::inside(QPointF p) const {
  const QRectF visible = visibleRegion().isEmpty() ? QRectF(rect()) : QRectF(visibleRegion().boundingRect());
  // Edges included.
  return p.x() >= visible.left() && p.x() <= visible.left() + visible.width() && p.y() >= visible.top() &&
         p.y() <= visible.top() + visible.height();
}

void DWBackgroundView::report(std::uint64_t state) {
  if (delegate) delegate->appendedMouseGestureInDWBackgroundView(*this, gesture_, state);
}

void DWBackgroundView::subRightMouseDown(QPointF p, unsigned pressed) {
  if (inside(p)) {
    rightDownPoint_ = p;
    rightDownFlag_ = pressed == kRightButton;
    if (delegate) delegate->rightMouseDownInDWBackgroundView(*this);
  } else {
    rightDownPoint_ = QPointF();
    rightDownFlag_ = false;
  }
  running_ = false;
  beforePoint_ = rightDownPoint_;
}

void DWBackgroundView::subRightMouseDragged(QPointF p, double t, unsigned pressed) {
  if (rightDownFlag_ &&
      (std::abs(p.x() - rightDownPoint_.x()) >= kDragStart || std::abs(p.y() - rightDownPoint_.y()) >= kDragStart)) {
    rightDownFlag_ = false;
    if (!running_ && pressed == kRightButton) {
      running_ = true;
      beforeDirection_ = 0;
      beforeTimestamp_ = t;
      gesture_.clear();
    }
  }
  if (!running_) return;
  // Upwards on screen is a smaller y here.
  const double dx = p.x() - beforePoint_.x(), dy = beforePoint_.y() - p.y();
  int direction = 0;
  const char* letter = "";
  if (dx > kStepLength && std::abs(dy / dx) < kStepSlope) {
    direction = 1, letter = "R";
  } else if (dx < -kStepLength && std::abs(dy / dx) < kStepSlope) {
    direction = 2, letter = "L";
  } else if (dy > kStepLength && std::abs(dx / dy) < kStepSlope) {
    direction = 3, letter = "U";
  } else if (dy < -kStepLength && std::abs(dx / dy) < kStepSlope) {
    direction = 4, letter = "D";
  }
  if (direction == 0) return;
  // A straight movement adds one letter however long it is.
  if (direction != beforeDirection_) gesture_ += letter;
  beforePoint_ = p;
  beforeDirection_ = direction;
  beforeTimestamp_ = t;
  std::weak_ptr<DWBackgroundView*> weak = alive_;
  platform::runtime().after(kGestureWait, [weak, t] {
    if (const auto view = weak.lock(); view && *view) (*view)->subSubRightMouseDragged(t);
  });
  report(kGestureStep);
}

void DWBackgroundView::subSubRightMouseDragged(double t) {
  // Only the check of the latest step reports.
  if (running_ && beforeTimestamp_ == t) report(kGesturePause);
}

void DWBackgroundView::subRightMouseUp(QPointF p, double t, unsigned pressed) {
  if (inside(p) && rightDownFlag_ && pressed == 0) {
    if (delegate) delegate->rightMouseUpInDWBackgroundView(*this, t);
  } else if (running_ && !gesture_.empty()) {
    if (t - beforeTimestamp_ < kGestureWait) {
      report(kGesturePerform);
      if (delegate) delegate->performMouseGestureInDWBackgroundView(*this, gesture_, t);
    } else {
      report(kGestureTooLate);
    }
  }
  rightDownFlag_ = false;
  beforeDirection_ = 0;
  running_ = false;
  beforeTimestamp_ = 0;
  gesture_.clear();
}

void DWBackgroundView::subMouseDown(QPointF p, unsigned pressed) {
  if ((pressed & ~kLeftButton) == kRightButton && inside(p)) {
    report(kGestureLeftClick);
    if (delegate) delegate->performMouseGesture2InDWBackgroundView(*this, gesture_);
    beforePoint_ = p;
    beforeDirection_ = 0;
    beforeTimestamp_ = 0;
    // Moving on from here records a new gesture.
    if (rightDownFlag_) running_ = true;
  }
  rightDownFlag_ = false;
  gesture_.clear();
}

void DWBackgroundView::subScrollWheel(QPointF p, unsigned pressed, unsigned current) {
  const bool mouseGesture = pressed == kRightButton || current == kRightButton;
  if (delegate && !delegate->scrollWheelInDWBackgroundView(*this, mouseGesture)) return;
  if (mouseGesture) {
    beforePoint_ = p;
    beforeDirection_ = 0;
    beforeTimestamp_ = 0;
    report(kGestureScroll);
    if (rightDownFlag_) running_ = true;
  }
  rightDownFlag_ = false;
  gesture_.clear();
}

void DWBackgroundView::scrollWheel(QPointF p, unsigned current) {
  if (enableMouseGestureScroll) {
    subScrollWheel(p, 0, current);
    return;
  }
  if (enableMouseGesture && current == kRightButton) return;
  if (delegate) delegate->scrollWheelInDWBackgroundView(*this, false);
}

void DWBackgroundView::mousePressEvent(QMouseEvent* event) {
  if (!enableMouseGesture) return;
  if (event->button() == Qt::RightButton) {
    subRightMouseDown(event->position(), buttonsOf(event->buttons()));
  } else if (event->button() == Qt::LeftButton) {
    subMouseDown(event->position(), buttonsOf(event->buttons()));
  }
}

void DWBackgroundView::mouseMoveEvent(QMouseEvent* event) {
  if (enableMouseGesture && (event->buttons() & Qt::RightButton)) {
    subRightMouseDragged(event->position(), seconds(event), buttonsOf(event->buttons()));
  }
}

void DWBackgroundView::mouseReleaseEvent(QMouseEvent* event) {
  if (enableMouseGesture && event->button() == Qt::RightButton) {
    subRightMouseUp(event->position(), seconds(event), buttonsOf(event->buttons()));
  }
}

void DWBackgroundView::wheelEvent(QWheelEvent* event) { scrollWheel(event->position(), buttonsOf(event->buttons())); }

}  // namespace desktop_windows
