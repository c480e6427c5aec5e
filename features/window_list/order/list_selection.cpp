#include "features/window_list/order/list_selection.h"

namespace window_list {

namespace {

std::optional<std::size_t> listedIndexOfRecord(const std::vector<WindowListItem>& items,
                                               const WindowListWindowRecord* r) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].dict == r) return i;
  return std::nullopt;
}

InitialSelection selectRecord(const std::vector<WindowListItem>& items, WindowListWindowRecord* r) {
  if (auto at = listedIndexOfRecord(items, r)) return {*at, nullptr};
  return {0, r};
}

std::optional<std::size_t> sectionFallback(const std::vector<WindowListItem>& items, const InitialSelectionFacts& f) {
  const auto& o = f.orderSettings;
  const bool byApp = (f.order == kOrderApplicationActive && o.appActiveSeparate) ||
                     (f.order == kOrderApplicationName && o.appNameSeparate);
  const bool bySpace = f.order == kOrderSpace && o.spaceSeparate;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].desktop) continue;
    if ((byApp && items[i].activeApp) || (bySpace && items[i].nowSpace)) return i;
  }
  return std::nullopt;
}

std::size_t finalFallback(const std::vector<WindowListItem>& items, const InitialSelectionFacts& f) {
  if (items.empty() || f.senderCode != kSenderHotKey) return 0;
  return items.front().desktop ? items.size() : 0;
}

bool skippedByPreviousWindowConditions(const WindowListWindowRecord& r, const InitialSelectionFacts& f) {
  const auto& c = f.previousWindow;
  return (c.onlyActiveSpaceWindow && !r.onCurrentSpace) || (c.onlyActiveAppWindow && r.pid != f.activePid) ||
         (c.excludeMinimizedWindow && r.minimized) || (c.excludeHiddenWindow && r.hidden) ||
         (c.onlyMainWindow && !r.canBecomeMain) || (c.onlyNormalWindow && static_cast<std::uint32_t>(r.layer) > 1) ||
         (c.excludeChildWindow && r.child) || (c.excludeUtilityPanel && r.utility);
}

}  // namespace

InitialSelection initialSelection(const std::vector<WindowListItem>& items,
                                  std::vector<WindowListWindowRecord>& records, const InitialSelectionFacts& f) {
  const std::size_t n = items.size();
  // 1. A window carried over.
  if ((f.fromPreviousWindowPanel || f.senderCode == kSenderHotCorner || f.senderCode == kSenderHotCorner2) &&
      f.previousWindowSelectedWindowID >= 1) {
    for (std::size_t i = 0; i < n; ++i)
      if (items[i].dict->number == f.previousWindowSelectedWindowID) return {i, nullptr};
    return {0, nullptr};
  }
  // 2. The mode.
  std::int32_t mode = f.selectItem;
  if (f.altType == 1 && f.alt1SelectItemOn) mode = f.alt1SelectItem;
  else if (f.altType == 2 && f.alt2SelectItemOn) mode = f.alt2SelectItem;

  bool sectionStep = false;
  switch (mode) {
    case 1:  // the second item
      if (n >= 2) return {items[1].desktop ? 0u : 1u, nullptr};
      break;
    case 2: {  // the active window
      if (!f.activeWindow) {
        sectionStep = true;
        break;
      }
      WindowListWindowRecord* found = nullptr;
      for (auto& r : records)
        if (r.number == f.activeWindow->number) {
          found = &r;
          break;
        }
      if (!found && f.activeWindow->parent >= 1)
        for (auto& r : records)
          if (r.number == f.activeWindow->parent) found = &r;
      if (found) return selectRecord(items, found);
      sectionStep = true;
      break;
    }
    case 3: {  // the window after the active one
      if (!f.activeWindow) {
        sectionStep = true;
        break;
      }
      std::optional<std::size_t> anchor;
      bool onScreen = false;
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t number = items[i].dict->number;
        if (number == f.activeWindow->number) {
          anchor = i;
          onScreen = f.activeWindow->onScreen;
          break;
        }
        if (f.activeWindow->parent >= 1 && number == f.activeWindow->parent) {
          anchor = i;
          onScreen = f.activeWindow->parentOnScreen;
        }
      }
      if (!anchor) {
        sectionStep = true;
        break;
      }
      const std::size_t i = *anchor;
      if (!onScreen || i + 1 >= n) return {i, nullptr};
      const WindowListItem& next = items[i + 1];
      if (next.desktop) return {i, nullptr};
      const auto& o = f.orderSettings;
      const WindowListWindowRecord& a = *items[i].dict;
      if (((f.order == kOrderApplicationActive && o.appActiveSeparate) ||
           (f.order == kOrderApplicationName && o.appNameSeparate)) &&
          next.pid != a.pid)
        return {i, nullptr};
      if (f.order == kOrderSpace && o.spaceSeparate && next.spaceIndexNumber != a.spaceIndexNumber) return {i, nullptr};
      return {i + 1, nullptr};
    }
    case 4: {  // the previous window by the previous-window conditions
      const ActiveWindowRecord active = f.activeWindow.value_or(ActiveWindowRecord{});
      WindowListWindowRecord *chosen = nullptr, *activeRecord = nullptr, *parentRecord = nullptr;
      for (auto& r : records) {
        if (skippedByPreviousWindowConditions(r, f)) continue;
        if (active.number >= 1 && r.number == active.number && active.onScreen) {
          activeRecord = &r;
        } else if (active.parent >= 1 && r.number == active.parent && active.parentOnScreen) {
          parentRecord = &r;
        } else {
          chosen = &r;
          break;
        }
      }
      if (!chosen) chosen = activeRecord ? activeRecord : parentRecord;
      if (chosen) return selectRecord(items, chosen);
      return {finalFallback(items, f), nullptr};
    }
    default: break;
  }
  if (sectionStep)
    if (auto at = sectionFallback(items, f)) return {*at, nullptr};
  return {finalFallback(items, f), nullptr};
}

}  // namespace window_list
