// desktop_windows_selection.cpp: the open overlay's selection: the keys and monitors that move it,
// the grids' scrolling that follows it, the pointer's hover, presses, the long press and the
// thumbnail's menu; the items removed and reordered while it is open.
#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/grid_scrolling.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/grid/window_items.h"
#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

platform::Rect toRect(const QRectF& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); }

}  // namespace

// ---------------------------------------------------------------- input

void DesktopWindowsController::onFlagsChanged(const platform::Event& e) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  // While the thumbnail's menu is open its close checks the modifiers again.
  if (model_.runningShowPopupContextMenu.load()) return;
  hotKeyCycleWindowsModifierPreview(e.modifierFlags);
  if (state_.hotKeyCycleWindowsType != kOpeningHold || !holdReleased(e.modifierFlags)) return;
  if (delayTimer_ && delayTimer_->isValid()) return;  // picked when it shows
  activateAndClose();
}

bool DesktopWindowsController::deferredWhilePanelsMap(const platform::Event& e) {
  if (!panels_.showing()) return false;
  heardWhileMapping_.push_back(e);
  return true;
}

void DesktopWindowsController::takeInputHeardWhileMapping() {
  if (heardWhileMapping_.empty()) return;
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t generation = generations().open;
  platform::runtime().async([this, alive, generation, heard = std::exchange(heardWhileMapping_, {})] {
    for (const platform::Event& e : heard) {
      if (alive.expired() || generation != generations().open || !model_.runningHotKeyCycleWindows.load()) return;
      if (model_.runningShowPopupContextMenu.load()) return;
      if (e.type == platform::EventType::FlagsChanged) onFlagsChanged(e);
      else if (e.type == platform::EventType::KeyUp) hotKeyCycleWindowsPreviewKeyUp(e);
      else hotKeyCycleWindowsKeyDown(e);
    }
  });
}

void DesktopWindowsController::installMonitors() {
  platform::Events& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  const platform::EventMask flags = platform::eventMaskBit(platform::EventType::FlagsChanged);
  input_->install();
  globalMonitor_ = events.addGlobalMonitor(flags, [this, alive](const platform::Event& e) {
    if (alive.expired() || !model_.runningHotKeyCycleWindows.load() || deferredWhilePanelsMap(e)) return;
    onFlagsChanged(e);
  });
  keyMonitor_ = events.addLocalMonitor(
      flags | platform::eventMaskBit(platform::EventType::KeyDown) | platform::eventMaskBit(platform::EventType::KeyUp),
      [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !model_.runningHotKeyCycleWindows.load()) return e;
        // The open menu takes the keys (Escape closes the menu, not the overlay).
        if (model_.runningShowPopupContextMenu.load()) return e;
        if (e.type == platform::EventType::FlagsChanged) {
          if (!deferredWhilePanelsMap(e)) onFlagsChanged(e);
          return e;
        }
        // A key pressed as the grid maps is the grid's, taken once it shows.
        if (deferredWhilePanelsMap(e)) return std::nullopt;
        if (e.type == platform::EventType::KeyUp)
          return hotKeyCycleWindowsPreviewKeyUp(e) ? std::nullopt : std::optional<platform::Event>(e);
        return hotKeyCycleWindowsKeyDown(e) ? std::nullopt : std::optional<platform::Event>(e);
      });
  // The keys are the overlay's from now on, also before the window manager gives its panel the
  // focus: a Tab pressed as the grid maps would else reach the window behind it.
  keyboardGrabbed_ = events.grabKeyboard();
  translucencyObserver_ = platform::uiServices().addTranslucencyObserver([this, alive] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) compositorChangedUnderGrid();
  });
}

void DesktopWindowsController::removeMonitors() {
  platform::Events& events = platform::events();
  if (globalMonitor_) events.removeMonitor(globalMonitor_);
  if (keyMonitor_) events.removeMonitor(keyMonitor_);
  globalMonitor_ = keyMonitor_ = 0;
  // The keys typed after a pick reach the grab while the manager has yet to focus the window picked:
  // they wait for it there, and go to it.
  if (keyboardGrabbed_) events.ungrabKeyboardOnceFocused(pickedWithKeyboard_);
  keyboardGrabbed_ = false;
  pickedWithKeyboard_ = 0;
  input_->remove();
  if (translucencyObserver_) platform::uiServices().removeTranslucencyObserver(translucencyObserver_);
  translucencyObserver_ = 0;
}

std::optional<std::pair<std::int32_t, platform::ModifierFlags>> DesktopWindowsController::openingHotKey() const {
  if (state_.hotKeyCycleWindowsType != kOpeningHold && state_.hotKeyCycleWindowsType != kOpeningKeep)
    return std::nullopt;
  const char* record = state_.hotKeyCycleWindowsHotKeyAltType == 1   ? "hotKeyCycleWindowsAlt1HotKey"
                       : state_.hotKeyCycleWindowsHotKeyAltType == 2 ? "hotKeyCycleWindowsAlt2HotKey"
                                                                     : "hotKeyCycleWindowsHotKey";
  const settings::HotKeyRecord r =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(prefs_.store(), record));
  if (!r.hasKey) return std::nullopt;
  return std::make_pair(r.keyCode, r.modifierFlags);
}

