// What keeps the shared window list current between refreshes: the accessibility observers and
// their window events, the workspace's application and space notifications, the 600 s pruning and
// the hourly observer audit. All of it runs on the main thread except the launch polling and the
// refreshes the gate sends to background queues.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/window_tracking/window_tracking.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

struct TrackingNotificationBit {
  const char* name;
  std::uint32_t bit;
};
constexpr TrackingNotificationBit kTrackingNotificationBits[] = {
    {"AXWindowDeminiaturized", 32}, {"AXWindowMiniaturized", 16},  {"AXWindowCreated", 8},
    {"AXMainWindowChanged", 4},     {"AXFocusedWindowChanged", 2}, {"AXUIElementDestroyed", 1},
};
constexpr std::uint32_t kAllTrackingNotifications = 63;
constexpr double kProbeTimeout = 0.1, kNormalTimeout = 3.0;

bool trackingIgnored(const platform::RunningApplication& a) {
  return a.pid < 1 || a.localizedName.empty() || a.bundleIdentifier == "com.apple.loginwindow";
}

// Whether an element has gone: an attribute read with a short time-out answers "invalid element".
// A slow application answers something else and counts as alive.
bool trackingElementIsDead(const platform::AXElement& element) {
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(element, kProbeTimeout);
  platform::AXValue role;
  if (ax.copyAttributeValue(element, "AXRole", role) == platform::AXError::InvalidUIElement) return true;
  ax.setMessagingTimeout(element, kNormalTimeout);
  return false;
}

template <class Map>
void trackingEraseKey(Map& map, int pid) {
  map.erase(std::to_string(pid));
}

}  // namespace

const std::vector<core::MinimizedWindowRecord>& OrvanAppDelegate::minimizedWindowListArray() const {
  return minimizedWindowListArray_;
}

void OrvanAppDelegate::noteWindowOfActiveApp(int pid) {
  if (!appUIElementDestroyedActiveAppWindowFlag_ && pid == appUIElementDestroyedActiveAppPID_)
    appUIElementDestroyedActiveAppWindowFlag_ = true;
}

bool OrvanAppDelegate::isLaunchingApp(int pid) const {
  core::SemaphoreLock lock(*semaphore_runningLaunchAppPIDSet_);
  return std::find(runningLaunchAppPIDSet_.begin(), runningLaunchAppPIDSet_.end(), pid) !=
         runningLaunchAppPIDSet_.end();
}

void OrvanAppDelegate::axObserverCallback(const platform::AXElement& element, const std::string& notification) {
  int pid = 0;
  if (platform::accessibility().getPid(element, pid) != platform::AXError::Success) {
    // A destroyed element no longer answers; its handle still names the process it belonged to.
    if (notification != "AXUIElementDestroyed" || element.pid() < 1) return;
    pid = element.pid();
  }
  if (notification == "AXUIElementDestroyed") preAppUIElementDestroyed(pid, element);
  else if (notification == "AXFocusedWindowChanged") focusedWindowChanged(pid, 6);
  else if (notification == "AXMainWindowChanged") focusedWindowChanged(pid, 7);
  else if (notification == "AXWindowCreated") windowCreated(pid, element);
  else if (notification == "AXWindowMiniaturized") windowMiniaturized(pid, element);
  else if (notification == "AXWindowDeminiaturized") windowDeminiaturized(pid, element);
  // An open desktop-windows overlay drops the window at once rather than at its next opening.
  if (notification == "AXUIElementDestroyed")
    if (auto* overlay = controllers_.desktopWindowsController) overlay->hotKeyCycleWindowsWindowDestroyed(element);
  if (auto* list = controllers_.windowListController) list->windowListMayShowChange();
}

void OrvanAppDelegate::createApplicationAXObserver(int pid) {
  auto& ax = platform::accessibility();
  const auto it = axObserverNotificationAppDict_.find(std::to_string(pid));
  const std::uint32_t mask = it == axObserverNotificationAppDict_.end() ? 0 : it->second;
  if (mask > 62) return;
  std::shared_ptr<platform::AXObserver> observer;
  std::weak_ptr<int> alive = alive_;
  const auto callback = [alive](const platform::AXElement& element, const std::string& notification) {
    if (!alive.expired() && sharedAppDelegate()) sharedAppDelegate()->axObserverCallback(element, notification);
  };
  if (ax.createObserver(pid, callback, observer) != platform::AXError::Success || !observer) return;
  const platform::AXElement appElement = ax.createApplication(pid);
  std::uint32_t grown = mask;
  for (const auto& n : kTrackingNotificationBits)
    if (!(grown & n.bit) && observer->addNotification(appElement, n.name) == platform::AXError::Success) grown |= n.bit;
  if (grown == mask) return;
  // The older observer keeps the notifications it already delivers.
  auto& slot = axObservers_[pid];
  if (slot) extraAXObservers_.push_back(slot);
  slot = observer;
  axObserverNotificationAppDict_[std::to_string(pid)] = grown;
}

