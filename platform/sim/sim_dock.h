// sim_dock.h: the Dock area of the simulated desktop. The Dock's geometry (side, thickness,
// auto-hide as it shows on the screens) is SimDesktop's; this area adds the preference side of
// auto-hide (a change shows on the visible frames only after a delay of virtual time), pinning, the
// hot corners, Dock notifications, and the Mission Control and Stage Manager states.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dock.h"
#include "platform/sim/sim_observers.h"

namespace platform::sim {

class SimDesktop;

class SimDock final : public Dock, public std::enable_shared_from_this<SimDock> {
 public:
  explicit SimDock(SimDesktop& desktop) : d_(desktop) {}

  bool present() override;
  DockOrientation orientation() override;
  DockPinning pinning() override;
  bool autoHideEnabled() override;
  bool setAutoHideEnabled(bool enabled) override;
  Rect dockRect() override;
  Rect shownDockRect() override;
  DockCornerSetting exposeCornerAction(ScreenCorner corner) override;
  bool setExposeCornerAction(ScreenCorner corner, const DockCornerSetting& setting) override;
  bool sendNotification(const std::string& name) override;
  bool missionControlAvailable() override;
  // From system version 13, as the simulated system's version says.
  bool stageManagerAvailable() override;
  bool missionControlActive() override;
  bool stageManagerEnabled() override;
  bool stageManagerStripHidden() override;
  int addObserver(DockNotification notification, std::function<void()> handler) override;
  void removeObserver(int token) override;

  // ---- set-up for tests
  // Without a Dock process every call answers as with the feature off.
  void setPresent(bool present);
  void setPinning(DockPinning pinning);
  // Seconds between an auto-hide change and the screens' new visible frames.
  void setAutoHideDelay(double seconds);
  // The user opens or dismisses Mission Control, or changes Stage Manager (each notifies).
  void setMissionControlActive(bool active);
  void setStageManager(bool enabled, bool stripHidden);
  // A system without Mission Control or Stage Manager at all, as X11 is (both are there by default).
  void setFeaturesAvailable(bool missionControl, bool stageManager);
  // The Dock notifications sent so far, in order.
  std::vector<std::string> sentNotifications() const;

 private:
  void notify(DockNotification n);

  SimDesktop& d_;
  SimObservers<DockNotification> observers_;
  mutable std::mutex m_;
  bool present_ = true;
  DockPinning pinning_ = DockPinning::Middle;
  double autoHideDelay_ = 0.5;
  std::optional<bool> pendingAutoHide_;
  int autoHideGeneration_ = 0;
  std::map<ScreenCorner, DockCornerSetting> corners_;
  bool missionControl_ = false;
  bool stageManager_ = false;
  bool missionControlAvailable_ = true;
  bool stageManagerAvailable_ = true;
  bool stripHidden_ = false;
  std::vector<std::string> sent_;
};

}  // namespace platform::sim
