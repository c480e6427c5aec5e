#include "ui/list_collection_view.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "ui/layer_view.h"
#include "ui/pixels.h"

namespace ui {

namespace {

constexpr double kItemIconSize = 26;
constexpr double kItemMiniIconSize = 20;
constexpr double kSpaceIconSize = 24;
constexpr double kItemSpaceIconSize = 20;
constexpr double kItemSpaceMiniIconSize = 16;
constexpr double kPruneInterval = 3600;
constexpr double kPressTolerance = 5;

int collectionButtons(Qt::MouseButtons b) {
  int mask = 0;
  if (b & Qt::LeftButton) mask |= kLeftMouseButton;
  if (b & Qt::RightButton) mask |= kRightMouseButton;
  if (b & ~(Qt::LeftButton | Qt::RightButton)) mask |= 4;
  return mask;
}

double collectionEventTime(const QInputEvent* e) { return static_cast<double>(e->timestamp()) / 1000.0; }

}  // namespace

WLCollectionView::WLCollectionView(std::int32_t systemVersion, QWidget* parent)
    : QAbstractScrollArea(parent),
      systemVersion_(systemVersion),
      layout_(listMetricsForSystemVersion(systemVersion).collectionViewOffsetY,
              listMetricsForSystemVersion(systemVersion).firstHeaderOffsetY) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  viewport()->setAttribute(Qt::WA_TranslucentBackground);
  pruneTimer_ =
      platform::runtime().scheduleTimer({kPruneInterval, true}, [this](platform::Timer&) { pruneIconDicts(); });
}

WLCollectionView::~WLCollectionView() {
  if (pruneTimer_) pruneTimer_->invalidate();
}

void WLCollectionView::setMyDelegate(WLCollectionViewDelegate* delegate) {
  delegate_ = delegate;
  gestures_.setDelegate(delegate);
}

// ---- layout and drawing

QRectF WLCollectionView::documentFrame() const {
  const QSizeF content = layout_.contentSize();
  return QRectF(0, 0, viewport()->width(), std::max<double>(content.height(), viewport()->height()));
}

QRectF WLCollectionView::visibleRect() const {
  return QRectF(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

void WLCollectionView::scrollToY(double top) { verticalScrollBar()->setValue(toPixelRounded(top)); }

bool WLCollectionView::usesOverlayScrollers() const {
  return style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0;
}

double WLCollectionView::verticalScrollerWidth() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void WLCollectionView::updateScrollBar() {
  const double content = layout_.contentSize().height();
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(toPixel(layout_.itemSize().height() > 0 ? layout_.itemSize().height() : 20));
  verticalScrollBar()->setRange(0, std::max(0, toPixelCeil(content) - viewport()->height()));
}

void WLCollectionView::reloadData() {
  std::vector<std::size_t> counts;
  if (dataSource_) {
    const std::size_t sections = dataSource_->numberOfSections(*this);
    for (std::size_t s = 0; s < sections; ++s) counts.push_back(dataSource_->numberOfItems(*this, s));
  }
  layout_.setSectionCounts(std::move(counts));
  // Every view in sight is filled afresh.
  for (auto& [path, row] : rows_) {
    row->resetParameters();
    rowPool_.push_back(std::move(row));
  }
  rows_.clear();
  headers_.clear();
  footers_.clear();
  updateScrollBar();
  layoutVisibleViews();
}

void WLCollectionView::layoutVisibleViews() {
  const QRectF visible = visibleRect();
  std::set<std::pair<std::size_t, std::size_t>> shownRows;
  std::set<std::size_t> shownHeaders, shownFooters;
  const bool variant2 = systemVersion_ >= MyMethod::kSystemVersion11;
  for (const ListElement& e : layout_.elementsInRect(visible)) {
    switch (e.kind) {
      case ListElement::Kind::Item: {
        const auto key = std::make_pair(e.section, e.item);
        shownRows.insert(key);
        auto& row = rows_[key];
        const bool fresh = !row;
        if (fresh) {
          if (!rowPool_.empty()) {
            row = std::move(rowPool_.back());
            rowPool_.pop_back();
          } else {
            row = std::make_unique<WLCollectionViewItemView>(systemVersion_);
          }
        }
        row->setFrame(e.frame);
        if (fresh && dataSource_) dataSource_->fillItem(*this, *row, {e.section, e.item});
        break;
      }
      case ListElement::Kind::Header: {
        shownHeaders.insert(e.section);
        auto& header = headers_[e.section];
        const bool fresh = !header;
        if (fresh) header = std::make_unique<WLCollectionViewHeaderView>(variant2);
        header->setFrame(e.frame);
        if (fresh && dataSource_) dataSource_->fillHeader(*this, *header, e.section);
        break;
      }
      case ListElement::Kind::Footer: {
        shownFooters.insert(e.section);
        auto& footer = footers_[e.section];
        const bool fresh = !footer;
        if (fresh) footer = std::make_unique<WLCollectionViewFooterView>(variant2);
        footer->setFrame(e.frame);
        if (fresh && dataSource_) dataSource_->fillFooter(*this, *footer, e.section);
        break;
      }
    }
  }
  // Views that left the sight are reset and kept for reuse.
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (shownRows.count(it->first)) {
      ++it;
      continue;
    }
    it->second->resetParameters();
    rowPool_.push_back(std::move(it->second));
    it = rows_.erase(it);
  }
  std::erase_if(headers_, [&shownHeaders](const auto& h) { return !shownHeaders.count(h.first); });
  std::erase_if(footers_, [&shownFooters](const auto& f) { return !shownFooters.count(f.first); });
  viewport()->update();
}

void WLCollectionView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.translate(0, -verticalScrollBar()->value());
  auto paint = [&painter](const std::shared_ptr<Layer>& layer) { paintLayer(painter, *layer); };
  // Later rows lie beneath earlier ones; headers and footers above them all.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) paint(it->second->layer());
  for (auto& f : footers_) paint(f.second->layer());
  for (auto& h : headers_) paint(h.second->layer());
}

