// overlay_layout.cpp: the overlay's layout pass, run again whenever the grids' contents changed (a
// window removed, minimised or brought forward, a reorder): the items may first take the windows'
// stacking order now, then every grid panel, the main display's first, takes its new frame,
// gliding to it when only its size or place changes, and after a reorder the thumbnails glide
// from their old cells to their new ones. The animations run on runtime timers.
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/grid/layout_pass.h"
#include "features/desktop_windows/grid/window_items.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "ui/pixels.h"

namespace desktop_windows {

namespace {

QRect lerpLayoutRect(const QRect& from, const QRect& to, double v) {
  const auto at = [v](int a, int b) { return ui::toPixelRounded(a + (b - a) * v); };
  return QRect(at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()),
               at(from.height(), to.height()));
}

platform::Rect lerpLayoutFrame(const platform::Rect& from, const platform::Rect& to, double v) {
  const auto at = [v](double a, double b) { return std::round(a + (b - a) * v); };
  return platform::Rect(at(from.origin.x, to.origin.x), at(from.origin.y, to.origin.y),
                        at(from.size.width, to.size.width), at(from.size.height, to.size.height));
}

QScrollArea* layoutScrollAreaOf(DWCollectionView& grid) {
  QWidget* viewport = grid.parentWidget();
  return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

}  // namespace

void DesktopWindowsController::showHotKeyCycleWindows(double delay, bool initial, bool reorder,
                                                      std::int32_t frontWindowNumber) {
  const std::uint64_t generation = ++generations().show;
  state_.hotKeyCycleWindowsCloseButtonFlag = false;
  state_.hotKeyCycleWindowsCloseButtonMouseFlag = false;
  if (delay <= 0) {
    layoutPass(initial, reorder, frontWindowNumber);
    return;
  }
  // A newer request, an opening or a closing drops this one.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive, generation, initial, reorder, frontWindowNumber] {
    if (alive.expired() || !model_.runningHotKeyCycleWindows.load() || generation != generations().show) return;
    layoutPass(initial, reorder, frontWindowNumber);
  });
}

void DesktopWindowsController::stopLayoutAnimations() {
  // Whatever still glides takes its place at once.
  std::vector<LayoutAnimation> running;
  running.swap(layoutAnimations_);
  for (LayoutAnimation& animation : running) {
    animation.timer->invalidate();
    if (animation.apply) animation.apply(1.0);
  }
}

void DesktopWindowsController::startLayoutAnimation(double duration, std::function<void(double)> apply,
                                                    std::function<void()> done) {
  const double began = platform::runtime().uptime();
  std::weak_ptr<int> alive = alive_;
  auto applyShared = std::make_shared<std::function<void(double)>>(apply);
  std::shared_ptr<platform::Timer> timer = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0, platform::RunLoopMode::Common},
      [this, alive, duration, began, applyShared, done](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = duration > 0 ? std::min(1.0, (platform::runtime().uptime() - began) / duration) : 1.0;
        (*applyShared)(MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress));
        if (progress < 1) return;
        t.invalidate();
        layoutAnimations_.erase(std::remove_if(layoutAnimations_.begin(), layoutAnimations_.end(),
                                               [&t](const LayoutAnimation& a) { return a.timer.get() == &t; }),
                                layoutAnimations_.end());
        model_.cycleWindowsDate = platform::runtime().wallClock();
        if (done && model_.runningHotKeyCycleWindows.load()) done();
      });
  layoutAnimations_.push_back({timer, std::move(apply)});
}