bool DesktopWindowsController::hotKeyCycleWindowsKeyDown(const platform::Event& e) {
  if (!model_.runningHotKeyCycleWindows.load() || e.type != platform::EventType::KeyDown) return false;
  OverlayKeyInput in;
  in.keyCode = e.keyCode;
  in.modifiers = e.modifierFlags;
  in.hotKey = openingHotKey();
  in.shiftTag = prefs_.TagHotKeyCycleWindowsKeyAssignShortCutShift();
  in.orderedByDisplay = (orderMask() & kOrderByDisplayNumber) != 0;
  in.screenCount = platform::screens().screens().size();
  const OverlayKeyAction action = overlayKeyAction(in, overlayKeyAssignments(prefs_));
  const bool held = e.isARepeat;
  qCDebug(lcDesktopWindows) << "key" << e.keyCode << "with modifiers" << e.modifierFlags << "acts as"
                            << static_cast<int>(action) << "on selection" << selection_.value_or(items_.size());
  switch (action) {
    case OverlayKeyAction::Close: closeAfterKey(0); return true;
    case OverlayKeyAction::Activate:
      if (const int picked = executeHotKeyCycleWindows(true, prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch());
          picked != kPickedWindowGone)
        closeAfterKey(picked);
      return true;
    case OverlayKeyAction::StepForward: return applyMove(SelectionMove::StepForward, held);
    case OverlayKeyAction::StepBack: return applyMove(SelectionMove::StepBack, held);
    case OverlayKeyAction::RowDown: return applyMove(SelectionMove::RowDown, held);
    case OverlayKeyAction::RowUp: return applyMove(SelectionMove::RowUp, held);
    case OverlayKeyAction::PreviousDisplay: return applyMove(SelectionMove::PreviousDisplay, held);
    case OverlayKeyAction::NextDisplay: return applyMove(SelectionMove::NextDisplay, held);
    case OverlayKeyAction::SelectFirst: return selectEnd(false);
    case OverlayKeyAction::SelectLast: return selectEnd(true);
    case OverlayKeyAction::Minimize:
      if (!hotKeyCycleWindowsMinimizeWindow()) platform::uiServices().beep();
      return true;
    case OverlayKeyAction::CloseWindow:
      if (!hotKeyCycleWindowsCloseWindow()) platform::uiServices().beep();
      return true;
    case OverlayKeyAction::Reorder:
      deferredRemovals(0);
      if (!model_.runningHotKeyCycleWindows.load()) return true;
      if (items_.empty()) {
        closeAfterKey(0);
        return true;
      }
      if (reorderTimer_) reorderTimer_->invalidate();
      reorderTimer_.reset();
      reorderHotKeyCycleWindows(0);
      return true;
    case OverlayKeyAction::SendToFront: hotKeyCycleWindowsSendWindowToFront(); return true;
    case OverlayKeyAction::WindowOperation: return resizeRepositionWindowForKey(e);
    case OverlayKeyAction::MoveToDisplay: return moveWindowBetweenDisplaysForKey(e);
    case OverlayKeyAction::Preview: return hotKeyCycleWindowsPreviewKeyDown(e);
    case OverlayKeyAction::Tweak:
    case OverlayKeyAction::TweakGrid:
      // The shell hands the selection to the tweak overlay, in grid mode for the grid key.
      if (shell_) shell_->desktopWindows.desktopWindowsControllerMethod(action == OverlayKeyAction::Tweak ? 2 : 3);
      return true;
    default:
      // Not a key of this overlay: the caller beeps or passes the key on.
      return false;
  }
}

void DesktopWindowsController::hotKeyCycleWindowsDidChangeScreen() {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  qCInfo(lcDesktopWindows) << "the displays changed: the overlay closes without a pick";
  closeAfterKey(0);
}

void DesktopWindowsController::closeAfterKey(int activated) {
  const core::OwnWindow* panel = panels_.ownGridPanel();
  if (panel && panel->isVisible()) {
    if (activated > 0) closeHotKeyCycleWindowsWithFadeOut();
    else closeHotKeyCycleWindows();
  } else {
    windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose);
  }
}

bool DesktopWindowsController::applyMove(SelectionMove move, bool held) {
  if (items_.empty()) return true;
  const std::size_t current = selection_.value_or(items_.size());
  if (const std::optional<std::size_t> next =
          selectionAfterMove(move, selectionMoveItems(), current, held, selectionMoveGrid()))
    setSelection(*next);
  return true;
}

std::vector<SelectionMoveItem> DesktopWindowsController::selectionMoveItems() const {
  std::vector<SelectionMoveItem> moveItems;
  moveItems.reserve(items_.size());
  for (const DesktopWindowItem& item : items_) moveItems.push_back({item.windowScreenIndex, item.indexPath});
  return moveItems;
}

SelectionMoveGrid DesktopWindowsController::selectionMoveGrid() const {
  SelectionMoveGrid grid;
  grid.columns = static_cast<std::int64_t>(std::max<std::uint64_t>(1, grid_.panel.layoutColumn));
  if (sections_ && (orderMask() & kOrderSectionPerDisplay)) {
    for (const DesktopWindowsDisplaySection& s : *sections_) grid.sectionCounts.push_back(s.count);
  } else {
    grid.sectionCounts.push_back(static_cast<std::int64_t>(items_.size()));
  }
  grid.singleRow =
      grid_.panel.rowLayoutType == 1 ||
      (grid.sectionCounts.size() == 1 && grid.sectionCounts[0] <= static_cast<std::int64_t>(grid_.panel.maxColumn));
  return grid;
}