void WLCollectionView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (!layout_.shouldInvalidateLayoutForBoundsChange()) return;
  updateScrollBar();
  layoutVisibleViews();
}

void WLCollectionView::scrollContentsBy(int, int) { layoutVisibleViews(); }

void WLCollectionView::scrollToItem(std::optional<ListIndexPath> path) {
  if (!path) path = selection_;
  if (!path) return;
  auto item = layout_.item(path->section, path->item);
  if (!item) return;
  const auto& counts = layout_.sectionCounts();
  const bool last = path->section + 1 == counts.size() && path->item + 1 == counts.back();
  if (auto top = listScrollTarget(visibleRect(), documentFrame(), item->frame, path->section, path->item, last,
                                  layout_.headerReferenceSize().height(), layout_.collectionViewOffsetY(),
                                  viewport()->height()))
    scrollToY(*top);
}

WLCollectionViewItemView* WLCollectionView::itemView(ListIndexPath path) {
  auto it = rows_.find({path.section, path.item});
  return it == rows_.end() ? nullptr : it->second.get();
}

WLCollectionViewHeaderView* WLCollectionView::headerView(std::size_t section) {
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second.get();
}

std::optional<ListIndexPath> WLCollectionView::indexPathForPoint(QPointF p) const {
  for (const ListElement& e : layout_.elementsInRect(QRectF(p, QSizeF(1, 1))))
    if (e.kind == ListElement::Kind::Item && e.frame.contains(p)) return ListIndexPath{e.section, e.item};
  return std::nullopt;
}

void WLCollectionView::setSelectionIndexPath(std::optional<ListIndexPath> path) {
  if (path == selection_) return;
  selection_ = path;
  for (auto& [key, row] : rows_) row->setSelected(path && path->section == key.first && path->item == key.second);
  viewport()->update();
  if (selectionIndexPathsChanged) selectionIndexPathsChanged();
}

// ---- icon caches

QString WLCollectionView::iconKey(std::int32_t pid) const {
  if (screenResolution_) return QStringLiteral("%1;%2").arg(pid).arg(*screenResolution_);
  return QString::number(pid);
}

QString WLCollectionView::spaceKey(std::int32_t pid, std::int32_t pid2) const {
  if (screenResolution_) return QStringLiteral("%1;%2;%3").arg(pid).arg(pid2).arg(*screenResolution_);
  return QStringLiteral("%1;%2").arg(pid).arg(pid2);
}

QImage WLCollectionView::cachedAppIcon(Cache& cache, double size, std::int32_t pid, const QImage& icon) {
  const QString key = iconKey(pid);
  if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
  cache.exists = true;
  if (icon.isNull()) return {};
  QImage& drawn = cache.bySource[{icon.cacheKey(), screenResolution_.value_or(0)}];
  if (drawn.isNull()) drawn = WLCollectionViewItemView::appIcon(size, icon, screenResolution_);
  if (!drawn.isNull()) cache.images.emplace(key, drawn);
  return drawn;
}

