// hot_corner_strip_changes.cpp: the open cycle-windows strip kept true to the desktop: windows that
// leave or come, minimised or hidden, applications that quit or hide, a push that re-sorts it and a
// change of focus.
#include <algorithm>
#include <set>

#include "core/model/model.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/strip/strip_gathering.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace hot_corners {

namespace {

using platform::Size;

}  // namespace

// ---------------------------------------------------------------- live changes

void CornerStrip::removeCycleWindows(const std::vector<std::int32_t>& numbers) {
  if (numbers.empty() || cycleItems_.empty()) return;
  const auto selected = cycleWindowsSelection();
  bool selectedGone = false;
  for (std::int32_t n : numbers)
    if (selected && cycleItems_[*selected].number == n) selectedGone = true;
  const std::size_t before = cycleItems_.size();
  const int offset = selectedGone && cycleWindowsLayoutOrderInvertFlag_ && *selected < before - 1 ? -1 : 0;
  // The selection of a window that stays follows it.
  const std::int32_t keep = selected && !selectedGone ? cycleItems_[*selected].number : 0;
  std::vector<int> removed;
  for (std::size_t i = 0; i < cycleItems_.size(); ++i)
    if (std::find(numbers.begin(), numbers.end(), cycleItems_[i].number) != numbers.end())
      removed.push_back(static_cast<int>(i));
  if (removed.empty()) return;
  if (cycleRecords_.size() == before) {
    // The item views may still show these records until the grid lets them go.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
      cycleLeavingRecords_.push_back(std::move(cycleRecords_[static_cast<std::size_t>(*it)]));
      cycleRecords_.erase(cycleRecords_.begin() + *it);
    }
  }
  std::size_t below = 0;
  if (selected)
    for (std::size_t i = 0; i < *selected; ++i)
      if (std::find(numbers.begin(), numbers.end(), cycleItems_[i].number) != numbers.end()) ++below;
  cycleItems_.erase(std::remove_if(cycleItems_.begin(), cycleItems_.end(),
                                   [&numbers](const CycleWindowsItem& item) {
                                     return std::find(numbers.begin(), numbers.end(), item.number) != numbers.end();
                                   }),
                    cycleItems_.end());
  if (cycleItems_.size() == before) return;
  renumberCycleWindows();
  bool reselect = false;
  if (keep != 0) {
    for (std::size_t i = 0; i < cycleItems_.size(); ++i)
      if (cycleItems_[i].number == keep) cycleSelection_ = i;
  } else if (!selected) {
    cycleSelection_ = cycleItems_.size();
  } else if (selectedGone && !cycleItems_.empty()) {
    // Which rule picks the new selection depends on the corner and the right button.
    const bool onCornerSpace =
        visit_.action == kActionSwitchSpace || (visit_.action == kActionKeptCycleWindows && strip_ &&
                                                strip_->view().mouseOnCorner() && strip_->view().isSpaceChange());
    const bool onCornerStrip =
        visit_.action == kActionCycleWindows || (visit_.action == kActionKeptCycleWindows && strip_ &&
                                                 strip_->view().mouseOnCorner() && !strip_->view().isSpaceChange());
    bool byIndex = true, mark = false;
    const bool right = stripRightHeld();
    if (onCornerSpace) {
      byIndex = !prefs_.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling();
    } else if (onCornerStrip) {
      const bool scrolling = prefs_.FlagHotCornerCycleWindowSwitchWindowByScrolling();
      byIndex = scrolling == right;
      mark = scrolling && right;
      if (right) {
        if (visit_.action == kActionCycleWindows) visit_.rightDown = true;
        else offCornerRightDown_ = true;
        if (strip_) strip_->view().setIsRightMouseDown(true);
      }
      if (strip_) strip_->view().setShouldClose(false);
    } else if (visit_.action == kActionKeptCycleWindows) {
      offCornerRightDown_ = false;
    }
    std::optional<std::size_t> focused;
    for (std::size_t i = 0; i < cycleItems_.size() && !focused; ++i)
      if (cycleWindowsFocusedWindowID_ != 0 &&
          static_cast<std::uint32_t>(cycleItems_[i].number) == cycleWindowsFocusedWindowID_)
        focused = i;
    const std::size_t oldIndex = *selected >= below ? *selected - below : 0;
    cycleSelection_ = stripSelectionAfterRemoval(cycleItems_.size(), oldIndex, offset, focused, byIndex);
    updateCycleWindowsActiveStatus(mark, false);
    reselect = true;
  } else {
    cycleSelection_ = cycleItems_.size();
  }
  if (const StripChangeShown shown = showCycleWindowsChange(removed, false);
      reselect && shown != StripChangeShown::No && shown != StripChangeShown::ReloadQueued)
    selectCycleWindowsCollectionView();
}

