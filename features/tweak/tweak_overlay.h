// tweak_overlay.h: the tweak overlay as the features beside it see it: its panel, which keeps the
// pointer and the keys while it shows, and its opening on a window another feature found.
// WindowOperationTweakController implements it; the feature set (composition/) hands it to the features that ask (a
// non-owning pointer; null: no overlay). The engine meets the overlay through its own hooks. Main
// thread.
#pragma once

#include "app/controllers/window_operation.h"
#include "core/model/own_window.h"

namespace tweak {

class TweakOverlay {
 public:
  virtual ~TweakOverlay() = default;
  // The overlay's panel while it exists (shown or not).
  virtual core::OwnWindow* windowOperationTweakPanel() const = 0;
  // Opens the overlay on the window a mouse operation found.
  virtual void showWindowOperationTweakViewForWindow(const app::NamedWindowRequest& request) = 0;
};

// The overlay's panel shows (false without an overlay).
inline bool tweakOverlayShows(const TweakOverlay* tweak) {
  const core::OwnWindow* panel = tweak ? tweak->windowOperationTweakPanel() : nullptr;
  return panel && panel->isVisible();
}

}  // namespace tweak
