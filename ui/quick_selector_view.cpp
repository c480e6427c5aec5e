#include "ui/quick_selector_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainterPath>

#include "ui/thumbnail_item_view.h"

namespace ui {

namespace {

constexpr double kIdleOpacity = 0.5;
constexpr double kDotZone = 18;
constexpr double kDotLength = 16;

QColor selectorGrey(double white, double alpha) {
  const int v = static_cast<int>(std::lround(white * 255));
  return QColor(v, v, v, static_cast<int>(std::lround(alpha * 255)));
}

// Minimum edges inside, maximum edges outside.
bool insideHalfOpen(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// The geometry counts in 32 bits; a larger count is as many as fit anyway.
unsigned clampedCount(unsigned long count) {
  return static_cast<unsigned>(std::min<unsigned long>(count, std::numeric_limits<unsigned>::max()));
}

// Half away from zero to a whole point, or to a half point on a 2x display.
double roundMarker(double v, double scale) { return scale == 2.0 ? std::round(v * 2) / 2 : std::round(v); }

}  // namespace

MyQuickSelectorView::MyQuickSelectorView(int cornerEdge, int layoutType, const QRectF& validRect,
                                         unsigned long indexCount, unsigned long selectionIndex, QWidget* parent)
    : LayerView(parent), cornerEdge_(cornerEdge), layoutType_(layoutType) {
  geometry_ = quickSelectorGeometry(cornerEdge, layoutType, validRect, clampedCount(indexCount));
  frame_ = geometry_.frame;
  placeWidget();

  // Colours from the thumbnails' class-wide look, once.
  const int appearance = ThumbnailItemView::appearanceType();
  const bool hc = ThumbnailItemView::highContrastFlag();
  if (appearance >= 1 && appearance <= 3) {
    const bool white = appearance == 3 || (appearance == 1 && ThumbnailItemView::darkModeFlag());
    fill_ = selectorGrey(white ? 1 : 0, hc ? 0.9 : 0.6);
    stroke_ = selectorGrey(white ? 1 : 0, hc ? 0.75 : 0.5);
  } else {
    fill_ = selectorGrey(1, hc ? 1.0 : 0.7);
    stroke_ = selectorGrey(1, hc ? 0.9 : 0.6);
  }
  if (geometry_.type == 0) return;  // inert: no cells, counts and rectangle left at zero

  rootLayer().setOpacity(kIdleOpacity);
  validRect_ = validRect;
  indexCount_ = indexCount;
  selectionIndex_ = selectionIndex;
  mouseMovedIndex_ = -1;
  const long selected = quickSelectorSlotForSelection(geometry_, clampedCount(indexCount), selectionIndex);
  for (unsigned i = 0; i < geometry_.cells; ++i) {
    cells_.push_back(makeCellLayer(i));
    markSlot(i, static_cast<long>(i) == selected);
  }
  if (geometry_.folded > 0) initializeDotLayer(selected);
}

MyQuickSelectorView::~MyQuickSelectorView() = default;

void MyQuickSelectorView::placeWidget() {
  setGeometry(frame_.toAlignedRect());
  rootLayer().setFrame(QRectF(QPointF(0, 0), frame_.size()));
}

unsigned MyQuickSelectorView::autoresizingMask() const {
  // clang-format off
  static constexpr unsigned masks[] = {0, 36, 37, 33, 12, 13, 9, 36, 33, 44, 41, 12, 9};
  // clang-format on
  return masks[geometry_.type];
}

QuickSelectorGeometry MyQuickSelectorView::geometryWithFrame(const QRectF& frame) const {
  QuickSelectorGeometry g = geometry_;
  g.frame = frame;
  return g;
}

std::shared_ptr<Layer> MyQuickSelectorView::makeCellLayer(unsigned slot) {
  auto cell = Layer::make(LayerKind::Plain, "quickSelectorCell" + std::to_string(slot));
  cell->setFrame(quickSelectorCellFrame(geometry_, slot));
  cell->setCornerRadius(2);
  cell->setBorder(stroke_, 1);
  rootLayer().addSublayer(cell);
  return cell;
}

void MyQuickSelectorView::markSlot(long slot, bool selected) {
  if (slot < 0) return;
  if (static_cast<size_t>(slot) < cells_.size()) {
    Layer& cell = *cells_[static_cast<size_t>(slot)];
    cell.setBorder(stroke_, selected ? 0 : 1);
    cell.setBackgroundColor(selected ? fill_ : QColor(Qt::transparent));
  } else if (dot_) {
    dot_->setFillColor(selected ? fill_ : QColor(Qt::transparent));
  }
}

void MyQuickSelectorView::initializeDotLayer(long selectedSlot) {
  dot_ = Layer::make(LayerKind::Shape, "quickSelectorDot");
  dot_->setFrame(quickSelectorDotFrame(geometry_));
  // Three 3-point circles along the strip's axis.
  QPainterPath dots;
  for (double at : {0.5, 6.5, 12.5}) {
    const QPointF origin = geometry_.horizontal ? QPointF(at, 0.5) : QPointF(0.5, at);
    dots.addRoundedRect(QRectF(origin, QSizeF(3, 3)), 1.5, 1.5);
  }
  dot_->setPath(dots);
  dot_->setStroke(stroke_, 1);
  dot_->setFillColor(selectedSlot >= static_cast<long>(cells_.size()) ? fill_ : QColor(Qt::transparent));
  // Beneath the cells.
  std::vector<std::shared_ptr<Layer>> above(rootLayer().sublayers());
  for (auto& layer : above) layer->removeFromSuperlayer();
  rootLayer().addSublayer(dot_);
  for (auto& layer : above) rootLayer().addSublayer(layer);
}

void MyQuickSelectorView::setSelectionIndex(unsigned long selection) {
  if (selection == selectionIndex_) return;
  if (geometry_.type != 0) {
    const unsigned count = clampedCount(indexCount_);
    markSlot(quickSelectorSlotForSelection(geometry_, count, selectionIndex_), false);
    markSlot(quickSelectorSlotForSelection(geometry_, count, selection), true);
  }
  selectionIndex_ = selection;
}

void MyQuickSelectorView::updateIndexLayer(QPointF pointer, unsigned long selection) {
  if (geometry_.type == 0) {
    selectionIndex_ = selection;
    return;
  }
  const QuickSelectorGeometry fitted =
      quickSelectorGeometry(cornerEdge_, layoutType_, validRect_, clampedCount(indexCount_));
  const double L = fitted.length;
  QRectF frame = frame_;
  if (geometry_.horizontal) frame.setWidth(L);
  else frame.setHeight(L);
  // The reversed types keep their anchored right or bottom edge; the others keep their origin.
  if (geometry_.type == 3 || geometry_.type == 6) frame.moveLeft(frame_.right() - L);
  if (geometry_.type == 11 || geometry_.type == 12) frame.moveTop(frame_.bottom() - L);
  const bool resized = frame.size() != frame_.size();
  const unsigned oldCells = static_cast<unsigned>(cells_.size());
  geometry_.cells = fitted.cells;
  geometry_.folded = fitted.folded;
  geometry_.length = L;
  if (resized || frame != frame_) {
    frame_ = frame;
    geometry_.frame = frame;
    placeWidget();
  }
  // Layers at the anchored end keep their place; the others follow the far end as the size changes.
  for (unsigned i = 0; i < oldCells && i < fitted.cells; ++i) cells_[i]->setFrame(quickSelectorCellFrame(geometry_, i));
  for (unsigned i = oldCells; i < fitted.cells; ++i) cells_.push_back(makeCellLayer(i));
  while (cells_.size() > fitted.cells) {
    cells_.back()->removeFromSuperlayer();
    cells_.pop_back();
  }
  if (dot_) dot_->setFrame(quickSelectorDotFrame(geometry_));

  const long selected = quickSelectorSlotForSelection(geometry_, clampedCount(indexCount_), selection);
  if (cells_.size() != oldCells || selection != selectionIndex_) {
    for (size_t i = 0; i < cells_.size(); ++i) markSlot(static_cast<long>(i), static_cast<long>(i) == selected);
    if (dot_) dot_->setFillColor(selected >= static_cast<long>(cells_.size()) ? fill_ : QColor(Qt::transparent));
  }
  if (fitted.folded > 0 && !dot_) initializeDotLayer(selected);
  if (fitted.folded == 0 && dot_) dot_->removeFromSuperlayer(), dot_.reset();

  if (resized) {
    updateTrackingAreas();
    if (mouseIn_ && trackingRect_ && !insideHalfOpen(*trackingRect_, pointer - frame_.topLeft())) {
      rootLayer().setOpacity(kIdleOpacity);
      mouseIn_ = false;
      mouseMovedIndex_ = -1;
      if (delegate_) delegate_->mouseExitedInMyQuickSelectorView(*this);
    }
  }
  selectionIndex_ = selection;
}

void MyQuickSelectorView::setTrackingFlag(bool tracking) {
  if (tracking == trackingFlag_) return;
  trackingFlag_ = tracking;
  updateTrackingAreas();
}

void MyQuickSelectorView::updateTrackingAreas() {
  trackingRect_.reset();
  setMouseTracking(false);
  if (!trackingFlag_) return;
  QRectF r(QPointF(0, 0), frame_.size());
  if (dot_) {
    switch (geometry_.type) {
      case 1:
      case 2:
      case 4:
      case 5: r.setWidth(r.width() - kDotLength); break;
      case 3:
      case 6: r.setLeft(r.left() + kDotLength); break;
      case 11:
      case 12: r.setTop(r.top() + kDotLength); break;
      default: r.setHeight(r.height() - kDotLength); break;
    }
  }
  trackingRect_ = r;
  setMouseTracking(true);
}

void MyQuickSelectorView::mouseEntered(QPointF point) {
  if (!trackingRect_ || mouseIn_) return;
  if (!insideHalfOpen(*trackingRect_, point)) return;
  rootLayer().setOpacity(1.0);
  mouseIn_ = true;
  mouseMovedIndex_ = -1;
  if (delegate_) delegate_->mouseEnteredInMyQuickSelectorView(*this, point);
}

void MyQuickSelectorView::mouseExited(QPointF point) {
  if (trackingRect_ && insideHalfOpen(*trackingRect_, point)) return;
  if (mouseIn_) {
    rootLayer().setOpacity(kIdleOpacity);
    mouseIn_ = false;
  }
  mouseMovedIndex_ = -1;
  if (delegate_) delegate_->mouseExitedInMyQuickSelectorView(*this);
}

void MyQuickSelectorView::enterEvent(QEnterEvent* event) {
  mouseEntered(event->position());
  LayerView::enterEvent(event);
}

void MyQuickSelectorView::leaveEvent(QEvent* event) {
  if (mouseIn_) mouseExited(QPointF(-1, -1));
  LayerView::leaveEvent(event);
}

void MyQuickSelectorView::mouseMoveEvent(QMouseEvent* event) {
  // The tracking rectangle leaves out the dot: crossing its edge inside the widget enters or leaves.
  const QPointF p = event->position();
  if (trackingRect_) {
    if (!mouseIn_ && insideHalfOpen(*trackingRect_, p)) mouseEntered(p);
    else if (mouseIn_ && !insideHalfOpen(*trackingRect_, p)) mouseExited(p);
  }
  LayerView::mouseMoveEvent(event);
}

long MyQuickSelectorView::indexAtPoint(QPointF p) const {
  const double maxX = frame_.width(), maxY = frame_.height();
  const long n = static_cast<long>(indexCount_);
  const bool dot = dot_ != nullptr;
  // Truncation toward zero; a point too far out to count cells in has no index.
  auto cell = [](double along) -> long {
    const double t = std::trunc(along / 30.0);
    return std::abs(t) < 1e15 ? static_cast<long>(t) : -1;
  };
  if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return -1;
  switch (geometry_.type) {
    case 1:
    case 2:
    case 4:
    case 5:
      if (dot && p.x() >= maxX - kDotZone) return -1;
      return cell(p.x());
    case 3:
    case 6:
      if (dot && p.x() <= kDotZone) return -1;
      return n - 1 - cell(maxX - p.x());
    case 7:
    case 8:
    case 9:
    case 10:
      if (dot && p.y() >= maxY - kDotZone) return -1;
      return cell(p.y());
    case 11:
    case 12:
      if (dot && p.y() <= kDotZone) return -1;
      return n - 1 - cell(maxY - p.y());
    default: return -1;
  }
}

QRectF MyQuickSelectorView::mousePositionRect(QPointF p, const std::optional<QuickSelectorScrolledGrid>& grid) const {
  const int type = geometry_.type;
  if (type == 0) return {};
  const QRectF& S = scrollViewRect_;
  const double sp = itemSpacing_, len = mousePositionLength_;
  if (type <= 6) {
    const double pitch = (itemSize_.width() + sp) / indexLength();
    const bool reversed = type == 3 || type == 6;
    const double centre =
        reversed ? S.right() + sp / 2 - (frame_.width() - p.x()) * pitch : S.left() - sp / 2 + p.x() * pitch;
    double x = roundMarker(centre - len / 2, scaleFactor_);
    if (grid)
      x += reversed ? grid->frame.right() - grid->visibleRect.right() : grid->frame.left() - grid->visibleRect.left();
    const double y = type <= 3 ? S.top() : S.bottom() - 2;
    if (x < S.left()) x = S.left();
    else if (x + len > S.right()) x = S.right() - len;
    return QRectF(x, y, len, 2);
  }
  const double pitch = (itemSize_.height() + sp) / indexLength();
  const bool reversed = type == 11 || type == 12;
  const double centre =
      reversed ? S.bottom() + sp / 2 - (frame_.height() - p.y()) * pitch : S.top() - sp / 2 + p.y() * pitch;
  double y = roundMarker(centre - len / 2, scaleFactor_);
  if (grid)
    y += reversed ? grid->frame.bottom() - grid->visibleRect.bottom() : grid->frame.top() - grid->visibleRect.top();
  const double x = (type == 7 || type == 9 || type == 11) ? S.left() : S.right() - 2;
  if (y < S.top()) y = S.top();
  else if (y + len > S.bottom()) y = S.bottom() - len;
  return QRectF(x, y, 2, len);
}

}  // namespace ui
