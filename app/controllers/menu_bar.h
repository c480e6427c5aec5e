// menu_bar.h: the menu-bar pop-up as the application shell sees it.
#pragma once

#include "app/controllers/feature_controller.h"

namespace platform {
class SettingsStore;
}

namespace app {

class MenuBarController : public FeatureController {
 public:
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // ---- the settings import: closes the favourite editor and its item sheets as their cancel
  // buttons and its close alert would.
  virtual void closeEditFavoriteMenuBarItemPanel() {}
};

}  // namespace app