// ---- window events

void OrvanAppDelegate::focusedWindowChanged(int pid, int code) {
  noteWindowOfActiveApp(pid);
  const auto frontmost = platform::workspace().frontmostApplication();
  if (!frontmost || frontmost->pid != pid || isLaunchingApp(pid)) return;
  followFrontmostChange(pid, code);
}

void OrvanAppDelegate::windowCreated(int pid, const platform::AXElement& element) {
  noteWindowOfActiveApp(pid);
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.5, [this, alive, pid, element] {
    if (alive.expired() || trackingElementIsDead(element)) return;
    std::optional<std::uint32_t> known;
    {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      for (const auto& r : model_.mutableWindowListArray())
        if (r.element == element) {
          known = r.number;
          break;
        }
    }
    if (known) {
      auto* corners = controllers_.hotCornerController;
      if (*known != 0 && corners && corners->runningHotCornerCycleWindows()) corners->hotCornerWindowCreated(*known);
      return;
    }
    runTrackedJob(platform::QoS::Utility, [this, alive, pid, element] {
      if (!alive.expired()) recordCreatedWindow(pid, element);
    });
  });
}

void OrvanAppDelegate::recordCreatedWindow(int pid, const platform::AXElement& element) {
  if (tracking::axString(element, "AXRole").value_or("") != "AXWindow") return;
  const auto application = platform::workspace().runningApplication(pid);
  if (!application) return;
  const std::uint32_t number = tracking::windowNumberOf(element);
  auto facts = tracking::serverWindowFacts(number);
  if (number == 0 || facts.titleMissing) tracking::applyAXTitle(facts, element);
  core::WindowEntry e;
  e.owner = tracking::ownerName(*application);
  e.pid = pid;
  e.number = number;
  e.layer = number == 0 ? -2 : facts.layer;
  e.title = facts.title;
  e.minimized = tracking::axBool(element, "AXMinimized").value_or(false);
  e.utility = tracking::isUtilityWindow(element);
  e.date = tracking::firstUseDate(element, tracking::recordDate(model_, pid, application->launchDate));
  e.element = element;
  tracking::writeElementIndex(model_, number, element, pid);
  if (number != 0) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive, number] {
      if (alive.expired()) return;
      auto* corners = controllers_.hotCornerController;
      if (corners && corners->runningHotCornerCycleWindows()) corners->hotCornerWindowCreated(number);
    });
  }
  const core::WindowEntry made = e;
  tracking::addRecordOnce(model_, std::move(e));
  tellFavoriteWindow(made, application->bundlePath);
}

void OrvanAppDelegate::windowMiniaturized(int pid, const platform::AXElement& element) {
  noteWindowOfActiveApp(pid);
  if (deactivateAppEnabled_ && !model_.runningOpenWindowList.load() && !model_.runningHotKeyCycleWindows.load()) {
    const auto application = platform::workspace().runningApplication(pid);
    if (application && !model_.appListContainPath(model_.NotDeactivateAppList(), application->bundlePath)) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(0.02, [this, alive, pid] {
        if (!alive.expired()) preActivateNextWindowApp(pid, false, 0);
      });
    }
  }
  auto* corners = controllers_.hotCornerController;
  auto tellCorners = [&](std::uint32_t n) {
    if (n != 0 && corners && corners->runningHotCornerCycleWindows()) corners->hotCornerWindowMiniaturized(n);
  };
  std::uint32_t number = 0;
  std::optional<std::string> title;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (auto& r : model_.mutableWindowListArray()) {
      if (r.element != element) continue;
      r.minimized = true;
      if (r.pid == pid) {
        number = r.number;
        title = r.title;
      }
      break;
    }
  }
  const double now = platform::runtime().wallClock();
  for (auto& m : minimizedWindowListArray_)
    if (m.element == element) {
      m.date = now;
      qCDebug(lcApp) << "window" << m.number << "recorded as minimised";
      return tellCorners(number);
    }
  if (pid < 1) return tellCorners(number);
  if (number == 0) {
    if (platform::accessibility().getWindow(element, number) != platform::AXError::Success) return;
    if (number == 0) return;
    if (!title) {
      auto facts = tracking::serverWindowFacts(number);
      if (facts.titleMissing) tracking::applyAXTitle(facts, element);
      title = facts.title;
    }
  }
  core::MinimizedWindowRecord record;
  record.element = element;
  record.pid = pid;
  record.number = number;
  record.date = now;
  record.title = title;
  minimizedWindowListArray_.push_back(std::move(record));
  qCDebug(lcApp) << "window" << number << "recorded as minimised";
  tellCorners(number);
}

