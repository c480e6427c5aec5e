// application.h: the application tools (quit all, relaunch, restart applications) as the
// application shell sees them.
#pragma once

#include "app/controllers/feature_controller.h"

namespace platform {
class SettingsStore;
}

namespace app {

class ApplicationController : public FeatureController {
 public:
  // True while the restart-applications panel works.
  virtual bool runningRebootApp() const = 0;
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // Sets the state of the restart panel's hold-Command checkbox (0 off, 1 on).
  virtual void setCheckRebootHoldCommandKeyState(int /*state*/) {}
  // ---- asked and told by the window tracking and the application behaviours (main thread).
  virtual bool runningHideShowAllApp() const { return false; }
  virtual void applicationDidActivateApp(const std::string& /*name*/) {}
};

}  // namespace app
