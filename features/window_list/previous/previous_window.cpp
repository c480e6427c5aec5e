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

// Rounding up to whole points in single precision, as the panel's sizes are.
double previousCeilF(double v) { return std::ceil(static_cast<float>(v)); }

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

PreviousWindowSizes previousWindowSizes(double sizeScale, platform::Size screen, bool highResolution,
                                        double scaleFactor) {
  PreviousWindowSizes s;
  s.base = previousCeilF(900.0 * std::pow(2.0, sizeScale));
  s.height = s.base;
  if (screen.height > 0 && previousCeilF(screen.height / 2) < s.base) s.height = previousCeilF(screen.height / 2);
  const double proportional = screen.height > 0 ? previousCeilF(screen.width * s.height / screen.height) : 0;
  s.width = std::max(2 * s.height, proportional);
  if (screen.width > 0 && previousCeilF(screen.width / 1.5) < s.width) s.width = previousCeilF(screen.width / 1.5);
  if (highResolution) {
    const double factor = scaleFactor == 2.0 ? 3.0 : 1.5;
    s.captureLimit = {s.width * factor, s.height * factor};
  } else {
    s.captureLimit = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  }
  return s;
}

double previousWindowStripWidth(std::size_t count) {
  return static_cast<double>(std::max<std::size_t>(count, 1)) * 16 + 12;
}

double previousWindowGap(std::int32_t systemVersion) { return systemVersion >= 1100 ? 5.0 : 4.0; }

PreviousWindowFrames previousWindowFrames(const platform::Rect& visible, platform::Size area, double stripWidth,
                                          double gap, double margin, double titleHeight) {
  const double centre = visible.origin.x + visible.size.width / 2;
  PreviousWindowFrames f;
  f.strip = {std::floor(centre - stripWidth / 2), visible.origin.y + 2 * gap, stripWidth, 20};
  const double w = area.width + 2 * margin, h = area.height + 2 * margin + titleHeight;
  f.panel = {std::floor(centre - w / 2), f.strip.origin.y + 20 + gap, w, h};
  return f;
}

double previousWindowIconSide(double fraction, platform::Size screen, double imageHeight, double areaWidth) {
  const double proportion = screen.height > 0 ? std::min(1.0, screen.width / screen.height) : 1.0;
  double side = previousCeilF(fraction * proportion * imageHeight);
  if (side > areaWidth) side = areaWidth;
  if (side < 16) side = 16;
  return side;
}

double previousWindowTitleFontSize(double h) {
  const double limits[] = {85, 100, 125, 175, 230, 290, 350};
  double size = 11;
  for (double limit : limits) {
    if (h <= limit) return size;
    ++size;
  }
  return 18;
}

double previousWindowTitleHeight(double fontSize) {
  const int i = static_cast<int>(fontSize) - 11;
  if (i < 0 || i > 7) return 0;
  const double heights[] = {15, 17, 18, 19, 20, 20, 22, 23};
  const double blanks[] = {2, 2, 2, 3, 4, 5, 5, 5};
  const double offsets[] = {-2, -2, -1, 0, 0, 1, 1, 1};
  return heights[i] + blanks[i] + offsets[i];
}

std::string previousWindowTitle(const std::string& title, const std::string& owner) {
  if ((title == "(Untitled)" || title == "(null)") && !owner.empty()) return owner + " - " + title;
  return title;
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

IconPanelPlaces iconPanelPlaces(std::size_t s, std::size_t n, double stripX, double stripWidth, double width1,
                                double width2, double gap) {
  IconPanelPlaces p;
  const std::size_t next = s + 1 < n ? s + 1 : 0;
  const std::size_t after = next + 1 < n ? next + 1 : 0;
  if (next != s) p.icon1 = next;
  if (after != s && after != next) p.icon2 = after;
  if (next != 0) p.x1 = stripX + stripWidth + gap - 1;
  else if (n < 3) p.x1 = stripX - (gap - 1) - width1;
  else p.x1 = stripX - (gap - 1) - width2 - (gap - 4) - width1;
  if (next + 1 >= n) p.x2 = stripX - (gap - 1) - width2;
  else p.x2 = p.x1 + width1 + (gap - 4);
  return p;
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