void OrvanAppDelegate::windowDeminiaturized(int pid, const platform::AXElement& element) {
  noteWindowOfActiveApp(pid);
  std::uint32_t number = 0;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (auto& r : model_.mutableWindowListArray())
      if (r.element == element) {
        r.minimized = false;
        number = r.number;
        break;
      }
  }
  auto* corners = controllers_.hotCornerController;
  if (number != 0 && corners && corners->runningHotCornerCycleWindows()) corners->hotCornerWindowDeminiaturized(number);
  auto it = std::find_if(minimizedWindowListArray_.begin(), minimizedWindowListArray_.end(),
                         [&](const core::MinimizedWindowRecord& m) { return m.element == element; });
  if (it != minimizedWindowListArray_.end()) minimizedWindowListArray_.erase(it);
}

void OrvanAppDelegate::forgetDestroyedWindow(const platform::AXElement& element) {
  // The window server reuses numbers: what was learned of a destroyed window must not be taken for
  // a new window that gets its number.
  std::vector<std::string> keys;
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    for (const auto& [key, entry] : model_.windowElementDict())
      if (entry.element == element) keys.push_back(key);
  }
  if (keys.empty()) return;
  core::SemaphoreLock lock(model_.semaphore_windowIsResizableDict());
  for (const auto& key : keys) model_.windowIsResizableDict().erase(key);
}

void OrvanAppDelegate::preAppUIElementDestroyed(int pid, const platform::AXElement& element) {
  forgetDestroyedWindow(element);
  if (!deactivateAppEnabled_) return;
  if (pid == model_.finderPID.load()) {
    std::optional<bool> qualifies;
    {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      for (const auto& r : model_.mutableWindowListArray())
        if (r.pid == pid && r.element == element) {
          qualifies = !r.utility && ((r.layer >= 0 && r.layer <= 9) || r.layer == -2);
          break;
        }
    }
    if (!qualifies) return;
    // The probe is made without the list's semaphore, so a slow Finder cannot hold up its readers.
    if (trackingElementIsDead(element)) {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      auto& list = model_.mutableWindowListArray();
      auto it = std::find_if(list.begin(), list.end(),
                             [&](const core::WindowEntry& r) { return r.pid == pid && r.element == element; });
      if (it != list.end()) list.erase(it);
    }
    if (!*qualifies) return;
  }
  std::uint32_t count = 0;
  {
    core::SemaphoreLock lock(*semaphore_appUIElementDestroyedCountDict_);
    count = ++appUIElementDestroyedCountDict_[std::to_string(pid)];
  }
  const bool stage = model_.WindowManagerGloballyEnabled();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.2, [this, alive, pid, count, stage] {
    if (alive.expired()) return;
    // The application activated last has no window to lose until one of it was seen.
    if (pid == appUIElementDestroyedActiveAppPID_ && !appUIElementDestroyedActiveAppWindowFlag_) return;
    runTrackedJob(platform::QoS::Background, [this, alive, pid, count, stage] {
      if (!alive.expired()) appUIElementDestroyed(pid, count, stage);
    });
  });
}

// ---- workspace notifications

void OrvanAppDelegate::handleWorkspaceEvent(platform::WorkspaceNotification n, const platform::WorkspaceEvent& e) {
  using N = platform::WorkspaceNotification;
  switch (n) {
    case N::DidActivateApplication: didActivateApp(e.application, true); break;
    case N::WillLaunchApplication:
      if (e.application) willLaunchApp(*e.application);
      break;
    case N::DidLaunchApplication:
      if (e.application) didLaunchApp(*e.application);
      break;
    case N::DidTerminateApplication:
      if (e.application) didTerminateApp(*e.application);
      break;
    case N::ActiveSpaceDidChange: didSpaceChange(); break;
    case N::DidDeactivateApplication:
      if (e.application) didDeactivateApp(*e.application);
      break;
    case N::DidHideApplication:
      if (e.application) didHideApp(*e.application);
      break;
    default: break;
  }
}

