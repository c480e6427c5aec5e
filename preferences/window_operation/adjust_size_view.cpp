// adjust_size_view.cpp: see adjust_size_view.h.
#include "preferences/window_operation/adjust_size_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <cmath>

namespace preferences {

using platform::Point;
using platform::Rect;

namespace {

// An arrow from a to b with an open head at each end: two strokes 7 back and 5 aside.
void drawAdjustSizeArrow(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (length < 1) return;
  const QPointF along((b.x() - a.x()) / length, (b.y() - a.y()) / length);
  const QPointF aside(-along.y(), along.x());
  for (const auto& [tip, back] : {std::pair{a, along}, std::pair{b, -along}}) {
    p.drawLine(tip, tip + back * 7 + aside * 5);
    p.drawLine(tip, tip + back * 7 - aside * 5);
  }
}

}  // namespace

PWindowOperationAdjustSizeView::PWindowOperationAdjustSizeView(QWidget* parent) : QWidget(parent) {
  setObjectName("windowOperationAdjustSizeView");
  setMouseTracking(true);
  setFixedSize(sizeHint());
}

const char* PWindowOperationAdjustSizeView::keyOfDivider(AdjustSizeDivider d) {
  switch (d) {
    case kDividerLeftRight: return "WindowOperationLeftRightValue";
    case kDividerTopBottom: return "WindowOperationTopBottomValue";
    case kDividerThirdLeft: return "WindowOperationThirdLeftValue";
    case kDividerThirdRight: return "WindowOperationThirdRightValue";
    case kDividerNone: break;
  }
  return "";
}

void PWindowOperationAdjustSizeView::setLeftRightValue(double v) {
  if (v == values_.leftRight) return;
  values_.leftRight = v;
  update();
}
void PWindowOperationAdjustSizeView::setTopBottomValue(double v) {
  if (v == values_.topBottom) return;
  values_.topBottom = v;
  update();
}
void PWindowOperationAdjustSizeView::setThirdLeftValue(double v) {
  if (v == values_.thirdLeft) return;
  values_.thirdLeft = v;
  update();
}
void PWindowOperationAdjustSizeView::setThirdRightValue(double v) {
  if (v == values_.thirdRight) return;
  values_.thirdRight = v;
  update();
}
void PWindowOperationAdjustSizeView::setSelectedTag(int tag) {
  if (tag == selectedTag_) return;
  selectedTag_ = tag;
  update();
}

double PWindowOperationAdjustSizeView::scale() const {
  const QWindow* w = window() ? window()->windowHandle() : nullptr;
  return w ? w->devicePixelRatio() : 0.0;
}

Rect PWindowOperationAdjustSizeView::innerRect() const { return Rect(1, 1, width() - 2, height() - 2); }

AdjustSizeLines PWindowOperationAdjustSizeView::lines() const { return adjustSizeLines(innerRect(), values_, scale()); }

Rect PWindowOperationAdjustSizeView::sampleRect() const {
  return adjustSizeSampleRect(selectedTag_, innerRect(), lines(), scale());
}

Point PWindowOperationAdjustSizeView::diagramPoint(const QPointF& qt) const { return Point{qt.x(), height() - qt.y()}; }
QPointF PWindowOperationAdjustSizeView::qtPoint(Point p) const { return QPointF(p.x, height() - p.y); }

PWindowOperationAdjustSizeView::Colours PWindowOperationAdjustSizeView::coloursFor(bool dark, bool highContrast) {
  auto grey = [](int white, double alpha) { return QColor(white, white, white, static_cast<int>(alpha * 255)); };
  if (highContrast) {
    if (dark)
      return {grey(197, 1.0),       QColor(64, 156, 255), QColor(49, 222, 75), QColor(255, 65, 54),
              QColor(255, 179, 64), QColor(255, 58, 95),  grey(225, 0.3),      grey(51, 1.0)};
    return {grey(53, 1.0),      QColor(0, 64, 221),  QColor(0, 112, 24), QColor(194, 6, 24),
            QColor(173, 58, 0), QColor(193, 16, 50), grey(30, 0.3),      grey(204, 1.0)};
  }
  if (dark)
    return {grey(167, 1.0),       QColor(20, 142, 255), QColor(60, 225, 85), QColor(255, 79, 68),
            QColor(255, 169, 20), QColor(255, 65, 105), grey(225, 0.2),      grey(51, 0.8)};
  return {grey(109, 1.0),      QColor(0, 112, 245), QColor(30, 195, 55), QColor(255, 49, 38),
          QColor(245, 139, 0), QColor(245, 35, 75), grey(30, 0.2),       grey(204, 0.8)};
}

void PWindowOperationAdjustSizeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Colours c = coloursFor(palette().color(QPalette::Window).lightness() < 128, false);
  const Rect r = innerRect();
  const AdjustSizeLines l = lines();
  const double X = r.origin.x, Y = r.origin.y, W = r.size.width, H = r.size.height;
  // The screen's outline.
  p.setPen(QPen(c.outline, 1.0));
  p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  // The sample window, below every line.
  const Rect sample = sampleRect();
  if (sample.size.width > 0 && sample.size.height > 0) {
    const QPointF topLeft = qtPoint(Point{sample.origin.x, sample.origin.y + sample.size.height});
    QPainterPath path;
    path.addRoundedRect(QRectF(topLeft, QSizeF(sample.size.width, sample.size.height)).adjusted(0.5, 0.5, -0.5, -0.5),
                        5, 5);
    p.fillPath(path, c.windowFill);
    p.setPen(QPen(c.windowBorder, 1.0));
    p.drawPath(path);
  }
  auto pen = [&p](const QColor& colour, double width) {
    QPen line(colour, width);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    p.setPen(line);
  };
  // The arrows: the halves' along the top and the right, the thirds' along the bottom.
  const double topStrip = Y + H - 21 + 5.5, rightStrip = X + W - 21 + 5.5, bottomStrip = Y + 10 + 5.5;
  pen(c.thirdCenter, 1.0);
  drawAdjustSizeArrow(p, qtPoint(Point{l.thirdLeft + 1, bottomStrip}), qtPoint(Point{l.thirdRight - 1, bottomStrip}));
  pen(c.thirdRight, 1.0);
  drawAdjustSizeArrow(p, qtPoint(Point{l.thirdRight + 1, bottomStrip}), qtPoint(Point{X + W - 0.5, bottomStrip}));
  pen(c.thirdLeft, 1.0);
  drawAdjustSizeArrow(p, qtPoint(Point{X + 0.5, bottomStrip}), qtPoint(Point{l.thirdLeft - 1, bottomStrip}));
  pen(c.topBottom, 1.0);
  drawAdjustSizeArrow(p, qtPoint(Point{rightStrip, Y + H - 0.5}), qtPoint(Point{rightStrip, l.topBottom + 1}));
  drawAdjustSizeArrow(p, qtPoint(Point{rightStrip, l.topBottom - 1}), qtPoint(Point{rightStrip, Y + 0.5}));
  pen(c.leftRight, 1.0);
  drawAdjustSizeArrow(p, qtPoint(Point{X + 0.5, topStrip}), qtPoint(Point{l.leftRight - 1, topStrip}));
  drawAdjustSizeArrow(p, qtPoint(Point{l.leftRight + 1, topStrip}), qtPoint(Point{X + W - 0.5, topStrip}));
  // The dividers, the halves' on top.
  p.setRenderHint(QPainter::Antialiasing, false);
  auto vertical = [&](double x, const QColor& colour) {
    pen(colour, 2.0);
    p.drawLine(qtPoint(Point{x, Y}), qtPoint(Point{x, Y + H}));
  };
  vertical(l.thirdRight, c.thirdRight);
  vertical(l.thirdLeft, c.thirdLeft);
  pen(c.topBottom, 2.0);
  p.drawLine(qtPoint(Point{X, l.topBottom}), qtPoint(Point{X + W, l.topBottom}));
  vertical(l.leftRight, c.leftRight);
}