bool DesktopWindowsController::selectEnd(bool last) {
  if (items_.empty()) return true;
  setSelection(last ? items_.size() - 1 : 0);
  return true;
}

void DesktopWindowsController::setSelection(std::size_t index) {
  if (index >= items_.size()) return;
  const std::int32_t selectedNumber = items_[index].number;
  // A window minimised from the overlay, or moved off its display, leaves it once the selection has
  // left it, when the opening's filter excludes it.
  const std::int32_t minimized = state_.hotKeyCycleWindowsMinimizeDelayWindowID;
  const std::int32_t moved = state_.hotKeyCycleWindowsMoveDisplayDelayWindowID;
  if ((minimized > 0 && minimized != selectedNumber) || (moved > 0 && moved != selectedNumber)) {
    const std::size_t before = items_.size();
    deferredRemovals(selectedNumber);
    if (items_.size() != before) {
      if (items_.empty()) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([this, alive] {
          if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
        });
        return;
      }
      const auto it = std::find_if(items_.begin(), items_.end(),
                                   [selectedNumber](const DesktopWindowItem& i) { return i.number == selectedNumber; });
      if (it == items_.end()) return;
      index = static_cast<std::size_t>(it - items_.begin());
    }
  }
  const bool changed = selection_ != index;
  selection_ = index;
  if (reorderTimer_ && reorderWindow_ > 0 && reorderWindow_ != selectedNumber) {
    // The reorder was for a window the user has left.
    reorderTimer_->invalidate();
    reorderTimer_.reset();
  }
  for (DWCollectionView* grid : panels_.grids()) {
    grid->setSelectionIndexPath(items_[index].indexPath);
    // Selected while the left button is held on it: the pressed look.
    if (state_.hotKeyCycleWindowsLeftMouseDownFlag && (platform::events().pressedMouseButtons() & 1) &&
        items_[index].indexPath)
      if (DWCollectionViewItemView* cell = grid->itemView(*items_[index].indexPath)) cell->magnifyImage(true);
  }
  if (changed) {
    model_.cycleWindowsDate = platform::runtime().wallClock();
    preview_->selectionDidChange();
  }
}

void DesktopWindowsController::moveSelection(int step) {
  const std::size_t n = items_.size();
  if (n == 0) return;
  const std::size_t s = selection_.value_or(0);
  if (step >= 0) {
    if (const auto next = nextSelection(n, s)) setSelection(*next);
  } else {
    setSelection(s == 0 ? n - 1 : s - 1);
  }
  scrollHotKeyCycleWindows(1, step >= 0 ? 1 : -1, panels_.isShown());
}

std::optional<std::size_t> DesktopWindowsController::cellAt(const DWCollectionView& grid, QPointF location) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].indexPath) continue;
    const DWCollectionViewItemView* cell = grid.itemView(*items_[i].indexPath);
    if (cell && cell->geometry().contains(location.toPoint())) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> DesktopWindowsController::itemAt(const DWCollectionView& grid, QPointF location) const {
  const std::optional<std::size_t> i = cellAt(grid, location);
  if (!i) return std::nullopt;
  // Only the thumbnail counts, not the labels or the blank around it.
  const DWCollectionViewItemView* cell = grid.itemView(*items_[*i].indexPath);
  return cell->itemFrame().contains(location) ? i : std::nullopt;
}

// ---------------------------------------------------------------- scrolling

void DesktopWindowsController::scrollHotKeyCycleWindows(unsigned mode, int nextIndex, bool animate) {
  if (!selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath) return;
  const DWIndexPath path = *items_[*selection_].indexPath;
  for (DWCollectionView* grid : panels_.grids()) {
    if (mode == 2) scrollGridToSection(*grid, path);
    else scrollGridTo(*grid, path, mode == 1, nextIndex, animate);
  }
}