void OrvanAppDelegate::didActivateApp(std::optional<platform::RunningApplication> application, bool notified) {
  if (!application) application = platform::workspace().frontmostApplication();
  if (!application || trackingIgnored(*application)) return;
  const int pid = application->pid;
  appUIElementDestroyedActiveAppPID_ = pid;
  appUIElementDestroyedActiveAppWindowFlag_ = false;
  const double now = platform::runtime().wallClock();
  const FeatureControllers& c = controllers_;
  auto* corners = c.hotCornerController;
  // A closing animation of the window list or the overlay delays the behaviours until it has run.
  const bool animating = (c.windowListController && c.windowListController->windowListCloseAnimation()) ||
                         (c.desktopWindowsController && c.desktopWindowsController->hotKeyCycleWindowsCloseAnimation());
  const double dockDelay = animating ? 0.3 : notified ? 0.1 : 0;
  const double resizeDelay = animating ? 0.4 : notified ? 0.2 : 0.1;
  const std::string name = tracking::ownerName(*application);
  if (application->bundleIdentifier == model_.orvanIdentifier.get()) {
    auto* presets =
        c.windowOperationController ? c.windowOperationController->editWindowOperationPresetItemPanel() : nullptr;
    if (cycleStripsIdle() && !(presets && presets->isVisible())) {
      const bool listOpen = model_.runningOpenWindowList.load();
      AutoResizeRequest resize{pid, 0, false, 0};
      if (flagDock_)
        sendDockRequest(
            pid, "didActivateApp",
            flagAutoResizeReposition_ && !listOpen ? std::optional<AutoResizeRequest>(resize) : std::nullopt,
            dockDelay);
      else if (flagAutoResizeReposition_ && !listOpen) sendResizeRequest(resize, resizeDelay);
    }
    if (!model_.runningOpenWindowList.load() && !model_.runningHotKeyCycleWindows.load()) recordOwnKeyWindow(now);
    if (!notified) return;
    if (!isStatusMenuOpen_ && c.applicationController) c.applicationController->applicationDidActivateApp(name);
    if (!model_.runningOpenWindowList.load() && !model_.runningHotKeyCycleWindows.load()) {
      core::SemaphoreLock lock(model_.semaphore_appActivateDateDict());
      model_.appActivateDateDict()[std::to_string(model_.orvanPID.load())] = now;
    }
    if (corners && corners->runningHotCornerCycleWindows()) corners->hotCornerDidChangeFrontmostFocusedWindow(false);
    return;
  }
  bool tailOnly = false;
  if (isLaunchingApp(pid)) {
    if (!notified) return;
    tailOnly = true;
  }
  if (!tailOnly) {
    const bool busy =
        model_.runningOpenWindowList.load() || (c.applicationController && c.applicationController->runningRebootApp());
    if (!busy) {
      std::weak_ptr<int> alive = alive_;
      if (MyMethod::isMissionControl()) {
        if (notified)
          platform::runtime().after(0.3, [this, alive, pid] {
            if (!alive.expired()) subDidActivateApp(pid);
          });
      } else if (model_.changingWindow.load() &&
                 (model_.changingWindowSpaces.load() == 3 || model_.changingWindowSpaces.load() == 4)) {
        // A switch across spaces: the behaviours wait until it has finished, 5 s at most.
        auto ticks = std::make_shared<int>(0);
        auto execute = std::make_shared<bool>(false);
        platform::runtime().scheduleTimer(
            {0.1, true, 0, platform::RunLoopMode::Default}, [this, alive, pid, ticks, execute](platform::Timer& t) {
              if (alive.expired()) return t.invalidate();
              if (!*execute && *ticks < 49) {
                if (!model_.changingWindow.load()) *execute = true;
                ++*ticks;
                return;
              }
              const auto front = platform::workspace().frontmostApplication();
              if (front && front->pid == pid)
                sendFrontmostBehaviourRequests(pid, 0, true, "timerDidActivateApp", 0.1, 0.2);
              t.invalidate();
            });
      } else {
        sendFrontmostBehaviourRequests(pid, 0, true, "didActivateApp", dockDelay, resizeDelay);
        followFrontmostChange(pid, 5);
      }
      if (model_.changingWindow.load()) {
        core::SemaphoreLock lock(model_.semaphore_frontmostFocusedWindowDict());
        const auto& f = model_.frontmostFocusedWindowDict();
        if (f.pid && *f.pid == pid && f.number) appUIElementDestroyedActiveAppWindowFlag_ = true;
      }
    }
    if (!notified) return;
    const auto it = axObserverNotificationAppDict_.find(std::to_string(pid));
    const std::uint32_t mask = it == axObserverNotificationAppDict_.end() ? 0 : it->second;
    const bool accessory = application->activationPolicy == platform::ActivationPolicy::Accessory;
    const bool regular = application->activationPolicy == platform::ActivationPolicy::Regular;
    if (accessory || (regular && mask < kAllTrackingNotifications)) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(0.5, [this, alive, pid, regular] {
        if (!alive.expired()) subDidActivateApp2(pid, regular, false);
      });
    }
  }
  if (application->bundleIdentifier == "com.apple.QuickTimePlayerX" && c.quickTimePlayerController)
    c.quickTimePlayerController->quickTimePlayerDidActivateApp();
  if (c.quickTimePlayerController) c.quickTimePlayerController->applicationDidActivate(*application);
  if (application->bundleIdentifier == "com.apple.finder") {
    if (model_.finderPID.load() != pid) model_.finderPID = pid;
    appUIElementDestroyedActiveAppWindowFlag_ = true;
  }
  {
    core::SemaphoreLock lock(model_.semaphore_appActivateDateDict());
    model_.appActivateDateDict()[std::to_string(pid)] = now;
  }
  if (!isStatusMenuOpen_ && c.applicationController) c.applicationController->applicationDidActivateApp(name);
}