double PWindowOperationAdjustSizeView::valueOf(AdjustSizeDivider d) const {
  switch (d) {
    case kDividerLeftRight: return values_.leftRight;
    case kDividerTopBottom: return values_.topBottom;
    case kDividerThirdLeft: return values_.thirdLeft;
    case kDividerThirdRight: return values_.thirdRight;
    case kDividerNone: break;
  }
  return 0;
}

void PWindowOperationAdjustSizeView::setCursorShape(AdjustSizeCursor cursor) {
  cursor_ = cursor;
  switch (cursor) {
    case AdjustSizeCursor::Arrow: unsetCursor(); break;
    case AdjustSizeCursor::LeftRight:
    case AdjustSizeCursor::Left:
    case AdjustSizeCursor::Right: setCursor(Qt::SizeHorCursor); break;
    default: setCursor(Qt::SizeVerCursor); break;
  }
}

void PWindowOperationAdjustSizeView::updateResizing(Point p, bool mouseIsDown) {
  const AdjustSizeDivider hit = adjustSizeHit(p, innerRect(), lines());
  if (hit == kDividerNone) {
    setCursorShape(AdjustSizeCursor::Arrow);
    if (mouseIsDown) resetDrag();
    return;
  }
  setCursorShape(adjustSizeCursor(hit, valueOf(hit)));
  if (!mouseIsDown) return;
  resizingType_ = hit;
  resizingValue_ = valueOf(hit);
  resizingPoint_ = p;
}