void DesktopWindowsController::layoutPass(bool initial, bool reorder, std::int32_t frontWindowNumber) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  if (grids.empty()) return;
  stopLayoutAnimations();
  const bool moving = !initial && reorder && !items_.empty();
  // Where each window's thumbnail lay on every grid before the pass.
  std::vector<std::map<std::int32_t, QRect>> before(grids.size());
  if (moving) {
    for (std::size_t g = 0; g < grids.size(); ++g)
      for (const DesktopWindowItem& item : items_)
        if (item.indexPath)
          if (const DWCollectionViewItemView* cell = grids[g]->itemView(*item.indexPath))
            before[g][item.number] = cell->geometry();
    std::vector<StackedWindow> onScreen;
    for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(
             platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0))
      onScreen.push_back({static_cast<std::int32_t>(w.number), static_cast<std::int32_t>(w.layer)});
    const std::int32_t selected = selection_ && *selection_ < items_.size() ? items_[*selection_].number : 0;
    rankByStacking(items_, onScreen, frontWindowNumber);
    orderItems(items_, orderMask(), sections_);
    state_.hotKeyCycleWindowsDisplayCountArray = sections_;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].number == selected) selection_ = i;
    state_.hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath.reset();
  }
  const std::optional<DWIndexPath> selectionPath =
      moving && selection_ && *selection_ < items_.size() ? items_[*selection_].indexPath : std::nullopt;

  // Every grid's geometry for the items it holds now; the column count may change with them.
  struct Planned {
    DWCollectionView* grid = nullptr;
    HotKeyCycleWindowsPanelGeometry geometry;
  };
  std::vector<Planned> planned;
  bool reflow = moving;
  for (DWCollectionView* grid : grids) {
    MainGridSetup* setup = &grid_;
    double blank = grid->imageBlank;
    for (OtherGridSetup& other : otherGridSetups_)
      if (other.screenID == grid->screenID && grid != panels_.collectionView())
        setup = &other.setup, blank = other.imageBlank;
    const HotKeyCycleWindowsPanelGeometry geometry =
        computeHotKeyCycleWindowsPanelGeometry(panelGeometryInput(*setup, blank, selectionPath));
    const auto columns = static_cast<std::int64_t>(geometry.layoutColumn);
    if (grid->layout.layoutColumn != columns) reflow = true;
    setup->layout.layoutColumn = columns;
    setup->panel.layoutColumn = geometry.layoutColumn;
    grid->layout.layoutColumn = columns;
    if (DWPanelView* view = panels_.panelViewOf(grid)) view->geometry.layoutColumn = geometry.layoutColumn;
    planned.push_back({grid, geometry});
  }
  if (reflow) reloadGrid();

  for (std::size_t g = 0; g < planned.size(); ++g) {
    DWCollectionView& grid = *planned[g].grid;
    const HotKeyCycleWindowsPanelGeometry& geometry = planned[g].geometry;
    // The thumbnails that change place, and the farthest way one goes.
    struct Move {
      QPointer<DWCollectionViewItemView> cell;
      QRect from, to;
    };
    std::vector<Move> moves;
    double farthest = 0;
    if (moving) {
      for (const DesktopWindowItem& item : items_) {
        if (!item.indexPath) continue;
        DWCollectionViewItemView* cell = grid.itemView(*item.indexPath);
        const auto was = before[g].find(item.number);
        if (!cell || was == before[g].end() || was->second == cell->geometry()) continue;
        moves.push_back({cell, was->second, cell->geometry()});
        if (!was->second.isEmpty() && !cell->geometry().isEmpty()) {
          const QPoint d = cell->geometry().topLeft() - was->second.topLeft();
          farthest = std::max(farthest, std::hypot(double(d.x()), double(d.y())));
        }
      }
    }
    grid.setMouseInIndexPath(std::nullopt);

    ui::Panel* panel = panels_.panelOf(&grid);
    DWPanelView* view = panels_.panelViewOf(&grid);
    if (!panel || !view || !view->scrollView) continue;
    const platform::Rect from = panel->frame(), to = geometry.panelFrame;
    const QRect scrollFrame = ui::toPixelRect(geometry.scrollViewFrame);
    QPointer<DWCollectionView> on(&grid);
    if (initial || !moves.empty()) {
      placeDWScrollView(*view, geometry);
      panels_.placeGridPanel(&grid, to);
    } else if (from == to) {
      if (view->scrollView->geometry() != scrollFrame) {
        placeDWScrollView(*view, geometry);
        showSelectionIn(on, false);
      }
    } else {
      placeDWScrollView(*view, geometry);
      const double duration = panelResizeDuration(from, to);
      qCDebug(lcDesktopWindows) << "a grid panel glides to its new frame in" << duration << "s";
      startLayoutAnimation(
          duration,
          [this, on, from, to](double v) {
            if (on) panels_.placeGridPanel(on, lerpLayoutFrame(from, to, v));
          },
          [this, on] { showSelectionIn(on, false); });
    }
    if (moves.empty()) continue;

    // The glide: longer for longer ways, and as long as the scroll to the selection with it.
    QScrollArea* area = layoutScrollAreaOf(grid);
    const QSize visible = area ? area->viewport()->size() : grid.size();
    const double extent = std::max(visible.width(), visible.height());
    double duration = itemMoveDuration(farthest, extent);
    if (area && (geometry.contentSize.width > 0 || geometry.contentSize.height > 0)) {
      const bool horizontal = grid.layout.horizontal;
      const double target =
          horizontal ? itemMoveScrollTarget(geometry.selectionCenter.x, visible.width(), geometry.contentSize.width)
                     : itemMoveScrollTarget(geometry.selectionCenter.y, visible.height(), geometry.contentSize.height);
      const double now = horizontal ? area->horizontalScrollBar()->value() : area->verticalScrollBar()->value();
      duration = itemMoveDurationWithScroll(duration, std::fabs(target - now), extent);
      scrollClipView(grid, horizontal ? platform::Point{target, 0} : platform::Point{0, target}, duration, false);
    }
    for (const Move& m : moves) m.cell->setGeometry(m.from);
    qCDebug(lcDesktopWindows) << moves.size() << "thumbnails glide to their new places in" << duration << "s";
    startLayoutAnimation(
        duration,
        [moves](double v) {
          for (const Move& m : moves)
            if (m.cell) m.cell->setGeometry(lerpLayoutRect(m.from, m.to, v));
        },
        [this, on] { showSelectionIn(on, true); });
    model_.cycleWindowsDate = platform::runtime().wallClock();
  }
  if (moving && selection_) setSelection(*selection_);
}

void DesktopWindowsController::showSelectionIn(DWCollectionView* grid, bool center) {
  if (grid && selection_ && *selection_ < items_.size() && items_[*selection_].indexPath)
    scrollGridTo(*grid, *items_[*selection_].indexPath, center, 0, false);
}

}  // namespace desktop_windows
