#include "platform/sim/sim_dock.h"

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

bool SimDock::present() {
  std::lock_guard<std::mutex> lock(m_);
  return present_;
}

DockOrientation SimDock::orientation() { return d_.dockOrientation(); }

DockPinning SimDock::pinning() {
  std::lock_guard<std::mutex> lock(m_);
  return pinning_;
}

bool SimDock::autoHideEnabled() {
  {
    std::lock_guard<std::mutex> lock(m_);
    // The preference answers the new value at once, before the screens show it.
    if (pendingAutoHide_) return *pendingAutoHide_;
  }
  return d_.dockAutoHide();
}

bool SimDock::setAutoHideEnabled(bool enabled) {
  int generation;
  double delay;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!present_) return false;
    pendingAutoHide_ = enabled;
    generation = ++autoHideGeneration_;
    delay = autoHideDelay_;
  }
  d_.log().append(LogKind::Other, SimDesktop::kDockPid, "Dock",
                  std::string("Dock auto-hide ") + (enabled ? "on" : "off"));
  // The Dock restarts before the screens' visible frames follow.
  runtime().after(delay, [weak = weak_from_this(), generation, enabled] {
    const auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      if (generation != self->autoHideGeneration_) return;  // a later change takes over
      self->pendingAutoHide_.reset();
    }
    if (self->d_.dockAutoHide() != enabled) self->d_.setDockAutoHide(enabled);
    self->notify(DockNotification::DockDidChange);
  });
  return true;
}

Rect SimDock::dockRect() {
  if (!present() || d_.dockAutoHide()) return Rect();
  return d_.dockRect();
}

Rect SimDock::shownDockRect() {
  if (!present()) return Rect();
  return d_.dockRect(true);
}

DockCornerSetting SimDock::exposeCornerAction(ScreenCorner corner) {
  std::lock_guard<std::mutex> lock(m_);
  if (!present_) return {};
  auto it = corners_.find(corner);
  return it == corners_.end() ? DockCornerSetting{} : it->second;
}

bool SimDock::setExposeCornerAction(ScreenCorner corner, const DockCornerSetting& setting) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!present_) return false;
    corners_[corner] = setting;
  }
  d_.log().append(LogKind::Other, SimDesktop::kDockPid, "Dock",
                  "hot corner " + std::to_string(static_cast<int>(corner)) + " action " +
                      std::to_string(static_cast<int>(setting.action)) + " modifiers " +
                      std::to_string(setting.modifiers));
  return true;
}

bool SimDock::sendNotification(const std::string& name) {
  const SystemVersion v = d_.systemVersion();
  // The Dashboard went away with 10.15.
  const bool dashboard = v.major < 10 || (v.major == 10 && v.minor < 15);
  const bool known = name == "com.apple.expose.awake" || name == "com.apple.expose.front.awake" ||
                     name == "com.apple.showdesktop.awake" || (name == "com.apple.dashboard.awake" && dashboard);
  bool toggled = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!present_ || !known) return false;
    sent_.push_back(name);
    if (name == "com.apple.expose.awake" || name == "com.apple.expose.front.awake") {
      missionControl_ = !missionControl_;
      toggled = true;
    }
  }
  d_.log().append(LogKind::Notification, SimDesktop::kDockPid, "Dock", "Dock notification " + name);
  if (toggled) notify(DockNotification::MissionControlDidChange);
  return true;
}

bool SimDock::missionControlAvailable() {
  std::lock_guard<std::mutex> lock(m_);
  return missionControlAvailable_;
}

bool SimDock::stageManagerAvailable() {
  const bool newEnough = d_.systemVersion().major >= 13;
  std::lock_guard<std::mutex> lock(m_);
  return stageManagerAvailable_ && newEnough;
}

void SimDock::setFeaturesAvailable(bool missionControl, bool stageManager) {
  std::lock_guard<std::mutex> lock(m_);
  missionControlAvailable_ = missionControl;
  stageManagerAvailable_ = stageManager;
}

bool SimDock::missionControlActive() {
  std::lock_guard<std::mutex> lock(m_);
  return missionControl_;
}

bool SimDock::stageManagerEnabled() {
  std::lock_guard<std::mutex> lock(m_);
  return stageManager_;
}

bool SimDock::stageManagerStripHidden() {
  std::lock_guard<std::mutex> lock(m_);
  return stripHidden_;
}

int SimDock::addObserver(DockNotification notification, std::function<void()> handler) {
  if (!handler) return 0;
  return observers_.add([notification, handler = std::move(handler)](const DockNotification& n) {
    if (n == notification) handler();
  });
}

void SimDock::removeObserver(int token) { observers_.remove(token); }

void SimDock::notify(DockNotification n) { observers_.post(n); }

void SimDock::setPresent(bool present) {
  std::lock_guard<std::mutex> lock(m_);
  present_ = present;
}

void SimDock::setPinning(DockPinning pinning) {
  {
    std::lock_guard<std::mutex> lock(m_);
    pinning_ = pinning;
  }
  notify(DockNotification::DockDidChange);
}

void SimDock::setAutoHideDelay(double seconds) {
  std::lock_guard<std::mutex> lock(m_);
  autoHideDelay_ = seconds;
}

void SimDock::setMissionControlActive(bool active) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (missionControl_ == active) return;
    missionControl_ = active;
  }
  d_.log().append(LogKind::Other, SimDesktop::kDockPid, "Dock",
                  active ? "Mission Control shown" : "Mission Control dismissed");
  notify(DockNotification::MissionControlDidChange);
}

void SimDock::setStageManager(bool enabled, bool stripHidden) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (stageManager_ == enabled && stripHidden_ == stripHidden) return;
    stageManager_ = enabled;
    stripHidden_ = stripHidden;
  }
  d_.log().append(LogKind::Other, SimDesktop::kWindowManagerPid, "WindowManager",
                  std::string("Stage Manager ") + (enabled ? "on" : "off") + (stripHidden ? ", strip hidden" : ""));
  notify(DockNotification::StageManagerDidChange);
}

std::vector<std::string> SimDock::sentNotifications() const {
  std::lock_guard<std::mutex> lock(m_);
  return sent_;
}

}  // namespace platform::sim