void OrvanAppDelegate::subDidActivateApp2(int pid, bool regular, bool retry) {
  if (!platform::workspace().runningApplication(pid)) return;
  const auto it = axObserverNotificationAppDict_.find(std::to_string(pid));
  const std::uint32_t mask = it == axObserverNotificationAppDict_.end() ? 0 : it->second;
  if (mask > 62) return;
  if (mask == 0 && !(regular && retry)) {
    long count = 0;
    auto& ax = platform::accessibility();
    if (ax.getAttributeValueCount(ax.createApplication(pid), "AXWindows", count) != platform::AXError::Success ||
        count < 1) {
      if (!retry) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().after(0.5, [this, alive, pid, regular] {
          if (!alive.expired()) subDidActivateApp2(pid, regular, true);
        });
      }
      return;
    }
    noteWindowOfActiveApp(pid);
  }
  createApplicationAXObserver(pid);
}

void OrvanAppDelegate::willLaunchApp(const platform::RunningApplication& application) {
  if (trackingIgnored(application) || application.activationPolicy == platform::ActivationPolicy::Accessory) return;
  const int pid = application.pid;
  {
    core::SemaphoreLock lock(*semaphore_runningLaunchAppPIDSet_);
    if (std::find(runningLaunchAppPIDSet_.begin(), runningLaunchAppPIDSet_.end(), pid) == runningLaunchAppPIDSet_.end())
      runningLaunchAppPIDSet_.push_back(pid);
  }
  std::weak_ptr<int> alive = alive_;
  launchAppTimerDict_[std::to_string(pid)] = platform::runtime().scheduleTimer(
      {60, false, 0, platform::RunLoopMode::Default}, [this, alive, pid](platform::Timer& t) {
        t.invalidate();
        if (alive.expired()) return;
        unmarkLaunchingApp(pid);
        launchAppTimerDict_.erase(std::to_string(pid));
      });
}

void OrvanAppDelegate::unmarkLaunchingApp(int pid) {
  core::SemaphoreLock lock(*semaphore_runningLaunchAppPIDSet_);
  auto& set = runningLaunchAppPIDSet_;
  set.erase(std::remove(set.begin(), set.end(), pid), set.end());
}

