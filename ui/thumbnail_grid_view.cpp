#include "ui/thumbnail_grid_view.h"
#include "ui/pixels.h"

#include <algorithm>
#include <cmath>

namespace ui {

ThumbnailGridView::ThumbnailGridView(QWidget* parent) : QWidget(parent) {}

ThumbnailGridView::~ThumbnailGridView() = default;

void ThumbnailGridView::updateImageParameters(double scale, ThumbnailLayoutType layoutType, QSizeF validScreenSize,
                                              QSizeF validScreenSize2, double appIconDownScale) {
  metrics_.showTitles = (ThumbnailItemView::showMask() & ThumbnailItemView::ShowTitle) != 0;
  updateThumbnailGridMetrics(metrics_, scale, layoutType, validScreenSize, validScreenSize2, appIconDownScale);
  line_.itemSize = metrics_.itemSize;
  line_.horizontal = layoutType == 0 || layoutType == -1;
}

void ThumbnailGridView::setRecords(const std::vector<const ThumbnailItemRecord*>& records) {
  // Reuse item views; an item that leaves is reset so it holds nothing of its former window.
  while (items_.size() > records.size()) {
    items_.back()->resetParameters();
    delete items_.back();
    items_.pop_back();
  }
  while (items_.size() < records.size()) {
    auto* view = new ThumbnailItemView(this);
    view->show();
    items_.push_back(view);
  }
  line_.count = static_cast<int>(records.size());
  layoutItems();
  for (std::size_t i = 0; i < records.size(); ++i) {
    items_[i]->initialize(metrics_.imageSize, metrics_.imageBlank, metrics_.scaleFactor, metrics_.iconSize,
                          metrics_.fontSize, records[i]);
  }
}

void ThumbnailGridView::layoutItems() {
  const QSizeF content = thumbnailLineContentSize(line_);
  resize(toPixelCeil(content.width()), toPixelCeil(content.height()));
  for (int i = 0; i < count(); ++i) {
    const QRectF frame = thumbnailLineItemFrame(line_, i);
    items_[i]->setGeometry(frame.toAlignedRect());
  }
  // Stacking by z-index: raise in increasing order, so the highest ends on top.
  std::vector<int> order(items_.size());
  for (int i = 0; i < count(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return thumbnailLineZIndex(line_, a) < thumbnailLineZIndex(line_, b); });
  for (int i : order) items_[i]->raise();
}

ThumbnailItemView* ThumbnailGridView::item(int index) const {
  return index >= 0 && index < count() ? items_[index] : nullptr;
}

std::optional<int> ThumbnailGridView::indexAt(QPointF point) const {
  return thumbnailLineItemAt(line_, line_.horizontal ? point.x() : point.y());
}

void ThumbnailGridView::setSelectedIndex(std::optional<int> index) {
  for (int i = 0; i < count(); ++i) items_[i]->setSelected(index && *index == i);
}

std::vector<QRect> ThumbnailGridView::insertItems(const std::vector<int>& indexes,
                                                  const std::vector<const ThumbnailItemRecord*>& records) {
  std::vector<QRect> from;
  for (ThumbnailItemView* view : items_) from.push_back(view->geometry());
  for (std::size_t k = 0; k < indexes.size() && k < records.size(); ++k) {
    const int at = std::clamp(indexes[k], 0, count());
    auto* view = new ThumbnailItemView(this);
    items_.insert(items_.begin() + at, view);
    from.insert(from.begin() + at, QRect());
  }
  line_.count = count();
  const QSizeF content = thumbnailLineContentSize(line_);
  resize(toPixelCeil(content.width()), toPixelCeil(content.height()));
  std::size_t k = 0;
  for (int i = 0; i < count(); ++i) {
    if (!from[i].isNull()) continue;
    // A new item takes its place at once; the others make room for it.
    from[i] = thumbnailLineItemFrame(line_, i).toAlignedRect();
    items_[i]->setGeometry(from[i]);
    items_[i]->initialize(metrics_.imageSize, metrics_.imageBlank, metrics_.scaleFactor, metrics_.iconSize,
                          metrics_.fontSize, k < records.size() ? records[k] : nullptr);
    items_[i]->show();
    ++k;
  }
  return from;
}

std::vector<QRect> ThumbnailGridView::deleteItems(const std::vector<int>& indexes) {
  std::vector<QRect> from;
  std::vector<ThumbnailItemView*> kept;
  for (int i = 0; i < count(); ++i) {
    if (std::find(indexes.begin(), indexes.end(), i) != indexes.end()) {
      items_[i]->resetParameters();
      delete items_[i];
      continue;
    }
    from.push_back(items_[i]->geometry());
    kept.push_back(items_[i]);
  }
  items_.swap(kept);
  line_.count = count();
  return from;
}

void ThumbnailGridView::moveItems(const std::vector<QRect>& from, double progress) {
  if (progress >= 1 || from.size() != items_.size()) {
    layoutItems();
    return;
  }
  for (int i = 0; i < count(); ++i) {
    const QRectF to = thumbnailLineItemFrame(line_, i);
    const QRectF was(from[i]);
    const QPointF at = was.topLeft() + (to.topLeft() - was.topLeft()) * progress;
    items_[i]->setGeometry(QRectF(at, to.size()).toAlignedRect());
  }
}

}  // namespace ui