void PWindowOperationAdjustSizeView::resetDrag() {
  isResizing_ = false;
  resizingType_ = kDividerNone;
  resizingValue_ = 0;
  resizingPoint_ = Point{0, 0};
}

void PWindowOperationAdjustSizeView::mousePressEvent(QMouseEvent* event) {
  const Point p = diagramPoint(event->position());
  const Rect r = innerRect();
  if (event->button() == Qt::LeftButton && p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY()) {
    updateResizing(p, true);
    event->accept();
    return;
  }
  resetDrag();
  QWidget::mousePressEvent(event);
}

void PWindowOperationAdjustSizeView::mouseMoveEvent(QMouseEvent* event) {
  const Point p = diagramPoint(event->position());
  if (!(event->buttons() & Qt::LeftButton)) {
    const Rect r = innerRect();
    if (p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY()) updateResizing(p, false);
    else setCursorShape(AdjustSizeCursor::Arrow);
    return;
  }
  if (resizingType_ == kDividerNone) return;
  double v = adjustSizeDragValue(resizingType_, resizingValue_, resizingPoint_, p, innerRect());
  setCursorShape(adjustSizeCursor(resizingType_, v));
  v = adjustSizeRoundValue(adjustSizeClamp(resizingType_, v));
  // Nothing is written while the line cannot move.
  if (v == valueOf(resizingType_)) return;
  if (writeValue) writeValue(keyOfDivider(resizingType_), v);
  isResizing_ = true;
}

void PWindowOperationAdjustSizeView::mouseReleaseEvent(QMouseEvent* event) {
  const Point p = diagramPoint(event->position());
  if (isResizing_ && resizingType_ != kDividerNone) {
    const double v = adjustSizeRoundValue(adjustSizeClamp(
        resizingType_, adjustSizeDragValue(resizingType_, resizingValue_, resizingPoint_, p, innerRect())));
    if (writeValue) writeValue(keyOfDivider(resizingType_), v);
    const Rect r = innerRect();
    if (p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY()) updateResizing(p, false);
    else setCursorShape(AdjustSizeCursor::Arrow);
  } else {
    QWidget::mouseReleaseEvent(event);
  }
  resetDrag();
}

void PWindowOperationAdjustSizeView::leaveEvent(QEvent* event) {
  if (!isResizing_) setCursorShape(AdjustSizeCursor::Arrow);
  QWidget::leaveEvent(event);
}

}  // namespace preferences