void CornerStrip::hotCornerDidTerminateApp(int pid) {
  std::vector<std::int32_t> gone;
  for (const CycleWindowsItem& item : cycleItems_)
    if (item.pid == pid) gone.push_back(item.number);
  removeCycleWindows(gone);
}

void CornerStrip::hotCornerDidHideApp(int pid) {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    if (cycleItems_[i].pid != pid || cycleItems_[i].hidden) continue;
    cycleItems_[i].hidden = true;
    if (stripVisible()) refreshCycleWindowsItemView(i, false, true, true);
  }
}

void CornerStrip::setCycleWindowsMinimized(std::uint32_t number, bool minimized) {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    if (static_cast<std::uint32_t>(cycleItems_[i].number) != number || cycleItems_[i].minimized == minimized) continue;
    cycleItems_[i].minimized = minimized;
    if (stripVisible()) refreshCycleWindowsItemView(i, false, true, true);
  }
}

void CornerStrip::insertCycleWindows(std::uint32_t number) {
  if (number == 0 || !strip_) return;
  for (const CycleWindowsItem& item : cycleItems_)
    if (static_cast<std::uint32_t>(item.number) == number) return;
  // The new window's record is made as the gathering makes every record, for this window alone.
  StripGatheringInput in =
      stripGatheringInputNow(model_, visit_.screen, static_cast<std::int32_t>(visit_.displayID.value_or(0)));
  if (!in.spacesValid) return;
  std::vector<platform::WindowInfo> only;
  for (const platform::WindowInfo& w : in.onScreen)
    if (w.number == number) only.push_back(w);
  if (only.empty()) return;
  in.onScreen = std::move(only);
  in.offScreen.clear();
  in.filters = stripGatheringFilters(prefs_);
  const int mask = ui::ThumbnailItemView::showMask();
  in.showTitle = (mask & 32) != 0;
  in.showIcon = (mask & 1) != 0;
  in.startPid = -1;
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  in.nominalSize = Size{metrics.nominalSize.width(), metrics.nominalSize.height()};
  in.imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  in.resolution = cycleResolution_;
  in.iconSize = metrics.iconSize;
  in.maxCount = metrics.maxCount;
  StripGathering g = gatherStripCandidates(model_, in);
  if (g.items.empty()) return;
  CycleWindowsItem added = std::move(g.items.front());
  added.count = 0;
  added.active = static_cast<std::uint32_t>(added.number) == cycleWindowsFocusedWindowID_ ? 1 : 0;
  std::vector<StripInsertKey> keys;
  for (const CycleWindowsItem& item : cycleItems_) keys.push_back({item.otherDisplay, item.layer, item.onCenterStage});
  const std::size_t at = stripInsertIndex(keys, {added.otherDisplay, added.layer, added.onCenterStage},
                                          cycleWindowsLayoutOrderInvertFlag_);
  const auto selected = cycleWindowsSelection();
  if (cycleRecords_.size() == cycleItems_.size())
    cycleRecords_.insert(cycleRecords_.begin() + static_cast<long>(at),
                         std::make_unique<ui::ThumbnailItemRecord>(stripRecordOf(added)));
  cycleItems_.insert(cycleItems_.begin() + static_cast<long>(at), std::move(added));
  renumberCycleWindows();
  if (selected) cycleSelection_ = *selected >= at ? *selected + 1 : *selected;
  else cycleSelection_ = cycleItems_.size();
  const StripChangeShown shown = showCycleWindowsChange({static_cast<int>(at)}, true);
  if (shown == StripChangeShown::ReloadQueued) return;
  if (shown == StripChangeShown::AtOnce && !reloadCycleWindowsCollectionView()) selectCycleWindowsCollectionView();
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
}

void CornerStrip::hotCornerWindowCreated(std::uint32_t windowNumber) {
  if (cycleItems_.empty()) return;
  insertCycleWindows(windowNumber);
}

