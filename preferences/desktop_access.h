// desktop_access.h: whether the settings application reaches the desktop's applications, files and
// windows (a platform backend is installed: on X11 when a display is set). Without it the
// application lists show their stored entries as they are and the window picker cannot listen.
#pragma once

#include "platform/platform.h"

namespace preferences {

inline bool desktopReachable() {
  const platform::Backend& b = platform::backend();
  return b.workspace && b.windowServer && b.events && b.accessibility && b.uiServices;
}

}  // namespace preferences
