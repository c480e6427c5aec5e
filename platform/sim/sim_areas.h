// sim_areas.h: typed access to the simulated desktop's further areas, for tests that set them up
// or inspect them (SimDesktop::backend() hands out the platform interfaces only).
#pragma once

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dock.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_media_players.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/sim_scripts.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/sim/sim_workspace.h"

namespace platform::sim {

inline SimWorkspace& simWorkspace(SimDesktop& d) { return static_cast<SimWorkspace&>(*d.areas().workspace); }
inline SimEvents& simEvents(SimDesktop& d) { return static_cast<SimEvents&>(*d.areas().events); }
inline SimHotKeys& simHotKeys(SimDesktop& d) { return static_cast<SimHotKeys&>(*d.areas().hotKeys); }
inline SimDock& simDock(SimDesktop& d) { return static_cast<SimDock&>(*d.areas().dock); }
inline SimUiServices& simUiServices(SimDesktop& d) { return static_cast<SimUiServices&>(*d.areas().uiServices); }
inline SimScripts& simScripts(SimDesktop& d) { return static_cast<SimScripts&>(*d.areas().scripts); }
inline SimPermissions& simPermissions(SimDesktop& d) { return static_cast<SimPermissions&>(*d.areas().permissions); }
inline SimMediaPlayers& simMediaPlayers(SimDesktop& d) {
  return static_cast<SimMediaPlayers&>(*d.areas().mediaPlayers);
}

}  // namespace platform::sim