namespace {

QScrollArea* scrollAreaOf(DWCollectionView& grid) {
  QWidget* viewport = grid.parentWidget();
  return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

GridScrollView scrollViewOf(DWCollectionView& grid, QScrollArea* area) {
  GridScrollView view;
  view.document = platform::Rect(0, 0, grid.width(), grid.height());
  view.visible = area ? platform::Rect(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value(),
                                       std::min(area->viewport()->width(), grid.width()),
                                       std::min(area->viewport()->height(), grid.height()))
                      : view.document;
  view.horizontal = grid.layout.horizontal;
  view.layoutColumn = grid.layout.layoutColumn;
  return view;
}

}  // namespace

void DesktopWindowsController::scrollGridTo(DWCollectionView& grid, const DWIndexPath& path, bool center, int step,
                                            bool animate) {
  QScrollArea* area = scrollAreaOf(grid);
  const DWCollectionViewItemView* cell = grid.itemView(path);
  if (!area || !cell) return;
  GridScrollItem item;
  item.frame = toRect(QRectF(cell->geometry()));
  item.item = path.item;
  item.section = path.section;
  std::int64_t count = 0;
  while (grid.itemView({path.section, count})) ++count;
  item.sectionCount = count;
  item.separateSections = (orderMask() & kOrderSectionPerDisplay) != 0 && sections_.has_value();
  item.frameInSection = [&grid, &path](std::int64_t i) {
    const DWCollectionViewItemView* other = grid.itemView({path.section, i});
    return other ? toRect(QRectF(other->geometry())) : platform::Rect();
  };
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<GridScrollTarget> target = gridScrollToItem(view, item, center, step, animate);
  if (!target) return;
  scrollClipView(grid, target->point, animate ? gridScrollDuration(target->delta, view.visible) : 0, false);
}

void DesktopWindowsController::scrollGridToSection(DWCollectionView& grid, const DWIndexPath& path) {
  QScrollArea* area = scrollAreaOf(grid);
  if (!area) return;
  const bool separate = (orderMask() & kOrderSectionPerDisplay) != 0 && sections_.has_value();
  QRectF frame;
  if (separate) {
    if (const DWCollectionViewHeaderView* header = grid.headerView(path.section)) frame = QRectF(header->geometry());
  } else if (const DWCollectionViewItemView* cell = grid.itemView(path)) {
    frame = QRectF(cell->geometry());
  }
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<GridScrollTarget> target = gridScrollToSection(view, toRect(frame));
  if (!target) return;
  scrollClipView(grid, target->point, gridScrollDuration(target->delta, view.visible), false);
}

void DesktopWindowsController::scrollClipView(DWCollectionView& grid, platform::Point point, double duration,
                                              bool easeOut) {
  QScrollArea* area = scrollAreaOf(grid);
  if (!area) return;
  std::shared_ptr<platform::Timer>& scrollTimer = scrollTimers_[area];
  if (scrollTimer) scrollTimer->invalidate();
  scrollTimer.reset();
  QPointer<QScrollArea> target(area);
  const QPoint from(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
  const QPoint to(ui::toPixelRounded(point.x), ui::toPixelRounded(point.y));
  // Scrolling holds the live images back for a moment.
  model_.cycleWindowsDate = platform::runtime().wallClock();
  const auto place = [target](QPoint p) {
    if (!target) return;
    target->horizontalScrollBar()->setValue(p.x());
    target->verticalScrollBar()->setValue(p.y());
  };
  if (duration <= 0 || from == to) {
    place(to);
    return;
  }
  const double began = platform::runtime().uptime();
  const MyMethod::AnimationCurve curve =
      easeOut ? MyMethod::AnimationCurve::EaseOut : MyMethod::AnimationCurve::EaseInOut;
  scrollTimer = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0, platform::RunLoopMode::Common},
      [this, target, from, to, duration, began, curve, place](platform::Timer& timer) {
        const double t = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        const double v = MyMethod::animationCurveValue(curve, t);
        place(QPoint(ui::toPixelRounded(from.x() + (to.x() - from.x()) * v),
                     ui::toPixelRounded(from.y() + (to.y() - from.y()) * v)));
        model_.cycleWindowsDate = platform::runtime().wallClock();
        if (t >= 1 || !target) timer.invalidate();
      });
}

// ---------------------------------------------------------------- hover

void DesktopWindowsController::mouseMovedInDWCollectionView(DWCollectionView& grid, QPointF location, double timestamp,
                                                            bool mouseInBounds) {
  state_.hotKeyCycleWindowsCloseButtonMouseFlag = false;
  qCDebug(lcDesktopWindows) << "pointer at" << location << "in bounds" << mouseInBounds << "menu"
                            << model_.runningShowPopupContextMenu.load() << "moving" << model_.runningMouseMove.load();
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load() ||
      model_.runningMouseMove.load())
    return;
  // Right after a gesture the pointer is still where the gesture ended: it selects nothing.
  const double gesture = state_.hotKeyCycleWindowsMouseGestureTimestamp;
  if (timestamp >= gesture && timestamp - gesture < 0.2) return;
  std::optional<DWIndexPath>& memorised = state_.hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath;
  const auto moveHover = [&grid](const std::optional<DWIndexPath>& p) { grid.setMouseInIndexPath(p); };

  // Over the picture of a preview in front, the pointer only marks the cell it is over.
  if (state_.hotKeyCycleWindowsPreviewFrontFlag && preview_->isVisible() &&
      !preview_->fadeOutAnimation()->isAnimating()) {
    const QPoint global = grid.mapToGlobal(location.toPoint());
    const platform::Point screen = ui::screenPointFromQt(global);
    const platform::Rect picture = preview_->view()->windowFrame(preview_->panel()->frame());
    if (screen.x >= picture.origin.x && screen.x <= picture.origin.x + picture.size.width &&
        screen.y >= picture.origin.y && screen.y <= picture.origin.y + picture.size.height) {
      if (!mouseInBounds || items_.empty()) return;
      const std::optional<std::size_t> cell = cellAt(grid, location);
      moveHover(cell ? items_[*cell].indexPath : std::nullopt);
      return;
    }
  }
  if (!mouseInBounds || items_.empty()) {
    memorised.reset();
    moveHover(std::nullopt);
    return;
  }
  const std::optional<std::size_t> cell = cellAt(grid, location);
  if (!cell) {
    memorised.reset();
    moveHover(std::nullopt);
    return;
  }
  const DWIndexPath path = *items_[*cell].indexPath;
  moveHover(path);
  if (!itemAt(grid, location)) {
    memorised.reset();
    return;
  }
  // Resting on the thumbnail it selected, the pointer leaves later key or wheel selections alone.
  if (memorised == path) return;
  memorised = path;
  qCDebug(lcDesktopWindows) << "the pointer selects window" << items_[*cell].number;
  if (selection_ != cell) setSelection(*cell);
  scrollHotKeyCycleWindows(0, 0, true);
}

