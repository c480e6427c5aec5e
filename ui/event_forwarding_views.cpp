#include "ui/event_forwarding_views.h"

#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"

namespace ui {

// ---- scrolling

void MyScrollView::wheelEvent(QWheelEvent* event) {
  const bool notched = event->pixelDelta().isNull();
  if (notched && event->angleDelta().x() == 0 && event->angleDelta().y() != 0 &&
      !(event->modifiers() & Qt::ShiftModifier) && hasHorizontalScroller()) {
    // What a Shift-wheel is on the platform: the same turn, sideways. Qt's scroll areas do not read
    // Shift that way, so the copy carries the turn on the horizontal axis as well.
    QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(), QPoint(event->angleDelta().y(), 0),
                         event->buttons(), event->modifiers() | Qt::ShiftModifier, event->phase(), event->inverted(),
                         event->source(), event->pointingDevice());
    sideways.setTimestamp(event->timestamp());
    QScrollArea::wheelEvent(&sideways);
    event->setAccepted(sideways.isAccepted());
    return;
  }
  QScrollArea::wheelEvent(event);
}

void MyScroller::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The knob only: the slot (groove and page areas) stays undrawn.
  option.subControls = QStyle::SC_ScrollBarSlider;
  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

// ---- MyView

void MyView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  auto d = delegate_;
  if (!d) return;
  if (event->button() == Qt::LeftButton) d->mouseDownInMyView(*this, *event);
  if (event->button() == Qt::RightButton) d->rightMouseDownInMyView(*this, *event);
}

void MyView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  auto d = delegate_;
  if (!d) return;
  if (event->button() == Qt::LeftButton) d->mouseUpInMyView(*this, *event);
  if (event->button() == Qt::RightButton) d->rightMouseUpInMyView(*this, *event);
}

void MyView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (auto d = delegate_) d->scrollWheelInMyView(*this, *event);
}

// ---- MyView3

void MyView3::setTrackingFlag(bool flag) {
  if (trackingFlag_ == flag) return;
  trackingFlag_ = flag;
  updateTrackingAreas();
}

void MyView3::updateTrackingAreas() {
  // Entry and exit over the bounds, always active, also while a button is held.
  trackingArea_ = false;
  if (!trackingFlag_) return;
  trackingArea_ = true;
  ++trackingAreaBuilds_;
}

void MyView3::leaveEvent(QEvent* event) {
  if (!trackingArea_) return;
  if (auto d = delegate_) d->mouseExitedInMyView3(*this, *event);
}

void MyView3::mousePressEvent(QMouseEvent* event) {
  event->accept();
  auto d = delegate_;
  if (!d) return;
  if (event->button() == Qt::LeftButton) d->mouseDownInMyView3(*this, *event);
  if (event->button() == Qt::RightButton) d->rightMouseDownInMyView3(*this, *event);
}

void MyView3::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void MyView3::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (auto d = delegate_) d->scrollWheelInMyView3(*this, *event);
}

// ---- image views

void MyImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    auto d = delegate_;
    if (d && visibleRegion().contains(event->position().toPoint()) && d->mouseDownInMyImageView(*this, *event)) {
      event->accept();
      return;
    }
  }
  ++ownMouseDowns_;
  QLabel::mousePressEvent(event);
}

void MyImageView2::setImage(const QImage& image, bool isTemplate) {
  image_ = image;
  template_ = isTemplate;
  update();
}

void MyImageView2::setBackgroundStyle(int style) {
  backgroundStyle_ = style;
  update();
}

QColor MyImageView2::templateTintColor() const {
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion10_14) return palette().color(QPalette::ButtonText);
  QColor c = backgroundStyle_ == 1 ? QColor(255, 255, 255) : QColor(0, 0, 0);
  const double alpha = backgroundStyle_ == 1 ? 1.0 : 0.85;
  c.setAlphaF(static_cast<float>(isEnabled() ? alpha : alpha / 2));
  return c;
}

