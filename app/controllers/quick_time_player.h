// quick_time_player.h: the video player control as the application shell sees it: its switch,
// the two double-click actions the left-press monitor runs, and the activations it follows.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/geometry.h"
#include "platform/workspace.h"

namespace app {

class QuickTimePlayerController : public FeatureController {
 public:
  virtual bool FlagQuickTimePlayer() const = 0;
  virtual void quickTimePlayerFullscreen(platform::Point pointer) = 0;
  virtual void quickTimePlayerPlayPause(platform::Point pointer, std::int32_t windowNumber) = 0;
  // ---- told by the activation handling (main thread).
  virtual void quickTimePlayerDidActivateApp() {}
  virtual void quickTimePlayerDidDeactivateApp() {}
  // Every application's activation and deactivation: the control finds out itself whether the
  // application plays media.
  virtual void applicationDidActivate(const platform::RunningApplication& /*application*/) {}
  virtual void applicationDidDeactivate(const platform::RunningApplication& /*application*/) {}
  // Whether the application is the player the double click in its windows acts on.
  virtual bool isPlayerApplication(const platform::RunningApplication& application) const {
    return application.bundleIdentifier == "com.apple.QuickTimePlayerX";
  }
};

}  // namespace app
