// window_list.h: the window list as the application shell sees it: its panels, the state it saves
// at termination and reloads after an import, and the insertion index of the shared window list.
#pragma once

#include <cstdint>
#include "platform/events.h"

#include "app/controllers/feature_controller.h"
#include "app/minimized_window_candidate.h"
#include "platform/accessibility.h"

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
  // ---- told by the window tracking (any thread for the favourite hook, else main thread).
  // A window was recorded or retitled: the favourite window takes its element when it matches.
  virtual void windowListSetFavoriteWindowElement(const platform::AXElement& /*element*/, int /*pid*/,
                                                  std::uint32_t /*number*/, const std::string& /*path*/,
                                                  const std::string& /*title*/) {}
  // An application quit: the favourite window of it keeps its path and title only.
  virtual void windowListForgetFavoriteWindowOf(int /*pid*/) {}
  virtual void setHotCornerPreviousWindowFlag(bool) {}
  virtual void windowListDidTerminateApp(int /*pid*/) {}
  // Rebuilds the open list's application control and its list for Model's active application.
  virtual void windowListChangeApp() {}
  // The list's closing animation runs.
  virtual bool windowListCloseAnimation() const { return false; }
  // Brings a recently minimised window to the front as choosing it in the list does; answers its
  // window number (nothing when no window came forward).
  virtual std::optional<std::uint32_t> windowChange(const MinimizedWindowCandidate&) { return std::nullopt; }
};

}  // namespace app
