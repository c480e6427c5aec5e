// list_background_view.cpp: the pointer on the background panels of the list's expanded preview.
#include "ui/list_background_view.h"

#include <cmath>

#include <QMouseEvent>
#include <QWheelEvent>

namespace ui {

namespace {

constexpr double kBackgroundPressTolerance = 5;

double backgroundEventTime(const QInputEvent* e) { return static_cast<double>(e->timestamp()) / 1000.0; }

int backgroundButtons(Qt::MouseButtons b) {
  int mask = 0;
  if (b & Qt::LeftButton) mask |= kLeftMouseButton;
  if (b & Qt::RightButton) mask |= kRightMouseButton;
  if (b & ~(Qt::LeftButton | Qt::RightButton)) mask |= 4;
  return mask;
}

}  // namespace

WLBackgroundView::WLBackgroundView(const QRect& frame, QWidget* parent) : MyBlurPanelView(frame, parent) {
  resetParameters();
}

WLBackgroundView::~WLBackgroundView() { gestures_.setDelegate(nullptr); }

void WLBackgroundView::setDelegate(WLBackgroundViewDelegate* delegate) {
  delegate_ = delegate;
  gestures_.setDelegate(delegate);
}

void WLBackgroundView::resetParameters() {
  gestures_.reset();
  mouseDownPoint_ = QPointF();
  mouseDownFlag_ = false;
}

void WLBackgroundView::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const bool inside = rect().contains(p.toPoint());
  const int buttons = backgroundButtons(e->buttons());
  if (e->button() == Qt::RightButton) {
    gestures_.rightMouseDown(p, inside, buttons == kRightMouseButton);
    if (inside && delegate_) delegate_->rightMouseDownInWLBackgroundView(*this);
    mouseDownFlag_ = false;
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  mouseDownFlag_ = inside && (buttons & ~kLeftMouseButton) == 0;
  mouseDownPoint_ = inside ? p : QPointF();
  gestures_.leftMouseDown(p, inside ? buttons : 0);
}

void WLBackgroundView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  if (e->buttons() & Qt::RightButton && !(e->buttons() & Qt::LeftButton)) {
    gestures_.rightMouseDragged(p, backgroundEventTime(e), backgroundButtons(e->buttons()) == kRightMouseButton);
    return;
  }
  if (mouseDownFlag_ && (std::abs(p.x() - mouseDownPoint_.x()) >= kBackgroundPressTolerance ||
                         std::abs(p.y() - mouseDownPoint_.y()) >= kBackgroundPressTolerance))
    mouseDownFlag_ = false;
  gestures_.clearRightMouseDown();
}

void WLBackgroundView::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const bool inside = rect().contains(p.toPoint());
  if (e->button() == Qt::RightButton) {
    const bool click = gestures_.rightMouseUp(p, backgroundEventTime(e), inside, e->buttons() == Qt::NoButton);
    if (click && delegate_) delegate_->rightMouseUpInWLBackgroundView(*this);
    mouseDownFlag_ = false;
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  const bool click = inside && mouseDownFlag_ && e->buttons() == Qt::NoButton;
  mouseDownFlag_ = false;
  gestures_.clearRightMouseDown();
  if (click && delegate_) delegate_->mouseUpInWLBackgroundView(*this);
}

void WLBackgroundView::wheelEvent(QWheelEvent* e) {
  GestureScrollEvent g = gestureScrollEvent(*e);
  // The background never scrolls itself.
  gestures_.scrollWheel(g, backgroundButtons(e->buttons()), false, false);
  e->accept();
}

}  // namespace ui
