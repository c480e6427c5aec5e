// quick_time_player.h: the QuickTime Player control as the application shell sees it: its switch
// and the two double-click actions the left-press monitor runs.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/geometry.h"

namespace app {

class QuickTimePlayerController : public FeatureController {
 public:
  virtual bool FlagQuickTimePlayer() const = 0;
  virtual void quickTimePlayerFullscreen(platform::Point pointer) = 0;
  virtual void quickTimePlayerPlayPause(platform::Point pointer, std::int32_t windowNumber) = 0;
  // ---- told by the activation handling (main thread).
  virtual void quickTimePlayerDidActivateApp() {}
  virtual void quickTimePlayerDidDeactivateApp() {}
};

}  // namespace app
