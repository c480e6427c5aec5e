// platform.h: the platform layer's entry point. A backend (sim for tests, x11 on a real desktop)
// supplies one object per platform area; it is chosen once at start-up and features reach the areas
// through these accessors only. The runtime substrate (runtime.h), the settings store and the
// distributed notifications are not per backend.
#pragma once

namespace platform {

class Accessibility;
class WindowServer;
class Workspace;
class Screens;
class Events;
class HotKeys;
class Dock;
class UiServices;
class Scripts;
class Permissions;
class SystemInfo;
class MediaPlayers;

struct Backend {
  Accessibility* accessibility = nullptr;
  WindowServer* windowServer = nullptr;
  Workspace* workspace = nullptr;
  Screens* screens = nullptr;
  Events* events = nullptr;
  HotKeys* hotKeys = nullptr;
  Dock* dock = nullptr;
  UiServices* uiServices = nullptr;
  Scripts* scripts = nullptr;
  Permissions* permissions = nullptr;
  SystemInfo* systemInfo = nullptr;
  MediaPlayers* mediaPlayers = nullptr;
};

// Installs the backend's areas (not owned). Tests install the simulated desktop's.
void installBackend(const Backend& backend);
const Backend& backend();

// Each accessor aborts with a clear message when no backend supplied that area.
Accessibility& accessibility();
WindowServer& windowServer();
Workspace& workspace();
Screens& screens();
Events& events();
HotKeys& hotKeys();
Dock& dock();
UiServices& uiServices();
Scripts& scripts();
Permissions& permissions();
SystemInfo& systemInfo();
MediaPlayers& mediaPlayers();

}  // namespace platform