QImage WLCollectionView::cachedSpaceIcon(Cache& cache, double size, std::int32_t pid, std::int32_t pid2) {
  const QString key = spaceKey(pid, pid2);
  if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
  cache.exists = true;
  QImage image = WLCollectionViewItemView::spaceIcon(size, pid, pid2, screenResolution_, applicationIcon);
  if (!image.isNull()) cache.images.emplace(key, image);
  return image;
}

QImage WLCollectionView::itemIconForPID(std::int32_t pid, const QImage& icon) {
  return cachedAppIcon(itemIcons_, kItemIconSize, pid, icon);
}
QImage WLCollectionView::itemMiniIconForPID(std::int32_t pid, const QImage& icon) {
  return cachedAppIcon(itemMiniIcons_, kItemMiniIconSize, pid, icon);
}
QImage WLCollectionView::spaceIconForSpacePID(std::int32_t pid, std::int32_t pid2) {
  return cachedSpaceIcon(spaceIcons_, kSpaceIconSize, pid, pid2);
}
QImage WLCollectionView::itemSpaceIconForSpacePID(std::int32_t pid, std::int32_t pid2) {
  return cachedSpaceIcon(itemSpaceIcons_, kItemSpaceIconSize, pid, pid2);
}
QImage WLCollectionView::itemSpaceMiniIconForSpacePID(std::int32_t pid, std::int32_t pid2) {
  return cachedSpaceIcon(itemSpaceMiniIcons_, kItemSpaceMiniIconSize, pid, pid2);
}

void WLCollectionView::resetIconDict() {
  for (Cache* c : {&itemIcons_, &itemMiniIcons_, &spaceIcons_, &itemSpaceIcons_, &itemSpaceMiniIcons_}) *c = Cache{};
}

std::size_t WLCollectionView::cachedIconCount() const {
  std::size_t n = 0;
  for (const Cache* c : {&itemIcons_, &itemMiniIcons_, &spaceIcons_, &itemSpaceIcons_, &itemSpaceMiniIcons_})
    n += c->images.size();
  return n;
}

void WLCollectionView::pruneIconDicts() {
  const Cache* all[] = {&itemIcons_, &itemMiniIcons_, &spaceIcons_, &itemSpaceIcons_, &itemSpaceMiniIcons_};
  if (std::none_of(std::begin(all), std::end(all), [](const Cache* c) { return c->exists; })) return;
  std::set<std::int32_t> running;
  if (runningPids)
    for (std::int32_t pid : runningPids())
      if (pid > 0) running.insert(pid);
  auto alive = [&running](const QString& part) {
    bool ok = false;
    const int pid = part.toInt(&ok);
    return ok && pid >= 1 && running.count(pid);
  };
  for (Cache* c : {&itemIcons_, &itemMiniIcons_})
    std::erase_if(c->images, [&](const auto& e) { return !alive(e.first.split(u';').front()); });
  for (Cache* c : {&spaceIcons_, &itemSpaceIcons_, &itemSpaceMiniIcons_})
    std::erase_if(c->images, [&](const auto& e) {
      const QStringList parts = e.first.split(u';');
      if (!alive(parts.front())) return true;
      if (parts.size() < 2) return false;
      const int pid2 = parts.at(1).toInt();
      return pid2 >= 1 && !running.count(pid2);
    });
  // Drawn icons no running process shows any more.
  for (Cache* c : {&itemIcons_, &itemMiniIcons_})
    std::erase_if(c->bySource, [](const auto& e) { return e.second.isDetached(); });
}

// ---- pointer input

void WLCollectionView::setTrackingFlag(bool tracking) {
  if (tracking == tracking_) return;
  tracking_ = tracking;
  viewport()->setMouseTracking(tracking);
  setMouseTracking(tracking);
  mouseMovedChangeSelectionIndexPath.reset();
}

void WLCollectionView::resetParameters() {
  gestures_.reset();
  mouseDownPoint_ = QPointF();
  mouseDownFlag_ = false;
  // The row the last opening's pointer selected: the list may have gone from under the pointer
  // without a leave, and a move onto that row must select it again.
  mouseMovedChangeSelectionIndexPath.reset();
}

QPointF WLCollectionView::documentPoint(QPointF p) const { return p + QPointF(0, verticalScrollBar()->value()); }

bool WLCollectionView::inVisibleRect(QPointF p) const { return viewport()->rect().contains(p.toPoint()); }

void WLCollectionView::leaveEvent(QEvent* event) {
  mouseMovedChangeSelectionIndexPath.reset();
  QAbstractScrollArea::leaveEvent(event);
}

