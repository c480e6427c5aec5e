#include "features/hot_corners/strip/strip_candidates.h"

#include <algorithm>
#include <cmath>

#include "core/stacking/strip_order.h"
#include "core/system/system_version_codes.h"
#include "features/window_list/gathering/candidate_pipeline.h"

namespace hot_corners {

bool stripLayerPasses(std::int32_t layer, bool onlyNormal) { return layer >= 0 && layer <= (onlyNormal ? 1 : 9); }

bool stripConsidersOnScreen(const StripScreenEntry& e, bool onlyNormal, const std::set<std::int32_t>& companions,
                            std::int32_t systemVersion) {
  return window_list::candidateConsidersOnScreen(e.pid, e.layer, e.number, e.alpha, e.owner, onlyNormal,
                                                 systemVersion >= MyMethod::kSystemVersion13) &&
         companions.count(e.number) == 0;
}

bool stripOffScreenPassRuns(bool stageManager, bool excludeMinimizedOrHidden, bool onlyCenterStage) {
  return window_list::candidateOffScreenPassRuns(stageManager, excludeMinimizedOrHidden, onlyCenterStage);
}

bool stripOffScreenKeeps(bool own, bool stageManager, bool excludeMinimizedOrHidden, bool minimized, bool hidden) {
  return window_list::candidateOffScreenKeeps(own, stageManager, excludeMinimizedOrHidden, minimized, hidden);
}

bool stripWindowFits(const platform::Rect& rect) { return rect.size.width >= 20 && rect.size.height >= 10; }

std::optional<std::size_t> stripWindowDisplay(const platform::Rect& rect, const std::vector<platform::Rect>& displays) {
  return MyMethod::stripWindowDisplay(rect, displays);
}

std::optional<bool> stripOtherDisplay(std::size_t displayCount, const platform::Rect& display,
                                      const platform::Rect& corner, bool excludeOtherDisplay) {
  if (displayCount < 2) return false;
  if (display == corner) return false;
  if (excludeOtherDisplay) return std::nullopt;
  return true;
}

void sortCycleWindows(std::vector<CycleWindowsItem>& items, bool stageManagerAllStages, bool invert) {
  MyMethod::sortStripRecords(items, stageManagerAllStages, invert);
}

std::size_t stripRank(std::size_t index, std::size_t m, bool invert) { return invert ? m - 1 - index : index; }

StripSelection chooseStripSelection(const std::vector<CycleWindowsItem>& items, bool invert, const StripFocus& f) {
  StripSelection out;
  const std::size_t m = items.size();
  auto at = [&](std::size_t rank) -> const CycleWindowsItem& { return items[invert ? m - 1 - rank : rank]; };
  long s = -1;
  bool settled = f.settled;
  if (f.window != 0) {
    bool found = false;
    for (std::size_t r = 0; r < m && !found; ++r) {
      const CycleWindowsItem& item = at(r);
      if (item.number == f.window) found = true;
      else if (f.parent == 0 || item.number != f.parent) continue;
      settled = true;
      out.tempFlag = !f.live;
      out.focusedWindowID = item.number;
      s = static_cast<long>(r);
    }
    if (!settled && f.onScreen) settled = true;
  }
  if (settled) {
    out.settled = true;
  } else {
    if (f.live) {
      s = 0;
    } else {
      for (std::size_t r = 0; r < m; ++r) {
        const CycleWindowsItem& item = at(r);
        if (item.pid == f.startPid) {
          out.tempFlag = true;
          out.focusedWindowID = item.number;
          s = static_cast<long>(r);
          break;
        }
        if (item.layer == 0 || item.layer == 1) break;
      }
    }
    out.recheck = true;
  }
  if (f.focusNext) {
    const bool stays = s >= 0 && static_cast<std::size_t>(s) < m && (at(s).minimized || at(s).hidden);
    if (!stays) {
      if (s == -1) s = 0;
      else if (static_cast<std::size_t>(s) + 1 < m) ++s;
    }
  }
  if (s < 0 || static_cast<std::size_t>(s) >= m) out.selection = m;
  else out.selection = invert ? m - 1 - static_cast<std::size_t>(s) : static_cast<std::size_t>(s);
  return out;
}

void stripRenumber(std::vector<CycleWindowsItem>& items, const std::vector<StripScreenEntry>& list, bool stageManager,
                   std::int32_t systemVersion, const std::function<bool(std::int32_t)>& sideStage) {
  const auto n = static_cast<std::int64_t>(list.size());
  for (CycleWindowsItem& item : items) {
    item.count += n;
    if (stageManager) {
      item.onCenterStage = false;
      item.countDate.reset();
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const StripScreenEntry& e = list[i];
    if ((systemVersion >= MyMethod::kSystemVersion13 && e.owner == "WindowManager") ||
        static_cast<std::uint32_t>(e.layer) > 9 || e.number < 1)
      continue;
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const CycleWindowsItem& item) { return item.number == e.number; });
    if (it == items.end()) continue;
    it->count = static_cast<std::int64_t>(i);
    it->onCenterStage = !(stageManager && e.layer == 0 && sideStage && sideStage(e.number));
  }
}

double stripMoveDuration(double L, double d) {
  if (d > L) return 0.5;
  if (d > 0.1 * L) return 0.25 + 0.25 * (d - 0.1 * L) / (0.9 * L);
  return 0.25;
}

}  // namespace hot_corners
