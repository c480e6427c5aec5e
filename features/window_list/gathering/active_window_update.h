// active_window_update.h: finds the user's current window before the window list or a
// previous-window switcher orders its windows, stamps it (after its movement parent) as the most
// recently used in the shared window list or the own-panel list, and returns the ActiveWindowRecord.
// Main thread. The shared list and the last recorded focus are each locked alone, never together.
#pragma once

#include <functional>
#include <optional>

#include "features/window_list/gathering/active_window.h"

namespace core {
class Model;
}

namespace window_list {

// `recentOrder`: take the window from the recent-use order instead of asking for the focus (the
// held previous-window hot key). `refreshApplication` asks the window tracking to refresh the
// windows of the active application: the focused window is a normal visible window the shared list
// does not know yet.
std::optional<ActiveWindowRecord> updateActiveWindow(core::Model& model, bool recentOrder,
                                                     const std::function<void()>& refreshApplication);

// The user's window as an earlier reading found it (application `pid`, window `number`), stamped
// again as the most recently used and its application made the active one; nothing when the
// application or the window has gone since (the caller then reads the focus).
std::optional<ActiveWindowRecord> renewActiveWindow(core::Model& model, std::int32_t pid, std::int32_t number);

}  // namespace window_list