void OrvanAppDelegate::didLaunchApp(const platform::RunningApplication& application) {
  const int pid = application.pid;
  if (pid < 1) return;
  if (trackingIgnored(application) || application.activationPolicy == platform::ActivationPolicy::Accessory) {
    unmarkLaunchingApp(pid);
    return;
  }
  if (auto it = launchAppTimerDict_.find(std::to_string(pid)); it != launchAppTimerDict_.end()) {
    if (it->second) it->second->invalidate();
    launchAppTimerDict_.erase(it);
  }
  const double launched = platform::runtime().wallClock();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.5, [this, alive, pid, launched] {
    runTrackedJob(platform::QoS::Utility, [this, alive, pid, launched] {
      if (!alive.expired()) subDidLaunchApp(pid, launched);
    });
  });
  if (application.bundleIdentifier == "com.apple.finder") model_.finderPID = pid;
}

void OrvanAppDelegate::subDidLaunchApp(int pid, double launched) {
  platform::Runtime& rt = platform::runtime();
  std::weak_ptr<int> alive = alive_;
  const auto application = platform::workspace().runningApplication(pid);
  if (!application) {
    unmarkLaunchingApp(pid);
    return;
  }
  const double elapsed = rt.wallClock() - launched;
  if (elapsed < 120 && pid != model_.finderPID.load()) {
    auto& ax = platform::accessibility();
    const platform::AXElement appElement = ax.createApplication(pid);
    ax.setMessagingTimeout(appElement, kProbeTimeout);
    long count = 0;
    const platform::AXError error = ax.getAttributeValueCount(appElement, "AXWindows", count);
    bool ready = false;
    if (error == platform::AXError::CannotComplete) {
      ready = false;
    } else if (error == platform::AXError::Success && count >= 1) {
      ready = true;
      rt.async([this, alive, pid] {
        if (!alive.expired()) noteWindowOfActiveApp(pid);
      });
    } else if (error == platform::AXError::Success && count == 0 && elapsed >= 60) {
      ready = true;
    } else {
      platform::AXValue focused;
      ready = ax.copyAttributeValue(appElement, "AXFocusedWindow", focused) == platform::AXError::Success;
    }
    ax.setMessagingTimeout(appElement, kNormalTimeout);
    if (!ready) {
      rt.after(0.5, [this, alive, pid, launched] {
        runTrackedJob(platform::QoS::Utility, [this, alive, pid, launched] {
          if (!alive.expired()) subDidLaunchApp(pid, launched);
        });
      });
      return;
    }
  }
  rt.async([this, alive, pid] {
    if (!alive.expired()) completeLaunch(pid);
  });
}

void OrvanAppDelegate::completeLaunch(int pid) {
  const auto application = platform::workspace().runningApplication(pid);
  if (application && !application->terminated) {
    if (application->activationPolicy == platform::ActivationPolicy::Regular) createApplicationAXObserver(pid);
    // A launch in the background gets its resize request but no Dock request.
    if (cycleStripsIdle() && (flagDock_ || flagAutoResizeReposition_)) {
      const auto frontmost = platform::workspace().frontmostApplication();
      const AutoResizeRequest resize{pid, 1, true, 0};
      if (flagDock_ && frontmost && frontmost->pid == pid)
        sendDockRequest(pid, "didLaunchApp",
                        flagAutoResizeReposition_ ? std::optional<AutoResizeRequest>(resize) : std::nullopt, 0.3);
      else if (flagAutoResizeReposition_) sendResizeRequest(resize, 0.2);
    }
    addRemoveMutableWindowListAppCountDict_[std::to_string(pid)] = 0;
    WindowListRefreshRequest request;
    request.sender = 4;
    request.pid = pid;
    request.background = true;
    sendWindowListRefresh(request, 0.1);
    auto* corners = controllers_.hotCornerController;
    if (corners && corners->runningHotCornerCycleWindows()) corners->hotCornerDidChangeFrontmostFocusedWindow(true);
  }
  unmarkLaunchingApp(pid);
}

