#include "features/desktop_windows/grid/grid_view.h"

#include <cmath>

#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/runtime.h"
#include "ui/pixels.h"

namespace desktop_windows {

namespace {

// How long a crossing of the grid's edge settles before the inside flag follows it.
constexpr double kMouseInSettle = 0.01;

}  // namespace

DWCollectionView::DWCollectionView(QWidget* parent)
    : QWidget(parent), alive_(std::make_shared<DWCollectionView*>(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

DWCollectionView::~DWCollectionView() { *alive_ = nullptr; }

void DWCollectionView::reloadData(std::vector<DWGridSection> sections) {
  // The cells are kept and given their new records: a reorder, a removal or the next opening
  // changes what they show, and making, polishing and dropping a widget per thumbnail costs far
  // more than filling one.
  std::vector<std::unique_ptr<DWCollectionViewItemView>> pool;
  for (auto& column : cells_) {
    for (auto& cell : column) {
      cell->resetParameters();
      pool.push_back(std::move(cell));
    }
  }
  for (auto& cell : spare_) pool.push_back(std::move(cell));
  spare_.clear();
  std::size_t next = 0;
  cells_.clear();
  headers_.clear();
  selection_.reset();
  sections_ = std::move(sections);
  std::vector<std::int64_t> counts;
  for (const auto& section : sections_) counts.push_back(static_cast<std::int64_t>(section.items.size()));

  const QSizeF box(imageSize.width, imageSize.height);
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto k = static_cast<std::int64_t>(s);
    if (const auto frame = headerFrame(layout, counts, k)) {
      auto header = std::make_unique<DWCollectionViewHeaderView>(headerKind, this);
      header->setGeometry(ui::toPixelRect(*frame));
      header->initialize(fontSize, imageBlank, k);
      const DWGridSection& section = sections_[s];
      header->updateTextField(section.currentDisplay, section.displayIndex, section.displayPosition,
                              section.windowCount);
      header->show();
      headers_.push_back(std::move(header));
    }
    std::vector<std::unique_ptr<DWCollectionViewItemView>> column;
    for (std::size_t i = 0; i < sections_[s].items.size(); ++i) {
      const auto frame = itemFrame(layout, counts, k, static_cast<std::int64_t>(i));
      if (!frame) continue;
      std::unique_ptr<DWCollectionViewItemView> cell =
          next < pool.size() ? std::move(pool[next++]) : std::make_unique<DWCollectionViewItemView>(this);
      cell->setGeometry(ui::toPixelRect(*frame));
      cell->initialize(box, imageBlank, scaleFactor, iconSize, fontSize, screenID, sections_[s].items[i]);
      cell->setMouseInFlags(mouseIn_, false);
      if (cell->isHidden()) cell->show();
      column.push_back(std::move(cell));
    }
    // Each thumbnail lies under the one before it; headers above them all.
    for (auto it = column.rbegin(); it != column.rend(); ++it) (*it)->lower();
    cells_.push_back(std::move(column));
  }
  for (; next < pool.size(); ++next) {
    if (!pool[next]->isHidden()) pool[next]->hide();
    spare_.push_back(std::move(pool[next]));
  }
  for (auto& header : headers_) header->raise();
  if (tracking_) trackDescendants();
  const platform::Size content = contentSize(layout, counts);
  resize(ui::toPixelCeil(content.width), ui::toPixelCeil(content.height));
}

void DWCollectionView::emptyCells() {
  std::vector<std::unique_ptr<DWCollectionViewItemView>> all;
  for (auto& column : cells_)
    for (auto& cell : column) all.push_back(std::move(cell));
  for (auto& cell : spare_) all.push_back(std::move(cell));
  // Left shown in the hidden panel: the next reload's cells need no show of their own.
  for (auto& cell : all) cell->empty();
  spare_ = std::move(all);
  cells_.clear();
  headers_.clear();
  sections_.clear();
  selection_.reset();
  mouseInPath_.reset();
  mouseIn_ = false;
  crossings_ = 0;
  setTrackingFlag(false);
}

void DWCollectionView::releaseSpareCellsPaintedCopies() {
  for (auto& cell : spare_) cell->releasePaintedCopies();
}

std::size_t DWCollectionView::cellsMade() const {
  std::size_t n = spare_.size();
  for (const auto& column : cells_) n += column.size();
  return n;
}

DWCollectionViewItemView* DWCollectionView::itemView(const DWIndexPath& path) const {
  if (path.section < 0 || path.section >= static_cast<std::int64_t>(cells_.size())) return nullptr;
  const auto& column = cells_[static_cast<std::size_t>(path.section)];
  if (path.item < 0 || path.item >= static_cast<std::int64_t>(column.size())) return nullptr;
  return column[static_cast<std::size_t>(path.item)].get();
}

DWCollectionViewHeaderView* DWCollectionView::headerView(std::int64_t section) const {
  if (section < 0 || section >= static_cast<std::int64_t>(headers_.size())) return nullptr;
  return headers_[static_cast<std::size_t>(section)].get();
}

void DWCollectionView::setSelectionIndexPath(std::optional<DWIndexPath> path) {
  if (selection_ == path) return;
  if (selection_) {
    if (auto* cell = itemView(*selection_)) cell->setSelected(false);
  }
  selection_ = path;
  if (selection_) {
    if (auto* cell = itemView(*selection_)) cell->setSelected(true);
  }
}

void DWCollectionView::setMouseInIndexPath(std::optional<DWIndexPath> path) {
  if (mouseInPath_ && mouseInPath_ != path)
    if (auto* cell = itemView(*mouseInPath_)) cell->setMouseInFlags(mouseIn_, false);
  mouseInPath_ = path;
  // Also when unchanged: cells made since the last call start outside.
  if (mouseInPath_)
    if (auto* cell = itemView(*mouseInPath_)) cell->setMouseInFlags(mouseIn_, true);
}

void DWCollectionView::setTrackingFlag(bool tracking) {
  if (tracking == tracking_) return;
  tracking_ = tracking;
  setMouseTracking(tracking);
  trackDescendants();
}

void DWCollectionView::trackDescendants() {
  // A move over a widget that does not track the pointer is dropped there, never reaching the
  // grid: the cells track too and leave their moves to it.
  for (QWidget* child : findChildren<QWidget*>()) child->setMouseTracking(tracking_);
}

void DWCollectionView::updateMouseInFlag(bool mouseIn, std::uint64_t count) {
  // A later crossing, or a reset of the count, has overtaken this update.
  if (count != crossings_) return;
  mouseIn_ = mouseIn;
  for (auto& column : cells_)
    for (auto& cell : column) cell->setMouseInFlags(mouseIn_, cell->mouseInFlag());
  emit mouseInFlagChanged(mouseIn);
}

void DWCollectionView::crossed(bool entered) {
  const std::uint64_t count = ++crossings_;
  std::weak_ptr<DWCollectionView*> weak = alive_;
  platform::runtime().after(kMouseInSettle, [weak, entered, count] {
    if (const auto grid = weak.lock(); grid && *grid) (*grid)->updateMouseInFlag(entered, count);
  });
}

void DWCollectionView::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return;
  const QPointF location = event->position();
  const bool inside = visibleRegion().boundingRect().contains(location.toPoint());
  if (myDelegate) {
    myDelegate->mouseMovedInDWCollectionView(*this, location, static_cast<double>(event->timestamp()) / 1000.0, inside);
  }
}

void DWCollectionView::enterEvent(QEnterEvent*) {
  if (tracking_) crossed(true);
}

void DWCollectionView::leaveEvent(QEvent*) {
  if (!tracking_) return;
  crossed(false);
  if (myDelegate) myDelegate->mouseExitedInDWCollectionView(*this);
}

}  // namespace desktop_windows