void CornerStrip::reorderCycleWindows() {
  if (cycleItems_.empty()) return;
  const auto selected = cycleWindowsSelection();
  const std::int32_t keep = selected ? cycleItems_[*selected].number : 0;
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  std::vector<StripScreenEntry> entries;
  for (const platform::WindowInfo& w : list)
    entries.push_back({w.ownerPid, w.layer, static_cast<std::int32_t>(w.number), w.alpha, w.ownerName});
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  const std::set<std::int32_t> side =
      stageManager ? MyMethod::windowManagerSideStageWindowIDSet() : std::set<std::int32_t>{};
  stripRenumber(cycleItems_, entries, stageManager, MyMethod::systemVersion(),
                [&side](std::int32_t n) { return side.count(n) != 0; });
  sortCycleWindows(cycleItems_, stageManager && !prefs_.FlagHotCornerCycleWindowsOnlyWindowOnCenterStage(),
                   cycleWindowsLayoutOrderInvertFlag_);
  renumberCycleWindows();
  cycleSelection_ = cycleItems_.size();
  for (std::size_t i = 0; i < cycleItems_.size(); ++i)
    if (cycleItems_[i].number == keep) cycleSelection_ = i;
  if (stripVisible()) {
    reloadCycleWindowsGrid();
    scrollCycleWindowsCollectionView(std::nullopt, false, 0, true);
    model_.cycleWindowsDate = platform::runtime().wallClock();
  }
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
}

void CornerStrip::hotCornerDidChangeFrontmostFocusedWindow(bool launched) {
  if (!launched && cycleWindowsFocusedWindowDate_ &&
      platform::runtime().wallClock() - *cycleWindowsFocusedWindowDate_ < 0.5)
    return;
  if (cycleItems_.empty()) return;
  const std::uint64_t generation = ++cycleWindowsFocusGeneration_;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(0.1, [this, alive, generation, launched] {
    if (const auto live = alive.lock(); !live || !*live || !runningHotCornerCycleWindows_) return;
    if (!launched && generation != cycleWindowsFocusGeneration_) return;
    const auto front = platform::workspace().frontmostApplication();
    if (!front) return;
    const StripFocus focus = stripFocusNow(model_, front->pid, model_.finderPID.load());
    if (!runningHotCornerCycleWindows_ || cycleItems_.empty()) return;
    cycleWindowsFocusedWindowTempFlag_ = false;
    // The desktop, or a focus that cannot be read, is no window: the strip then marks none.
    const std::uint32_t number = static_cast<std::uint32_t>(std::max(0, focus.window));
    const std::uint32_t parent = number != 0 ? static_cast<std::uint32_t>(std::max(0, focus.parent)) : 0;
    const std::uint32_t old = cycleWindowsFocusedWindowID_;
    if (generation == cycleWindowsFocusGeneration_ && !(old == number && (parent == 0 || parent == old))) {
      cycleWindowsFocusedWindowID_ = number;
      // A child window in the strip wins over its parent; one not in it is shown by its parent.
      for (const CycleWindowsItem& item : cycleItems_) {
        const auto n = static_cast<std::uint32_t>(item.number);
        if (number != 0 && n == number) {
          cycleWindowsFocusedWindowID_ = n;
          break;
        }
        if (parent != 0 && n == parent) cycleWindowsFocusedWindowID_ = n;
      }
      std::int32_t gone = 0;
      if (old != 0)
        for (const CycleWindowsItem& item : cycleItems_) {
          if (static_cast<std::uint32_t>(item.number) != old) continue;
          bool alive = false;
          if (item.orvanWindow) alive = item.orvanWindow->isVisible() || item.orvanWindow->isMiniaturized();
          else if (item.element) alive = !stripGatherElementStale(item.element);
          if (!alive) gone = item.number;
          break;
        }
      bool mark = false;
      const bool right = stripRightHeld();
      if (visit_.action == kActionKeptCycleWindows && strip_) {
        if (strip_->view().mouseOnCorner() && !strip_->view().isSpaceChange()) {
          if (right) {
            offCornerRightDown_ = true;
            strip_->view().setIsRightMouseDown(true);
            mark = true;
          }
          strip_->view().setShouldClose(false);
        } else if (!strip_->view().mouseOnCorner()) {
          mark = right && offCornerRightDown_;
        }
      } else if (visit_.action == kActionCycleWindows && strip_) {
        if (right) {
          visit_.rightDown = true;
          strip_->view().setIsRightMouseDown(true);
          mark = true;
        }
        strip_->view().setShouldClose(false);
      }
      updateCycleWindowsActiveStatus(mark, true);
      if (gone != 0) {
        qCInfo(lcHotCorners) << "strip: the formerly focused window" << gone << "is gone";
        removeCycleWindows({gone});
      }
    }
    // A window of an application that has just launched joins the strip.
    if (launched) {
      if (parent != 0) hotCornerWindowCreated(parent);
      else if (number != 0) hotCornerWindowCreated(number);
    }
  });
}

}  // namespace hot_corners