void DesktopWindowsController::mouseExitedInDWCollectionView(DWCollectionView& grid) {
  mouseExitedGrid(grid, grid.mapFromGlobal(QCursor::pos()));
}

void DesktopWindowsController::mouseExitedGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  state_.hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath.reset();
  grid.setMouseInIndexPath(std::nullopt);
  // The grid kept its cells in place after close-button closes; it is laid out again now.
  if (state_.hotKeyCycleWindowsCloseButtonFlag) showHotKeyCycleWindows(0, false, false, 0);
  // Leaving a sideways grid beside a cut-off selected thumbnail slides it into view.
  QScrollArea* area = scrollAreaOf(grid);
  if (!grid.layout.horizontal || !area || !selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath)
    return;
  const platform::Rect document(0, 0, grid.width(), grid.height() - grid.layout.textFieldHeight);
  if (location.x() < document.origin.x || location.x() > document.origin.x + document.size.width ||
      location.y() < document.origin.y || location.y() > document.origin.y + document.size.height)
    return;
  const DWCollectionViewItemView* cell = grid.itemView(*items_[*selection_].indexPath);
  if (!cell) return;
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<double> x =
      gridExitSlideX(platform::Rect(0, 0, grid.width(), grid.height()), view.visible, toRect(QRectF(cell->geometry())),
                     grid.layout.minimumInteritemSpacing, location.x());
  if (x) scrollClipView(grid, platform::Point{*x, 0}, 0.1, true);
}

// ---------------------------------------------------------------- presses, the long press and the menu

void DesktopWindowsController::pressLook(bool on) {
  if (!selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath) return;
  const DWIndexPath path = *items_[*selection_].indexPath;
  for (DWCollectionView* grid : panels_.grids()) {
    if (on) scrollGridTo(*grid, path, false, 0, false);
    if (DWCollectionViewItemView* cell = grid->itemView(path)) cell->magnifyImage(on);
  }
}

void DesktopWindowsController::previewRestore() {
  if (!state_.hotKeyCycleWindowsPreviewFrontFlag || !state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag) return;
  if (preview_->isVisible()) {
    if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      preview_->subShowHotKeyCycleWindowsPreview(true);
      model_.cycleWindowsDate = platform::runtime().wallClock();
    } else {
      preview_->closeHotKeyCycleWindowsPreview();
    }
  }
  state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
}

void DesktopWindowsController::leftMouseDownInGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  if (closeButtonMouseDown(grid, location)) return;
  if (model_.runningMouseMove.load()) {
    state_.hotKeyCycleWindowsLeftMouseDownFlag = state_.hotKeyCycleWindowsRightMouseDownFlag = false;
    return;
  }
  (void)grid;
  (void)location;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = true;
  pressLook(true);
  if (state_.hotKeyCycleWindowsPreviewFrontFlag || !prefs_.FlagHotKeyCycleWindowsShowPreviewFrontLongPress()) return;
  // Held long enough, the press brings the selected window's preview in front of the grid.
  const std::uint64_t generation = ++generations().keyDown;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(prefs_.HotKeyCycleWindowsShowPreviewInFrontLongPressDelay(), [this, alive, generation] {
    if (alive.expired() || generation != generations().keyDown || !state_.hotKeyCycleWindowsLeftMouseDownFlag ||
        state_.hotKeyCycleWindowsPreviewFrontFlag)
      return;
    const ui::Panel* panel = panels_.gridPanel();
    if (!model_.runningHotKeyCycleWindows.load() || !panel || !panel->isVisible() || panel->alphaValue() != 1.0) return;
    state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = true;
    state_.hotKeyCycleWindowsPreviewFrontFlag = true;
    if (!preview_->showHotKeyCycleWindowsPreview()) state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  });
}

void DesktopWindowsController::leftMouseUpInGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  if (closeButtonMouseUp(grid, location)) return;
  const bool pending = state_.hotKeyCycleWindowsLeftMouseDownFlag;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  std::weak_ptr<int> alive = alive_;
  if (items_.empty()) {
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
    });
    return;
  }
  if (!pending) {
    previewRestore();
    return;
  }
  // A click on a thumbnail picks it (hovering has normally selected it already).
  if (const std::optional<std::size_t> i = itemAt(grid, location)) setSelection(*i);
  platform::runtime().async([this, alive] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) activateAndClose();
  });
}

void DesktopWindowsController::rightMouseDownInGrid(DWCollectionView& grid, QPointF location, QPoint globalPosition) {
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return;
  const std::optional<std::size_t> before = selection_;
  if ((platform::events().pressedMouseButtons() & ~2u) == 0)
    if (const std::optional<std::size_t> i = itemAt(grid, location)) setSelection(*i);
  const bool selectedNew = selection_ != before;
  if (state_.hotKeyCycleWindowsLeftMouseDownFlag) pressLook(false);
  if (!selectedNew) previewRestore();
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  std::weak_ptr<int> alive = alive_;
  // After the press is handled: the menu runs its own event loop.
  QPointer<DWCollectionView> on(&grid);
  platform::runtime().async([this, alive, on, globalPosition] {
    if (!alive.expired() && on && model_.runningHotKeyCycleWindows.load())
      showHotKeyCycleWindowsPopupMenu(on, globalPosition);
  });
}