void OrvanAppDelegate::didTerminateApp(const platform::RunningApplication& application) {
  if (trackingIgnored(application)) return;
  const int pid = application.pid;
  const std::string key = std::to_string(pid);
  if (auto it = launchAppTimerDict_.find(key); it != launchAppTimerDict_.end()) {
    if (it->second) it->second->invalidate();
    launchAppTimerDict_.erase(it);
  }
  unmarkLaunchingApp(pid);
  auto& busy = runningAddRemoveMutableWindowListAppPIDSet_;
  busy.erase(std::remove(busy.begin(), busy.end(), pid), busy.end());
  trackingEraseKey(axObserverNotificationAppDict_, pid);
  axObservers_.erase(pid);
  {
    core::SemaphoreLock lock(*semaphore_appUIElementDestroyedCountDict_);
    trackingEraseKey(appUIElementDestroyedCountDict_, pid);
  }
  {
    core::SemaphoreLock lock(model_.semaphore_appActivateDateDict());
    trackingEraseKey(model_.appActivateDateDict(), pid);
  }
  trackingEraseKey(addRemoveMutableWindowListAppCountDict_, pid);
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    auto& list = model_.mutableWindowListArray();
    list.erase(std::remove_if(list.begin(), list.end(), [pid](const core::WindowEntry& r) { return r.pid == pid; }),
               list.end());
  }
  const FeatureControllers& c = controllers_;
  if (c.windowListController) c.windowListController->windowListForgetFavoriteWindowOf(pid);
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    auto& rects = model_.windowRectListDict();
    for (auto it = rects.begin(); it != rects.end();)
      it = it->second["pid"].toInt(-1) == pid ? rects.erase(it) : std::next(it);
  }
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    auto& index = model_.windowElementDict();
    for (auto it = index.begin(); it != index.end();) it = it->second.pid == pid ? index.erase(it) : std::next(it);
  }
  auto& minimized = minimizedWindowListArray_;
  minimized.erase(std::remove_if(minimized.begin(), minimized.end(),
                                 [pid](const core::MinimizedWindowRecord& m) { return m.pid == pid; }),
                  minimized.end());
  auto& moves = model_.moveDisplayWindowRectListDict();
  for (auto it = moves.begin(); it != moves.end();)
    it = it->second["pid"].toInt(-1) == pid ? moves.erase(it) : std::next(it);
  auto& workspace = platform::workspace();
  const bool listOpen = model_.runningOpenWindowList.load();
  if (listOpen && c.windowListController) c.windowListController->windowListDidTerminateApp(pid);
  if ((listOpen || model_.runningHotKeyCycleWindows.load()) && model_.activeApp.get() &&
      model_.activeApp.get()->pid == pid) {
    auto next = workspace.frontmostApplication();
    if (next && next->pid == model_.orvanPID.load()) next = workspace.menuBarOwningApplication();
    model_.activeApp.set(next);
    if (listOpen && c.windowListController) c.windowListController->windowListChangeApp();
  }
  auto* corners = c.hotCornerController;
  if (corners && corners->runningHotCornerCycleWindows()) corners->hotCornerDidTerminateApp(pid);
  if (deactivateAppEnabled_ && !listOpen && !model_.runningHotKeyCycleWindows.load() &&
      !(c.applicationController && c.applicationController->runningRebootApp())) {
    const auto frontmost = workspace.frontmostApplication();
    if (frontmost && frontmost->pid == model_.finderPID.load() &&
        !model_.appListContainPath(model_.NotDeactivateAppList(), frontmost->bundlePath)) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().async([this, alive] {
        if (!alive.expired()) preActivateNextWindowApp(0, false, 0);
      });
    }
  }
  if (isPreferencesApplication(application)) model_.orvanPreferencesPID = 0;
}

void OrvanAppDelegate::didSpaceChange() {
  const std::uint64_t count = ++model_.spaceChangeCount;
  model_.runningDidSpaceChange = true;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive, count] {
    if (!alive.expired()) subDidSpaceChange(count, false);
  });
  platform::runtime().after(0.25, [this, alive, count] {
    if (!alive.expired() && count == model_.spaceChangeCount.load()) model_.runningDidSpaceChange = false;
  });
  closePanelsOfOldSpace();
}

// ---- pruning and audit