void WLCollectionView::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const int buttons = collectionButtons(e->buttons());
  if (e->button() == Qt::RightButton) {
    const bool inside = inVisibleRect(p);
    gestures_.rightMouseDown(documentPoint(p), inside, buttons == kRightMouseButton);
    if (inside && delegate_) delegate_->rightMouseDownInWLCollectionView(*this, documentPoint(p));
    mouseDownFlag_ = false;
    if (imageView_ && imageView_->magnifyFlag()) imageView_->magnifyWindowImage(false);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && delegate_) {
    delegate_->controlMouseDownInWLCollectionView(*this, documentPoint(p));
    return;
  }
  if (inVisibleRect(p)) {
    mouseDownPoint_ = documentPoint(p);
    mouseDownFlag_ = (buttons & ~kLeftMouseButton) == 0;
    gestures_.leftMouseDown(documentPoint(p), mouseDownFlag_ ? kLeftMouseButton : buttons);
  } else {
    mouseDownPoint_ = QPointF();
    mouseDownFlag_ = false;
    gestures_.leftMouseDown(documentPoint(p), 0);
  }
  if (mouseDownFlag_ && imageView_) imageView_->magnifyWindowImage(true);
}

void WLCollectionView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const QPointF d = documentPoint(p);
  const double t = collectionEventTime(e);
  if (e->buttons() & Qt::RightButton && !(e->buttons() & Qt::LeftButton)) {
    gestures_.rightMouseDragged(d, t, collectionButtons(e->buttons()) == kRightMouseButton);
    return;
  }
  if (e->buttons() & Qt::LeftButton) {
    if (mouseDownFlag_ && (std::abs(d.x() - mouseDownPoint_.x()) >= kPressTolerance ||
                           std::abs(d.y() - mouseDownPoint_.y()) >= kPressTolerance)) {
      mouseDownFlag_ = false;
      if (inVisibleRect(p)) {
        const auto path = indexPathForPoint(d);
        if (path && path == selection_) {
          const QRectF frame = layout_.item(path->section, path->item)->frame;
          if (frame.contains(d)) {
            mouseDownFlag_ = true;
            if (frame.adjusted(kPressTolerance, kPressTolerance, -kPressTolerance, -kPressTolerance).contains(d))
              mouseDownPoint_ = d;
          }
        }
      }
      if (!mouseDownFlag_ && imageView_) imageView_->magnifyWindowImage(false);
    }
    if (!mouseDownFlag_ && inVisibleRect(p) && delegate_) delegate_->mouseMovedInWLCollectionView(*this, d, t, true);
    gestures_.clearRightMouseDown();
    return;
  }
  if (tracking_ && inVisibleRect(p) && delegate_) delegate_->mouseMovedInWLCollectionView(*this, d, t, false);
}

void WLCollectionView::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  if (e->button() == Qt::RightButton) {
    const bool click = gestures_.rightMouseUp(documentPoint(p), collectionEventTime(e), inVisibleRect(p),
                                              e->buttons() == Qt::NoButton);
    if (click && delegate_) delegate_->rightMouseUpInWLCollectionView(*this, documentPoint(p));
    mouseDownFlag_ = false;
    if (imageView_ && imageView_->magnifyFlag()) imageView_->magnifyWindowImage(false);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  const bool execute = inVisibleRect(p) && mouseDownFlag_;
  mouseDownFlag_ = false;
  gestures_.leftMouseDown(documentPoint(p), 0);
  if (execute && delegate_) delegate_->executeWindowList();
  if (!execute && imageView_ && imageView_->magnifyFlag()) imageView_->magnifyWindowImage(false);
}

void WLCollectionView::wheelEvent(QWheelEvent* e) {
  GestureScrollEvent g = gestureScrollEvent(*e);
  g.momentum = e->phase() == Qt::ScrollMomentum ? GestureScrollEvent::Momentum::Later
               : e->phase() == Qt::ScrollBegin  ? GestureScrollEvent::Momentum::Began
                                                : GestureScrollEvent::Momentum::None;
  g.location = documentPoint(e->position());
  const bool scrollable = layout_.contentSize().height() > viewport()->height();
  const bool held = mouseDownFlag_ || (e->modifiers() & Qt::ShiftModifier);
  switch (gestures_.scrollWheel(g, collectionButtons(e->buttons()), scrollable, held)) {
    case GestureScrollOutcome::ScrollNormally: QAbstractScrollArea::wheelEvent(e); break;
    case GestureScrollOutcome::StopMomentum:
      // The momentum ends here: the event is swallowed and nothing is posted (a zero scroll posted
      // to an X server would be a wheel click).
      e->accept();
      break;
    case GestureScrollOutcome::Handled: e->accept(); break;
  }
}

}  // namespace ui
