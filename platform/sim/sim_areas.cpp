// The simulated desktop's further areas (workspace, events, hot keys, Dock, user-interface
// services, scripts, permissions, media players) are attached here. Each holds the SimDesktop& and is kept alive
// by it; sim_areas.h gives tests their typed access.
#include "platform/sim/sim_areas.h"

namespace platform::sim {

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

}  // namespace platform::sim