void OrvanAppDelegate::scheduledRemoveMutableWindowList(bool fromTimer) {
  if (model_.runningOpenWindowList.load()) {
    if (fromTimer) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(10, [this, alive] {
        if (!alive.expired()) scheduledRemoveMutableWindowList(false);
      });
    }
    return;
  }
  std::vector<std::uint32_t> live;
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    if (w.ownerPid > 0 && w.layer >= 0 && w.layer <= 9 && w.number > 0 && w.alpha > 0) live.push_back(w.number);
  std::sort(live.begin(), live.end());
  auto isLive = [&live](std::int64_t n) { return n > 0 && std::binary_search(live.begin(), live.end(), n); };
  auto keyIsLive = [&isLive](const std::string& key) {
    try {
      return isLive(std::stoll(key));
    } catch (...) {
      return false;
    }
  };

  // Elements of windows the server no longer lists are probed outside the semaphore, then the dead
  // ones removed under it.
  std::vector<platform::AXElement> suspects;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (const auto& r : model_.mutableWindowListArray())
      if (!isLive(r.number)) suspects.push_back(r.element);
  }
  std::vector<platform::AXElement> dead;
  for (const auto& e : suspects)
    if (!e || trackingElementIsDead(e)) dead.push_back(e);
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    auto& list = model_.mutableWindowListArray();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const core::WindowEntry& r) {
                                return !isLive(r.number) &&
                                       std::find(dead.begin(), dead.end(), r.element) != dead.end();
                              }),
               list.end());
  }
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    auto& rects = model_.windowRectListDict();
    for (auto it = rects.begin(); it != rects.end();) it = keyIsLive(it->first) ? std::next(it) : rects.erase(it);
  }
  {
    core::SemaphoreLock lock(model_.semaphore_windowIsResizableDict());
    auto& resizable = model_.windowIsResizableDict();
    for (auto it = resizable.begin(); it != resizable.end();)
      it = keyIsLive(it->first) ? std::next(it) : resizable.erase(it);
  }
  std::vector<std::pair<std::string, platform::AXElement>> indexSuspects;
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    for (const auto& [key, entry] : model_.windowElementDict())
      if (!keyIsLive(key)) indexSuspects.emplace_back(key, entry.element);
  }
  std::vector<std::string> deadKeys;
  for (const auto& [key, element] : indexSuspects)
    if (!element || trackingElementIsDead(element)) deadKeys.push_back(key);
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    for (const auto& key : deadKeys) model_.windowElementDict().erase(key);
  }
  const int ownPid = model_.orvanPID.load();
  auto& minimized = minimizedWindowListArray_;
  minimized.erase(std::remove_if(minimized.begin(), minimized.end(),
                                 [&](const core::MinimizedWindowRecord& m) {
                                   if (m.pid == ownPid) return !ownWindowStillMinimized(m.orvanWindow);
                                   if (!m.element) return true;
                                   auto& ax = platform::accessibility();
                                   ax.setMessagingTimeout(m.element, kProbeTimeout);
                                   platform::AXValue v;
                                   const auto error = ax.copyAttributeValue(m.element, "AXMinimized", v);
                                   if (error == platform::AXError::InvalidUIElement) return !isLive(m.number);
                                   ax.setMessagingTimeout(m.element, kNormalTimeout);
                                   return error == platform::AXError::Success && !v.boolean().value_or(true);
                                 }),
                  minimized.end());
  auto& moves = model_.moveDisplayWindowRectListDict();
  for (auto it = moves.begin(); it != moves.end();) it = keyIsLive(it->first) ? std::next(it) : moves.erase(it);
}

void OrvanAppDelegate::inspectAXObserverNotificationApp(bool fromTimer) {
  if (fromTimer) {
    bool launching = false;
    {
      core::SemaphoreLock lock(*semaphore_runningLaunchAppPIDSet_);
      launching = !runningLaunchAppPIDSet_.empty();
    }
    if (launching) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(60, [this, alive] {
        if (!alive.expired()) inspectAXObserverNotificationApp(false);
      });
      return;
    }
  }
  auto& workspace = platform::workspace();
  auto gone = [&workspace](const std::string& key) {
    try {
      return !workspace.runningApplication(std::stoi(key));
    } catch (...) {
      return true;
    }
  };
  for (auto it = axObserverNotificationAppDict_.begin(); it != axObserverNotificationAppDict_.end();) {
    if (gone(it->first)) {
      axObservers_.erase(std::atoi(it->first.c_str()));
      it = axObserverNotificationAppDict_.erase(it);
    } else {
      ++it;
    }
  }
  {
    core::SemaphoreLock lock(*semaphore_appUIElementDestroyedCountDict_);
    for (auto it = appUIElementDestroyedCountDict_.begin(); it != appUIElementDestroyedCountDict_.end();)
      it = gone(it->first) ? appUIElementDestroyedCountDict_.erase(it) : std::next(it);
  }
  if (workspace.runningApplication(model_.finderPID.load())) return;
  model_.finderPID = 0;
  const auto finders = workspace.runningApplications("com.apple.finder");
  if (!finders.empty()) {
    model_.finderPID = finders.front().pid;
    return;
  }
  for (const auto& a : workspace.runningApplications())
    if (a.bundleIdentifier == "com.apple.finder") {
      model_.finderPID = a.pid;
      return;
    }
}

}  // namespace app