const DWItemMenu& DesktopWindowsController::itemMenu() {
  if (itemMenu_) return *itemMenu_;
  itemMenu_ = makeItemMenu();
  std::weak_ptr<int> alive = alive_;
  QObject::connect(itemMenu_->closeDesktopWindows, &QAction::triggered, [this, alive] {
    // After the menu has closed and its loop returned.
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
    });
  });
  QObject::connect(itemMenu_->moveDisplaysMenu, &QMenu::aboutToShow, [this, alive] {
    if (alive.expired() || !itemMenu_->moveDisplaysMenu->isEmpty() || !selection_ || *selection_ >= items_.size())
      return;
    const DesktopWindowItem& item = items_[*selection_];
    MoveDisplayInput in;
    if (item.screenListArray)
      for (const DesktopWindowsScreenRecord& s : *item.screenListArray)
        in.displays.push_back({s.screenID, s.spaceType});
    in.windowScreenIndex = item.windowScreenIndex;
    in.hotKeyScreenID = item.hotKeyScreenID;
    in.menuScreenID = menuScreenID_;
    const std::optional<platform::RunningApplication> app =
        item.pid > 0 ? platform::workspace().runningApplication(item.pid) : std::nullopt;
    in.blocked = item.fullscreen || item.child || !app;
    in.accessoryApp = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
    in.displayFormat = core::localizedString(texts::kDisplayFormat);
    in.currentDisplayText = core::localizedString(texts::kCurrentDisplay);
    fillMoveDisplaysMenu(*itemMenu_, moveDisplayEntries(in), [this, alive](int tag) {
      runAfterItemMenu([this, tag] {
        if (!moveWindowBetweenDisplays(WindowOperation::MenuItemSender{tag})) platform::uiServices().beep();
      });
    });
  });
  QObject::connect(itemMenu_->sendToFront, &QAction::triggered,
                   [this] { runAfterItemMenu([this] { hotKeyCycleWindowsSendWindowToFront(); }); });
  QObject::connect(itemMenu_->minimize, &QAction::triggered, [this] {
    runAfterItemMenu([this] {
      if (!hotKeyCycleWindowsMinimizeWindow()) platform::uiServices().beep();
    });
  });
  QObject::connect(itemMenu_->close, &QAction::triggered, [this] {
    runAfterItemMenu([this] {
      if (!hotKeyCycleWindowsCloseWindow()) platform::uiServices().beep();
    });
  });
  return *itemMenu_;
}

void DesktopWindowsController::runAfterItemMenu(std::function<void()> action) {
  // After the menu has closed and its loop returned, while the overlay is still open.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, action = std::move(action)] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) action();
  });
}

void DesktopWindowsController::showHotKeyCycleWindowsPopupMenu(QWidget* view, std::optional<QPoint> globalPosition) {
  model_.runningShowPopupContextMenu = true;
  menuScreenID_ = -2;
  const DWItemMenu& menu = itemMenu();
  // What the menu offers for the selection.
  ItemMenuSubject subject;
  if (selection_ && *selection_ < items_.size()) {
    const DesktopWindowItem& item = items_[*selection_];
    subject.selected = true;
    subject.own = item.pid == model_.orvanPID.load();
    subject.ownWindowKnown = item.orvanWindow != nullptr;
    subject.fullscreen = item.fullscreen;
    subject.minimized = item.minimized;
    subject.displayCount = item.screenListArray ? item.screenListArray->size() : 0;
    if (!subject.own) {
      const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
      subject.appRunning = app.has_value();
      subject.appHidden = app && app->hidden;
      subject.hasElement = static_cast<bool>(item.element);
    }
  }
  applyItemMenuState(menu, itemMenuState(subject), true, true, true, true);
  if (shell_) shell_->desktopWindows.desktopWindowsControllerMethod(4);

  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  QPoint at;
  if (view && globalPosition) {
    const QPoint centre = view->window()->geometry().center();
    const platform::Point p = ui::screenPointFromQt(centre);
    for (const platform::ScreenInfo& s : screens)
      if (MyMethod::pointInRectInclusive(s.frame, p)) {
        menuScreenID_ = static_cast<std::int32_t>(s.displayId);
        break;
      }
    at = *globalPosition;
  } else {
    model_.popupContextMenuWillOpen([m = QPointer<QMenu>(menu.menu)] {
      if (m) m->close();
    });
    std::vector<ItemMenuScreen> list;
    for (const platform::ScreenInfo& s : screens) list.push_back({s.frame, s.visibleFrame});
    std::optional<std::size_t> index;
    const platform::Point p =
        itemMenuLocation(platform::events().mouseLocation(), menu.menu->sizeHint().width(), list,
                         MyMethod::popUpMenuLocationMarginLeft(), MyMethod::popUpMenuLocationMarginRight(),
                         MyMethod::popUpMenuLocationMarginTop(), &index);
    if (index) menuScreenID_ = static_cast<std::int32_t>(screens[*index].displayId);
    if (core::KeyPanel* key = model_.orvanKeyPanel()) {
      key->setFrameOrigin(p);
      if (!key->isVisible()) key->makeKeyAndOrderFront();
      platform::runtime().runFor(0.01);
    }
    at = ui::qtPointFromScreen(p);
  }
  // The menu takes the keyboard while it shows.
  const bool regrab = keyboardGrabbed_;
  if (keyboardGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;
  if (popUpItemMenu) popUpItemMenu(*menu.menu, at);
  else menu.menu->exec(at);
  if (regrab && keyMonitor_ != 0) keyboardGrabbed_ = platform::events().grabKeyboard();
  // The menu closed.
  if (shell_) shell_->desktopWindows.desktopWindowsControllerMethod(4);
  updateHotKeyCycleWindowsHotKeyModifierFlags();
  model_.popupContextMenuDidClose();
}

void DesktopWindowsController::updateHotKeyCycleWindowsHotKeyModifierFlags() {
  if (!model_.runningHotKeyCycleWindows.load() || state_.hotKeyCycleWindowsType != kOpeningHold) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.2, [this, alive] {
    if (alive.expired() || !model_.runningHotKeyCycleWindows.load() || state_.hotKeyCycleWindowsType != kOpeningHold)
      return;
    // Caps Lock and Function do not count as held.
    if (!holdReleased(platform::events().currentModifierFlags())) return;
    activateAndClose();
  });
}

