// window_list.h: the window list as the application shell sees it: its panels, the state it saves
// at termination and reloads after an import, and the insertion index of the shared window list.
#pragma once

#include <cstdint>
#include "platform/events.h"

#include "app/controllers/feature_controller.h"

namespace platform {
class SettingsStore;
}

namespace app {

class WindowListController : public FeatureController {
 public:
  virtual core::OwnWindow* windowListPanel() const = 0;
  virtual core::OwnWindow* windowListPreviousWindowPanel() const = 0;
  // Writes the list's state to the settings (termination).
  virtual void updateUserDefaults() = 0;
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // The next insertion index of the shared window list, read from the settings.
  virtual std::uint64_t initializeWindowListArrayAddIndexList() = 0;
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // ---- arbitration before another feature acts: the open panel's key monitor and key handler
  // (true when the handler used the key event made from a hot key).
  virtual bool windowListKeyDownUpLocalEventMonitorInstalled() const { return false; }
  virtual bool windowListKeyDown(const platform::Event&) { return false; }
  virtual bool windowListPreviousWindowKeyDownLocalEventMonitorInstalled() const { return false; }
  virtual bool windowListPreviousWindowKeyDown(const platform::Event&) { return false; }
};

}  // namespace app
