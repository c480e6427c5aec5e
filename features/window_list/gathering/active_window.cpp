#include "features/window_list/gathering/active_window.h"

#include <algorithm>

#include "core/displays/coordinate_flips.h"

namespace window_list {

ActiveWindowRecord onScreenRecord(std::int32_t window, std::int32_t parent, const ActiveWindowFacts& facts) {
  ActiveWindowRecord r;
  r.number = window;
  r.parent = parent;
  bool windowScaled = false, parentScaled = false;
  // On screen by the window server's list; with Stage Manager on, bounds that differ from the
  // window's own mean the window is drawn scaled, possibly as a thumbnail of the strip.
  auto test = [&facts](std::int32_t n, bool& scaled) {
    const auto listed = facts.onScreenListBounds(n);
    if (!listed) return false;
    if (facts.stageManager) scaled = !MyMethod::rectsNearlyEqualEach(*listed, facts.serverBounds(n), 1, 1, 1, 1);
    return true;
  };
  r.onScreen = test(window, windowScaled);
  if (parent != 0) r.parentOnScreen = test(parent, parentScaled);
  if (!facts.stageManager || !((r.onScreen && windowScaled) || (r.parentOnScreen && parentScaled))) return r;

  const std::set<std::int32_t> strip = facts.stageStrip();
  if (strip.count(window)) r.onScreen = false;
  if (parent != 0 && strip.count(parent)) {
    r.onScreen = r.parentOnScreen = false;
    return r;
  }
  // An ancestor in the strip takes its whole family with it.
  std::int32_t next = parent;
  for (int guard = 0; parent != 0 && (r.onScreen || r.parentOnScreen) && guard < 64; ++guard) {
    next = facts.movementParent(next);
    if (next < 1) break;
    if (strip.count(next)) {
      r.onScreen = r.parentOnScreen = false;
      break;
    }
  }
  return r;
}

void sortNewestFirst(std::vector<RecentEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const RecentEntry& a, const RecentEntry& b) {
    return a.date.value_or(-1e300) > b.date.value_or(-1e300);
  });
}

std::int32_t recentOrderNumber(std::vector<RecentEntry>& entries, std::int32_t pid) {
  sortNewestFirst(entries);
  if (entries.empty() || entries.front().pid != pid) return 0;
  return entries.front().number;
}

std::vector<std::int32_t> stampOrder(std::int32_t window, std::int32_t parent, bool fromFocus) {
  std::vector<std::int32_t> order;
  if (parent != 0 && fromFocus) order.push_back(parent);
  order.push_back(window);
  return order;
}

}  // namespace window_list
