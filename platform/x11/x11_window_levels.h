// x11_window_levels.h: the window level (the window list's layer) an X11 window gets. The level
// names the window's kind, as its _NET_WM_WINDOW_TYPE gives it: a dock, the desktop, a utility
// window (or a toolbar, splash, ...) floats, a normal window or a dialog is at the normal level.
// The person's "keep above" (_NET_WM_STATE_ABOVE) is a state the manager stacks by, not a kind:
// such a window stays at its level and is kept above by its place in the list (WindowInfo's
// keptAbove). Read by the window list and the level queries of the window server.
#pragma once

#include <climits>

#include "platform/x11/x11_windows.h"

namespace platform::x11 {

inline constexpr int kNormalWindowLevel = 0;
inline constexpr int kFloatingWindowLevel = 3;
inline constexpr int kDockWindowLevel = 20;
inline constexpr int kDesktopWindowLevel = INT_MIN + 20;

inline int windowLevelOf(const WindowFacts& f) {
  if (f.isDock) return kDockWindowLevel;
  if (f.isDesktop) return kDesktopWindowLevel;
  return f.isNormal ? kNormalWindowLevel : kFloatingWindowLevel;
}

}  // namespace platform::x11