// ---------------------------------------------------------------- a left drag in the grid

void DesktopWindowsController::leftDragInGrid(QPointF location) {
  // A click stays a click within 5 points.
  constexpr double kDragStart = 5.0;
  if (!state_.hotKeyCycleWindowsLeftMouseDownFlag) return;
  if (std::abs(location.x() - leftPressAt_.x()) < kDragStart && std::abs(location.y() - leftPressAt_.y()) < kDragStart)
    return;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  // Still on the pressed, selected thumbnail (and not over a preview in front): the press holds,
  // moved along when well inside the thumbnail.
  DWCollectionView* grid = panels_.collectionView();
  const bool previewInFront = state_.hotKeyCycleWindowsPreviewFrontFlag && preview_->isVisible();
  const std::optional<std::size_t> at = grid ? itemAt(*grid, location) : std::nullopt;
  if (grid && !previewInFront && at && at == selection_ && items_[*at].indexPath) {
    state_.hotKeyCycleWindowsLeftMouseDownFlag = true;
    if (const DWCollectionViewItemView* cell = grid->itemView(*items_[*at].indexPath))
      if (cell->itemFrame().adjusted(kDragStart, kDragStart, -kDragStart, -kDragStart).contains(location))
        leftPressAt_ = location;
    return;
  }
  pressLook(false);
  previewRestore();
}

// ---------------------------------------------------------------- the modifier preview

void DesktopWindowsController::hotKeyCycleWindowsModifierPreview(platform::ModifierFlags flags) {
  if (!model_.runningHotKeyCycleWindows.load() || !prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys()) return;
  // A hold opening released by this change picks its window: any pending preview change is dropped.
  if (state_.hotKeyCycleWindowsType == kOpeningHold && holdReleased(flags)) {
    ++generations().previewModifier;
    return;
  }
  const bool held = dwPreviewModifiersHeld(flags, prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysControl(),
                                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate(),
                                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand());
  if (held == state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag) return;
  state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag = held;
  const std::uint64_t generation = ++generations().previewModifier;
  if (held == state_.hotKeyCycleWindowsPreviewFrontFlag) return;          // already in front, or already behind
  if (!held && state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return;  // the preview key holds it
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.05, [this, alive, generation, held] {
    if (alive.expired() || generation != generations().previewModifier) return;
    if (state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag != held ||
        state_.hotKeyCycleWindowsPreviewFrontFlag == held)
      return;
    if (!held && state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return;
    const ui::Panel* panel = panels_.gridPanel();
    if (!model_.runningHotKeyCycleWindows.load() || !panel || !panel->isVisible() || panel->alphaValue() != 1.0) return;
    if (held) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = true;
      if (!preview_->showHotKeyCycleWindowsPreview()) state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      return;
    }
    if (preview_->isVisible()) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
        preview_->subShowHotKeyCycleWindowsPreview(true);
        model_.cycleWindowsDate = platform::runtime().wallClock();
      } else {
        preview_->closeHotKeyCycleWindowsPreview();
      }
    }
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  });
}

// ---------------------------------------------------------------- the preview key

bool DesktopWindowsController::previewCanComeToFront() const {
  const ui::Panel* panel = panels_.gridPanel();
  return model_.runningHotKeyCycleWindows.load() && panel && panel->isVisible() && panel->alphaValue() == 1.0;
}

void DesktopWindowsController::sendPreviewBack() {
  // A preview the overlay keeps shown goes back behind the grid; one the key brought goes away.
  if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
    preview_->subShowHotKeyCycleWindowsPreview(true);
    model_.cycleWindowsDate = platform::runtime().wallClock();
  } else {
    preview_->closeHotKeyCycleWindowsPreview();
  }
}

bool DesktopWindowsController::hotKeyCycleWindowsPreviewKeyDown(const platform::Event& e) {
  state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
  if (e.isARepeat) return true;
  state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = true;
  const std::uint64_t generation = ++generations().previewKey;
  if (!state_.hotKeyCycleWindowsPreviewFrontFlag) {
    if (previewCanComeToFront()) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = true;
      if (preview_->showHotKeyCycleWindowsPreview()) {
        state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
        return true;
      }
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
    }
    state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = -1.0;
    return false;
  }
  if (state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag || !preview_->isVisible()) {
    state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
    return true;
  }
  sendPreviewBack();
  state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  // Held on past the key-repeat delay, the key brings the preview back in front.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(platform::events().keyRepeatDelay(), [this, alive, generation] {
    if (alive.expired() || generation != generations().previewKey ||
        !state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag || state_.hotKeyCycleWindowsPreviewFrontFlag ||
        !previewCanComeToFront())
      return;
    state_.hotKeyCycleWindowsPreviewFrontFlag = true;
    if (preview_->showHotKeyCycleWindowsPreview()) {
      state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = platform::runtime().uptime();
    } else {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = -1.0;
    }
  });
  state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
  return true;
}

