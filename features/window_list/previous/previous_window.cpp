#include "features/window_list/previous/previous_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "core/model/model.h"
#include "features/window_list/order/space_placement.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace window_list {

namespace {

constexpr int kAllSpacesMaskForCandidates = 7;

}  // namespace

bool passesPreviousWindowApp(const PreviousWindowConditions& c, std::int32_t pid, std::int32_t activePid, bool hidden) {
  if (c.onlyActiveApp && pid != activePid) return false;
  return !(hidden && c.excludeHidden);
}

bool placePreviousWindowCandidate(WindowListWindowRecord& r, const PreviousWindowConditions& c,
                                  const std::vector<std::uint64_t>& windowSpaces,
                                  const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  if (c.excludeMinimized && r.minimized) return false;
  if (c.onlyMainWindow && !r.canBecomeMain) return false;
  if (c.onlyNormalWindow && r.layer != 0 && r.layer != 1) return false;
  if (c.excludeChildWindow && r.child) return false;
  if (c.excludeUtilityPanel && r.utility) return false;
  if (r.spaces == kPlaceOffScreen) r.spaces = kPlaceMinimized;
  placeOnSpace(r, windowSpaces, spaces, 0, false);
  return !(c.onlyActiveSpace && !r.onCurrentSpace);
}

std::vector<std::size_t> chooseCandidates(const std::vector<WindowListWindowRecord>& records,
                                          const ActiveWindowRecord& active, std::size_t limit) {
  std::vector<std::size_t> listed;
  std::optional<std::size_t> activeItem, parentItem;
  for (std::size_t i = 0; i < records.size() && listed.size() < limit; ++i) {
    const WindowListWindowRecord& r = records[i];
    if (active.number > 0 && active.onScreen && r.number == active.number) {
      if (!activeItem) activeItem = i;
    } else if (active.parent > 0 && active.parentOnScreen && r.number == active.parent) {
      if (!parentItem) parentItem = i;
    } else {
      listed.push_back(i);
    }
  }
  if (listed.empty() && limit > 0) {
    if (activeItem) listed.push_back(*activeItem);
    else if (parentItem) listed.push_back(*parentItem);
  }
  return listed;
}

PreviousWindowStep stepPreviousWindow(std::size_t s, std::size_t n, std::int32_t d, std::int32_t selectNextTag) {
  PreviousWindowStep step;
  std::size_t index = 0;
  switch (d) {
    case -1: index = s > 0 ? s - 1 : 0; break;
    case 1: index = s + 1 < n ? s + 1 : 0; break;
    case 2:
      index = s + 1 < n ? s + 2 : 1;
      if (index >= n) index = 0;
      break;
    default:
      index = s + 1;
      if (index >= n) {
        if (selectNextTag == 2) step.kind = PreviousWindowStep::Kind::Close;
        else if (selectNextTag == 1) step.kind = PreviousWindowStep::Kind::OpenList;
        index = 0;
      }
      break;
  }
  step.index = index;
  return step;
}

PreviousWindowCandidates gatherPreviousWindows(core::Model& model, const PreviousWindowGathering& g) {
  PreviousWindowCandidates out;
  // The shared list is walked newest first and the walk stops once `limit` candidates count (the
  // active window and its parent do not): windows in parts, each part read as the list's gathering
  // reads, so that a switch to the previous window asks about a few windows, not about all. A part
  // holds twice the candidates wanted and two more (the active window and a spare).
  std::vector<std::pair<double, platform::AXElement>> newest;
  {
    core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
    for (const core::WindowEntry& e : model.mutableWindowListArray())
      if (e.element && e.date) newest.emplace_back(*e.date, e.element);
  }
  std::stable_sort(newest.begin(), newest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const std::size_t part = 2 * g.limit + 2;
  std::int32_t activePid = 0;
  if (const auto app = model.activeApp.get()) activePid = app->pid;
  auto& ws = platform::windowServer();
  for (std::size_t from = 0; from == 0 || from < newest.size(); from += part) {
    GatheringContext context = g.context;
    context.showDesktop = false;
    context.ownPanels = from == 0;
    auto admitted = std::make_shared<std::set<platform::AXElement>>();
    for (std::size_t i = from; i < std::min(newest.size(), from + part); ++i) admitted->insert(newest[i].second);
    context.admits = [admitted](const core::WindowEntry& e) { return admitted->count(e.element) > 0; };
    GatheringResult gathered = gatherWindows(model, context);
    for (WindowListWindowRecord& r : gathered.records) {
      if (r.spaces == kPlaceShowDesktop) continue;
      if (!passesPreviousWindowApp(g.conditions, r.pid, activePid, r.hidden)) continue;
      std::vector<std::uint64_t> spaces;
      if (r.number > 0)
        for (auto id :
             ws.copySpacesForWindows(kAllSpacesMaskForCandidates, {static_cast<platform::WindowNumber>(r.number)}))
          spaces.push_back(id);
      if (!placePreviousWindowCandidate(r, g.conditions, spaces, context.spaces)) continue;
      out.records.push_back(std::move(r));
    }
    std::stable_sort(out.records.begin(), out.records.end(),
                     [](const WindowListWindowRecord& a, const WindowListWindowRecord& b) { return a.date > b.date; });
    out.listed = chooseCandidates(out.records, g.active, g.limit);
    const bool onlyTheActiveOne =
        out.listed.size() == 1 &&
        ((g.active.number > 0 && g.active.onScreen && out.records[out.listed[0]].number == g.active.number) ||
         (g.active.parent > 0 && g.active.parentOnScreen && out.records[out.listed[0]].number == g.active.parent));
    if (out.listed.size() >= g.limit && !onlyTheActiveOne) break;
  }
  return out;
}

}  // namespace window_list
