// desktop_windows_compositor.cpp: the overlay's background while a compositing manager starts or
// ends under the open grid. A composited opening's background is only a see-through dim, which the
// screen shows as bare black once nothing composites it; so such an opening holds the displays as
// they show before its panels map (the window system's own copy: next to nothing for us), and the
// background shows that copy, dimmed, from the moment the manager ends. An opaque background (an
// opening without one) shows its picture under a manager that starts as before.
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/preference_spec.h"

namespace desktop_windows {

double DesktopWindowsController::backgroundDimAlpha() {
  // X11 has no background blur: a blurred background is dimmed as a dark one of the default alpha.
  if (prefs_.FlagHotKeyCycleWindowsShowDarkBackground()) return prefs_.HotKeyCycleWindowsShowDarkBackgroundAlpha();
  if (prefs_.FlagHotKeyCycleWindowsShowBlurBackground())
    return settings::preferenceFallbackNumber(settings::PreferenceKey::HotKeyCycleWindowsShowDarkBackgroundAlpha);
  return 0.0;
}

void DesktopWindowsController::holdDisplaysUnderCompositor(const std::vector<platform::ScreenInfo>& screens,
                                                           double primaryHeight, bool pictured) {
  heldUnderCompositor_.clear();
  if (pictured || backgroundDimAlpha() <= 0) return;
  for (const platform::ScreenInfo& s : screens) {
    const platform::Rect topLeft(s.frame.origin.x, primaryHeight - s.frame.origin.y - s.frame.size.height,
                                 s.frame.size.width, s.frame.size.height);
    if (auto held = platform::windowServer().holdScreenAreaAhead(topLeft))
      heldUnderCompositor_[static_cast<std::int32_t>(s.displayId)] = std::move(held);
  }
}

void DesktopWindowsController::compositorChangedUnderGrid() {
  const bool composited = platform::uiServices().translucentWindowsAvailable();
  qCInfo(lcDesktopWindows) << "a compositing manager" << (composited ? "started" : "ended") << "under the open grid";
  if (!composited) panels_.showBackgroundsWithoutCompositor(heldUnderCompositor_, backgroundDimAlpha());
}

}  // namespace desktop_windows
