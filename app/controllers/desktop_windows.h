// desktop_windows.h: the desktop-windows overlay as the application shell sees it.
#pragma once

#include "app/controllers/feature_controller.h"

namespace app {

class DesktopWindowsController : public FeatureController {
 public:
  virtual core::OwnWindow* hotKeyCycleWindowsPanel() const = 0;
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
};

}  // namespace app
