// drag_and_drop_view.cpp: see drag_and_drop_view.h.
#include "features/app_tools/workflow/drag_and_drop_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include "core/localization.h"
#include "features/app_tools/app_tools_texts.h"
#include "platform/runtime.h"

namespace app_tools {

namespace {

constexpr double kDraggingTick = 0.05;

}  // namespace

DragAndDropView::DragAndDropView(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  setMinimumSize(220, 160);
}

DragAndDropView::~DragAndDropView() { stopTimer(); }

void DragAndDropView::resetDragAndDropView() {
  dashPahse_ = 0;
  gradientOffset_ = 0;
  gradientFlag_ = false;
  update();
}

void DragAndDropView::stopTimer() {
  if (draggingTimer_) draggingTimer_->invalidate();
  draggingTimer_.reset();
}

void DragAndDropView::dragEnterEvent(QDragEnterEvent* event) {
  stopTimer();
  std::weak_ptr<int> alive = alive_;
  draggingTimer_ = platform::runtime().scheduleTimer({kDraggingTick, true, 0, platform::RunLoopMode::Default},
                                                     [this, alive](platform::Timer&) {
                                                       if (!alive.expired()) timerDragging();
                                                     });
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void DragAndDropView::dragLeaveEvent(QDragLeaveEvent*) { stopTimer(); }

void DragAndDropView::dropEvent(QDropEvent* event) {
  stopTimer();
  const bool taken = performDragOperation && event->mimeData() && performDragOperation(*event->mimeData());
  if (taken) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void DragAndDropView::timerDragging() {
  dashPahse_ += 2;
  gradientOffset_ += 0.016;
  if (window() && window()->isVisible() && isVisible()) update();
  else stopTimer();
}

void DragAndDropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b = rect();
  const double midX = b.center().x(), midY = b.center().y();
  const QColor grey(142, 142, 147);
  // The frame.
  if (dashPahse_ >= 16) dashPahse_ = 0;
  QPen frame(grey, 4);
  frame.setDashPattern({10.0 / 4, 6.0 / 4});  // Qt's dashes are in line widths
  frame.setDashOffset(dashPahse_ / 4);
  p.setPen(frame);
  p.drawRoundedRect(b.adjusted(2, 2, -2, -2), 10, 10);
  // The arrow: the shaft from 43 above the middle down to 7 above it, the head's tip 17 below
  // (y grows downwards here).
  QPainterPath arrow;
  QPointF at(midX, midY - 43);
  arrow.moveTo(at);
  for (const QPointF step : {QPointF(12, 0), QPointF(0, 36), QPointF(12, 0), QPointF(-24, 24), QPointF(-24, -24),
                             QPointF(12, 0), QPointF(0, -36)}) {
    at += step;
    arrow.lineTo(at);
  }
  arrow.closeSubpath();
  if (gradientOffset_ < 0.01 || gradientOffset_ > 0.99) {
    gradientOffset_ = 0.01;
    gradientFlag_ = !gradientFlag_;
  }
  const double o = gradientOffset_;
  QLinearGradient fill(QPointF(midX, midY - 43), QPointF(midX, midY + 17));
  const double a = gradientFlag_ ? 0.9 - 0.3 * o : 0.6 + 0.3 * o;
  const double m = gradientFlag_ ? 0.9 : 0.6;
  const double z = gradientFlag_ ? 0.6 + 0.3 * o : 0.9 - 0.3 * o;
  fill.setColorAt(0, QColor::fromRgbF(a, a, a));
  fill.setColorAt(o, QColor::fromRgbF(m, m, m));
  fill.setColorAt(1, QColor::fromRgbF(z, z, z));
  p.fillPath(arrow, fill);
  QPen outline(grey, 4);
  outline.setJoinStyle(Qt::RoundJoin);
  p.strokePath(arrow, outline);
  // The caption below the arrow.
  QFont font = p.font();
  font.setPixelSize(18);
  p.setFont(font);
  p.setPen(QColor::fromRgbF(0.4, 0.4, 0.4));
  const QRectF caption(b.left(), midY + 39, b.width(), b.height() - (midY + 39));
  p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             QString::fromStdString(core::localizedString(texts::kDragAndDrop)));
}

}  // namespace app_tools
