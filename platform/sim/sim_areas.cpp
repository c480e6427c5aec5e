// The simulated desktop's areas are attached here: accessibility, window server, screens and system
// facts, then the further ones (workspace, events, hot keys, Dock, user-interface services, scripts,
// permissions, media players). Each holds the SimDesktop& and is kept alive by it; sim_areas.h gives
// tests their typed access. Making them here keeps the desktop's model free of the areas' classes.
#include "platform/sim/sim_areas.h"

#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_screens.h"
#include "platform/sim/sim_window_server.h"

namespace platform::sim {

void SimDesktop::attachCoreAreas() {
  areas_.accessibility = ax_ = keep(std::make_shared<SimAccessibility>(*this));
  areas_.windowServer = ws_ = keep(std::make_shared<SimWindowServer>(*this));
  areas_.screens = screens_ = keep(std::make_shared<SimScreens>(*this));
  areas_.systemInfo = systemInfo_ = keep(std::make_shared<SimSystemInfo>(*this));
}

void SimDesktop::attachAreas() {
  areas_.workspace = keep(std::make_shared<SimWorkspace>(*this));
  areas_.events = keep(std::make_shared<SimEvents>(*this));
  areas_.hotKeys = keep(std::make_shared<SimHotKeys>(*this));
  areas_.dock = keep(std::make_shared<SimDock>(*this));
  areas_.uiServices = keep(std::make_shared<SimUiServices>(*this));
  areas_.scripts = keep(std::make_shared<SimScripts>(*this));
  areas_.permissions = keep(std::make_shared<SimPermissions>(*this));
  areas_.mediaPlayers = keep(std::make_shared<SimMediaPlayers>(*this));
}

void SimDesktop::postAXNotification(const AXElement& element, const std::string& notification) {
  ax_->post(element, appElement(element.pid()), notification);
}

}  // namespace platform::sim