QRectF MyImageView2::imageRect() const {
  const QSizeF b = size();
  const QSizeF i = image_.isNull() ? QSizeF() : image_.deviceIndependentSize();
  // Centred along an axis where the view is larger than the image, filling it where not.
  const double x = b.width() > i.width() ? (b.width() - i.width()) / 2 : 0;
  const double w = b.width() > i.width() ? i.width() : b.width();
  const double y = b.height() > i.height() ? (b.height() - i.height()) / 2 : 0;
  const double h = b.height() > i.height() ? i.height() : b.height();
  return QRectF(x, y, w, h);
}

void MyImageView2::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!template_) {
    painter.drawImage(imageRect(), image_);
    return;
  }
  // Only the image's opaque pixels take the colour.
  QImage tinted = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter tint(&tinted);
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(tinted.rect(), templateTintColor());
  tint.end();
  painter.drawImage(imageRect(), tinted);
}

// ---- MyTextField

void MyTextField::mousePressEvent(QMouseEvent* event) {
  // Every press ends here: no selection or editing starts from the mouse.
  event->accept();
  const QPointF p = event->position();
  const double t = event->timestamp() / 1000.0;
  const double since = t - beforeMouseDownTimestamp_;
  const double interval = QApplication::doubleClickInterval() / 1000.0;
  const bool onlyPrimary = (event->buttons() & ~Qt::LeftButton) == Qt::NoButton;
  if (visibleRegion().contains(p.toPoint()) && since > 0.1 && since <= interval &&
      std::abs(p.x() - beforeMouseDownPoint_.x()) <= 4.0 && std::abs(p.y() - beforeMouseDownPoint_.y()) <= 4.0 &&
      onlyPrimary) {
    if (auto d = myDelegate_) d->mouseDoubleClickInMyTextField(*this, *event);
    beforeMouseDownTimestamp_ = 0;  // a third click starts a new pair
  } else {
    beforeMouseDownTimestamp_ = t;
  }
  beforeMouseDownPoint_ = p;
}

// ---- MyTableCellView

void MyTableCellView::setBackgroundStyle(int style) {
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion10_14 && textField_) {
    QPalette p = textField_->palette();
    QColor color = palette().color(QPalette::ButtonText);
    if (style != 1) {
      // The secondary label colour: the text colour at half strength.
      color = palette().color(QPalette::WindowText);
      color.setAlphaF(0.5f);
    }
    p.setColor(QPalette::WindowText, color);
    textField_->setPalette(p);
  }
  backgroundStyle_ = style;
}

// ---- slider

MySliderCell::MySliderCell(QSlider& slider) : QObject(&slider), slider_(slider) {
  connect(&slider, &QSlider::sliderPressed, this, [this] {
    if (auto d = delegate_) d->willChangeSliderValue(*this);
  });
  // The value follows the knob only after sliderMoved: the course is told once it has, so the
  // delegate reads where the knob is, not where it was.
  connect(&slider, &QSlider::valueChanged, this, [this] {
    if (!slider_.isSliderDown()) return;
    if (auto d = delegate_) d->changingSliderValue(*this);
  });
  connect(&slider, &QSlider::sliderReleased, this, [this] {
    if (auto d = delegate_) d->changedSliderValue(*this);
  });
}

MySlider::MySlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent), cell_(*this) {}

void MySlider::wheelEvent(QWheelEvent* event) {
  if (!isEnabled()) {
    QSlider::wheelEvent(event);
    return;
  }
  event->accept();
  const bool precise = !event->pixelDelta().isNull();
  // Precise deltas in points; a notch is one line.
  const QPointF d = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
  const double delta = std::abs(d.x()) > std::abs(d.y()) ? -d.x() : d.y();
  if (delta == 0) return;
  if (auto del = delegate_) del->moveScrollWheel(*this, delta, precise, event->inverted());
}

}  // namespace ui
