// desktop_access.h: whether the settings application reaches the desktop's applications, files and
// windows (a platform backend is installed: on X11 when a display is set). Without it the
// application lists show their stored entries as they are and the window picker cannot listen.
// Also which of the system's features the pages offer controls for.
#pragma once

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/dock.h"
#include "platform/events.h"
#include "platform/platform.h"

namespace preferences {

inline bool desktopReachable() {
  const platform::Backend& b = platform::backend();
  return b.workspace && b.windowServer && b.events && b.accessibility && b.uiServices;
}

// Whether the desktop has Stage Manager (from system version 13, where the platform has it: X11
// never does) and Mission Control. Without a backend (the shell alone, in tests) the system
// version decides.
inline bool stageManagerOffered() {
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion13) return false;
  const platform::Backend& b = platform::backend();
  return !b.dock || b.dock->stageManagerAvailable();
}

// Whether the desktop has a Dock (X11 has none), so the pages that hide, show or leave room for it
// have something to act on.
inline bool dockOffered() {
  const platform::Backend& b = platform::backend();
  return !b.dock || b.dock->present();
}

// Whether the desktop reports trackpad gestures (X11 where the server offers XInput 2.4), so the
// trackpad gesture pages' rows act here, and precise scrolling (X11 never: a touchpad scrolls in
// wheel steps there), so the trackpad's scroll settings do. Without a backend both are taken as
// reported.
inline bool trackpadGesturesOffered() {
  const platform::Backend& b = platform::backend();
  return !b.events || b.events->reportsTrackpadGestures();
}
inline bool preciseScrollingOffered() {
  const platform::Backend& b = platform::backend();
  return !b.events || b.events->reportsPreciseScrolling();
}

inline bool missionControlOffered() {
  const platform::Backend& b = platform::backend();
  return !b.dock || b.dock->missionControlAvailable();
}

}  // namespace preferences
