// active_window.h: the rules that find the user's current window before the window list or a
// previous-window switcher orders its windows: which window the recent-use order names, which
// windows are stamped as just used (the movement parent before the window, so the window heads the
// order), and whether the window and its parent count as on screen when Stage Manager shows them
// only as thumbnails in its strip. The window server's answers come in through ActiveWindowFacts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/geometry.h"

namespace window_list {

// The active window as the list keeps it.
struct ActiveWindowRecord {
  std::int32_t number = 0;
  bool onScreen = false;
  std::int32_t parent = 0;  // the window it moves with, 0 when none
  bool parentOnScreen = false;
  bool operator==(const ActiveWindowRecord&) const = default;
};

struct ActiveWindowFacts {
  // The window's bounds when the window server's list for it has an on-screen entry, else nothing.
  std::function<std::optional<platform::Rect>(std::int32_t)> onScreenListBounds;
  // The window's bounds read directly from the window server.
  std::function<platform::Rect(std::int32_t)> serverBounds;
  // The movement parent ("kCGSMovementParent"), 0 when absent.
  std::function<std::int32_t(std::int32_t)> movementParent;
  // The window numbers shown in the Stage Manager strip.
  std::function<std::set<std::int32_t>()> stageStrip;
  bool stageManager = false;
};

// The on-screen rule for window `window` and its parent `parent` (0: none).
ActiveWindowRecord onScreenRecord(std::int32_t window, std::int32_t parent, const ActiveWindowFacts& facts);

// One entry of a recent-use list as the recent-order mode reads it.
struct RecentEntry {
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::optional<double> date;
};

// Recent-order mode: the number of the newest entry when it belongs to `pid`, else 0 (the caller
// then asks for the focus). `entries` is sorted newest first in place, as the shared list is.
std::int32_t recentOrderNumber(std::vector<RecentEntry>& entries, std::int32_t pid);

// Newest first; entries never used sort last, keeping their order.
void sortNewestFirst(std::vector<RecentEntry>& entries);

// The window numbers to stamp as just used, oldest stamp first: the parent (only for a window the
// focus named, not one taken from the last recorded focus) and then the window.
std::vector<std::int32_t> stampOrder(std::int32_t window, std::int32_t parent, bool fromFocus);

}  // namespace window_list
