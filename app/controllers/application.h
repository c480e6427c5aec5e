// application.h: the application tools (quit all, relaunch, restart applications) as the
// application shell sees them.
#pragma once

#include <vector>

#include "app/controllers/feature_controller.h"

class QAction;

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
  // ---- the restart-applications window (null while it does not exist).
  virtual const core::OwnWindow* rebootAppWindow() const { return nullptr; }
  // ---- the status menu's opening (the frontmost application); the settings import closes the
  // tools' open windows as their cancel buttons would.
  virtual void applicationMenuWillOpen(const std::string& /*name*/, int /*pid*/) {}
  virtual void closeApplicationToolWindows() {}
  // ---- asked and told by the window tracking and the application behaviours (main thread).
  virtual bool runningHideShowAllApp() const { return false; }
  // Hides the other applications of the current desktop (the window list's desktop entry).
  virtual void hideAllApp() {}
  virtual void applicationDidActivateApp(const std::string& /*name*/) {}
  // ---- the status menu: the tools' items (hide, show, quit, relaunch, restart), in menu order,
  // and their validation as the menu opens.
  virtual std::vector<QAction*> statusMenuItems() const { return {}; }
  virtual void validateStatusMenuItems() {}
  // The tools' panels that exist now (for the shell's list of its own windows).
  virtual std::vector<core::OwnWindow*> ownWindows() const { return {}; }
};

}  // namespace app