bool DesktopWindowsController::hotKeyCycleWindowsPreviewKeyUp(const platform::Event& e) {
  if (!model_.runningHotKeyCycleWindows.load() || e.type != platform::EventType::KeyUp) return false;
  if (static_cast<std::int32_t>(e.keyCode) != overlayKeyAssignments(prefs_).preview) return false;
  ++generations().previewKey;
  if (!state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return false;
  state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = false;
  bool swallowed = false;
  const double pressed = state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp;
  // A short press toggled the preview and leaves it; a hold showed it only while held.
  if (state_.hotKeyCycleWindowsPreviewFrontFlag && !state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag &&
      pressed >= 0 && e.timestamp - pressed >= platform::events().keyRepeatDelay()) {
    if (preview_->isVisible()) {
      sendPreviewBack();
      swallowed = true;
    }
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  }
  return swallowed;
}

// ---------------------------------------------------------------- removing and reordering

bool DesktopWindowsController::deleteHotKeyCycleWindows(std::int32_t windowNumber, double layoutDelay) {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [windowNumber](const DesktopWindowItem& i) { return i.number == windowNumber; });
  if (it == items_.end()) return false;
  const std::size_t index = static_cast<std::size_t>(it - items_.begin());
  const std::int32_t selectedBefore = selection_ && *selection_ < items_.size() ? items_[*selection_].number : 0;
  items_.erase(it);
  renumberItems(items_, orderMask(), sections_);
  state_.hotKeyCycleWindowsDisplayCountArray = sections_;
  if (items_.empty()) selection_.reset();
  else if (selection_ && *selection_ > index) selection_ = *selection_ - 1;
  else if (selection_) selection_ = std::min(*selection_, items_.size() - 1);
  stopLayoutAnimations();
  reloadGrid();
  if (!items_.empty() && layoutDelay >= 0) showHotKeyCycleWindows(layoutDelay, false, false, 0);
  // The selected window went (closed from the grid, or by itself): the next one is selected now, and
  // the preview follows it as it follows any other change of the selection.
  if (selection_ && selectedBefore == windowNumber) {
    model_.cycleWindowsDate = platform::runtime().wallClock();
    preview_->selectionDidChange();
  }
  return true;
}

void DesktopWindowsController::dropClosedWindow(std::int32_t windowNumber, double layoutDelay) {
  if (preview_->isVisible() && preview_->view() && preview_->view()->windowNumber == windowNumber)
    preview_->closeHotKeyCycleWindowsPreview();
  if (deleteHotKeyCycleWindows(windowNumber, layoutDelay) && items_.empty()) closeAfterKey(0);
}

void DesktopWindowsController::hotKeyCycleWindowsWindowDestroyed(const platform::AXElement& element) {
  if (!model_.runningHotKeyCycleWindows.load() || element.isNull()) return;
  // The application's own element stands for every window it had.
  const bool application = element == platform::accessibility().createApplication(element.pid());
  std::vector<std::int32_t> gone;
  for (const DesktopWindowItem& item : items_)
    if (item.pid != model_.orvanPID.load() && (application ? item.pid == element.pid() : item.element == element))
      gone.push_back(item.number);
  for (const std::int32_t number : gone) {
    qCDebug(lcDesktopWindows) << "window" << number << "went away: its item is dropped";
    if (!model_.runningHotKeyCycleWindows.load()) break;
    dropClosedWindow(number);
  }
}

void DesktopWindowsController::deferredRemovals(std::int32_t selected) {
  auto find = [this](std::int32_t number) {
    return std::find_if(items_.begin(), items_.end(),
                        [number](const DesktopWindowItem& i) { return i.number == number; });
  };
  if (const std::int32_t number = state_.hotKeyCycleWindowsMinimizeDelayWindowID; number > 0 && number != selected) {
    const auto it = find(number);
    if (filters_.excludeMinimizedOrHiddenWindow && it != items_.end() && it->minimized)
      deleteHotKeyCycleWindows(number, 0.25);
    state_.hotKeyCycleWindowsMinimizeDelayWindowID = 0;
  }
  if (const std::int32_t number = state_.hotKeyCycleWindowsMoveDisplayDelayWindowID; number > 0 && number != selected) {
    const auto it = find(number);
    if (filters_.excludeWindowOnOtherDisplay && it != items_.end() && it->hotKeyScreenID != it->windowScreenID)
      deleteHotKeyCycleWindows(number, 0.25);
    state_.hotKeyCycleWindowsMoveDisplayDelayWindowID = 0;
  }
}

void DesktopWindowsController::reorderHotKeyCycleWindows(std::int32_t frontWindowNumber) {
  if (!model_.runningHotKeyCycleWindows.load() || items_.empty()) return;
  showHotKeyCycleWindows(0, false, true, frontWindowNumber);
}

}  // namespace desktop_windows
