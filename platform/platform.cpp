#include "platform/platform.h"

#include <cstdlib>

#include "platform/platform_log.h"

namespace platform {

namespace {
Backend gBackend;

template <typename T>
T& require(T* area, const char* name) {
  if (!area) {
    qCCritical(lcPlatform, "no platform backend supplies %s", name);
    std::abort();
  }
  return *area;
}
}  // namespace

void installBackend(const Backend& b) { gBackend = b; }
const Backend& backend() { return gBackend; }

Accessibility& accessibility() { return require(gBackend.accessibility, "accessibility"); }
WindowServer& windowServer() { return require(gBackend.windowServer, "the window server"); }
Workspace& workspace() { return require(gBackend.workspace, "the workspace"); }
Screens& screens() { return require(gBackend.screens, "screens"); }
Events& events() { return require(gBackend.events, "events"); }
HotKeys& hotKeys() { return require(gBackend.hotKeys, "hot keys"); }
Dock& dock() { return require(gBackend.dock, "the Dock"); }
UiServices& uiServices() { return require(gBackend.uiServices, "user-interface services"); }
Scripts& scripts() { return require(gBackend.scripts, "scripts"); }
Permissions& permissions() { return require(gBackend.permissions, "permissions"); }
SystemInfo& systemInfo() { return require(gBackend.systemInfo, "system facts"); }
MediaPlayers& mediaPlayers() { return require(gBackend.mediaPlayers, "media players"); }

}  // namespace platform
