// Where the window tracking's events meet the application behaviours and the other features: the
// Dock and resize requests for an application that came to the front, the space-change steps that
// wait for the spaces to settle or for Mission Control to close, the panels closed when the space
// changes, the delayed check after an element was destroyed, hiding and deactivation.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/window_tracking/window_tracking.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

void OrvanAppDelegate::runTrackedJob(platform::QoS qos, std::function<void()> job) {
  if (!trackedJobs_) trackedJobs_ = platform::runtime().makeGroup();
  auto count = trackedJobCount_;
  ++*count;
  trackedJobs_->async(qos, [count, job = std::move(job)] {
    job();
    --*count;
  });
}

bool OrvanAppDelegate::cycleStripsIdle() const {
  const auto* corners = controllers_.hotCornerController;
  return !(corners && corners->hotCornerCycleWindowsFlag()) && !model_.runningHotKeyCycleWindows.load();
}

void OrvanAppDelegate::sendFrontmostBehaviourRequests(int pid, int name, bool background, const std::string& sender,
                                                      double dockDelay, double resizeDelay) {
  if (!cycleStripsIdle()) return;
  AutoResizeRequest resize;
  resize.pid = pid;
  resize.name = name;
  resize.background = background;
  if (flagDock_) {
    sendDockRequest(pid, sender, flagAutoResizeReposition_ ? std::optional<AutoResizeRequest>(resize) : std::nullopt,
                    dockDelay);
    return;
  }
  if (flagAutoResizeReposition_) sendResizeRequest(resize, resizeDelay);
}

void OrvanAppDelegate::tellFavoriteWindow(const core::WindowEntry& entry, const std::string& path) {
  if (auto* list = controllers_.windowListController) {
    list->windowListSetFavoriteWindowElement(entry.element, entry.pid, entry.number, path, entry.title);
    list->windowListMayShowChange();
  }
}

void OrvanAppDelegate::recordOwnKeyWindow(double now) {
  if (!env_.ownWindows) return;
  core::OwnWindow* key = nullptr;
  for (core::OwnWindow* w : env_.ownWindows())
    if (w && w->isKeyWindow()) {
      key = w;
      break;
    }
  if (!key || key->windowNumber() == 0 || key == model_.orvanKeyPanel()) return;
  const auto* presets = controllers_.windowOperationController
                            ? controllers_.windowOperationController->editWindowOperationPresetItemPanel()
                            : nullptr;
  if ((key->level() < 0 || key->level() > 9) && key != presets) return;
  auto& own = model_.orvanWindowListArray();
  // Entries are the windows themselves, as orvanWindowDidBecomeKey keeps them.
  for (auto& entry : own)
    if (entry.orvanWindow == key) {
      entry.keyDate = now;
      return;
    }
  core::OwnWindowEntry entry;
  entry.orvanWindow = key;
  entry.number = key->windowNumber();
  entry.keyDate = now;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    entry.index = ++model_.windowListArrayAddIndex;
  }
  own.push_back(entry);
}

void OrvanAppDelegate::didDeactivateApp(const platform::RunningApplication& application) {
  if (application.pid < 1 || application.localizedName.empty() ||
      application.bundleIdentifier == "com.apple.loginwindow")
    return;
  if (application.bundleIdentifier == "com.apple.QuickTimePlayerX" && controllers_.quickTimePlayerController)
    controllers_.quickTimePlayerController->quickTimePlayerDidDeactivateApp();
  if (controllers_.quickTimePlayerController)
    controllers_.quickTimePlayerController->applicationDidDeactivate(application);
}

void OrvanAppDelegate::didHideApp(const platform::RunningApplication& application) {
  if (deactivateAppEnabled_) {
    const auto frontmost = platform::workspace().frontmostApplication();
    if (frontmost && frontmost->pid == model_.finderPID.load() &&
        !model_.appListContainPath(model_.NotDeactivateAppList(), frontmost->bundlePath)) {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().async([this, alive] {
        if (!alive.expired()) preActivateNextWindowApp(0, false, 0);
      });
    }
  }
  auto* corners = controllers_.hotCornerController;
  if (corners && corners->runningHotCornerCycleWindows() && application.pid > 0)
    corners->hotCornerDidHideApp(application.pid);
}

// ---- activation during Mission Control

void OrvanAppDelegate::subDidActivateApp(int pid) {
  const auto frontmost = platform::workspace().frontmostApplication();
  if (!frontmost || frontmost->pid != pid) return;
  std::weak_ptr<int> alive = alive_;
  if (MyMethod::isMissionControl()) {
    platform::runtime().after(0.2, [this, alive, pid] {
      if (!alive.expired()) subDidActivateApp(pid);
    });
    return;
  }
  sendFrontmostBehaviourRequests(pid, 0, true, "subDidActivateApp", 0.1, 0.2);
  followFrontmostChange(pid, 5);
}

void OrvanAppDelegate::followFrontmostChange(int pid, int sender) {
  if (model_.runningOpenWindowList.load() || model_.changingWindow.load()) return;
  WindowListRefreshRequest request;
  request.sender = sender;
  request.pid = pid;
  request.appCount = nextWindowListAppCount(pid);
  request.background = true;
  sendWindowListRefresh(request, 0.1);
  auto* corners = controllers_.hotCornerController;
  if (corners && corners->runningHotCornerCycleWindows()) corners->hotCornerDidChangeFrontmostFocusedWindow(false);
}

// ---- space changes

void OrvanAppDelegate::closePanelsOfOldSpace() {
  const FeatureControllers& c = controllers_;
  // A panel that is not on screen is closed through its controller, as its own close would.
  auto close = [](core::OwnWindow* panel, const std::function<void(core::OwnWindow*)>& willClose) {
    if (!panel) return;
    if (panel->isVisible()) panel->close();
    else willClose(panel);
  };
  if (model_.runningOpenWindowList.load() && c.windowListController) {
    auto* list = c.windowListController;
    auto willClose = [list](core::OwnWindow* p) { list->windowWillClose(p, CloseReason::SelfWindowWillClose); };
    close(list->windowListPanel(), willClose);
    close(list->windowListPreviousWindowPanel(), willClose);
  }
  if (model_.runningHotKeyCycleWindows.load() && c.desktopWindowsController) {
    auto* desktop = c.desktopWindowsController;
    close(desktop->hotKeyCycleWindowsPanel(),
          [desktop](core::OwnWindow* p) { desktop->windowWillClose(p, CloseReason::SelfWindowWillClose); });
  }
  if (c.windowOperationController) c.windowOperationController->windowOperationDidSpaceChange();
  auto closeVisible = [](core::OwnWindow* panel) {
    if (panel && panel->isVisible()) panel->close();
  };
  if (c.windowOperationTweakController) closeVisible(c.windowOperationTweakController->windowOperationTweakPanel());
  if (c.windowOperationAssistController) closeVisible(c.windowOperationAssistController->windowOperationAssistPanel());
  if (model_.runningStageManagerSwitchStage.load() && c.stageManagerController) {
    auto* stage = c.stageManagerController;
    close(stage->switchStagePanel(),
          [stage](core::OwnWindow* p) { stage->windowWillClose(p, CloseReason::SelfWindowWillClose); });
  }
  if (c.warpMouseCursorController) closeVisible(c.warpMouseCursorController->warpMouseCursorPanel());
  if (auto* corners = c.hotCornerController) {
    const auto* background = corners->hotCornerBackgroundPanel();
    if (background && background->isVisible()) corners->hotCornerDidSpaceChange();
  }
}

void OrvanAppDelegate::subDidSpaceChange(std::uint64_t count, bool retry) {
  if (count != model_.spaceChangeCount.load()) return;
  auto& workspace = platform::workspace();
  const auto frontmost = workspace.frontmostApplication();
  const auto menuBarOwner = workspace.menuBarOwningApplication();
  const int frontmostPid = frontmost ? frontmost->pid : 0;
  const int menuBarPid = menuBarOwner ? menuBarOwner->pid : 0;
  const bool settled = model_.isValidNowSpace(nullptr, -1);
  if (settled) {
    const int type = model_.nowSpaceType.load();
    if ((type == 0 || type == 1 || type == 4) && controllers_.hotCornerController)
      controllers_.hotCornerController->setHotCornerSpaceChangeSpaceID(model_.nowSpaceID.load());
  }
  std::weak_ptr<int> alive = alive_;
  if (!model_.runningOpenWindowList.load() && !model_.changingWindow.load() && !retry) {
    WindowListRefreshRequest request;
    request.sender = 3;
    request.spaceChangeCount = count;
    request.background = true;
    sendWindowListRefresh(request, 0.1);
  }
  const bool missionControl = MyMethod::isMissionControl();
  const int before = beforeFullScreenAppPID_;
  if (settled && !missionControl) {
    if (before >= 1 && before == frontmostPid && flagDock_ && cycleStripsIdle()) {
      std::optional<AutoResizeRequest> resize;
      if (flagAutoResizeReposition_) resize = AutoResizeRequest{before, 0, true, 0};
      sendDockRequest(before, "subDidSpaceChange", resize, 0.1);
    }
  } else if (missionControl) {
    if (before >= 1)
      platform::runtime().after(0.3, [this, alive, frontmostPid, menuBarPid, count] {
        if (!alive.expired()) subDidSpaceChange2(frontmostPid, menuBarPid, count);
      });
  } else {
    platform::runtime().after(0.5, [this, alive, count] {
      if (!alive.expired()) subDidSpaceChange(count, true);
    });
  }
}

void OrvanAppDelegate::subDidSpaceChange2(int frontmostPid, int menuBarOwningPid, std::uint64_t count) {
  auto& workspace = platform::workspace();
  const auto frontmost = workspace.frontmostApplication();
  const auto menuBarOwner = workspace.menuBarOwningApplication();
  if ((frontmost ? frontmost->pid : 0) != frontmostPid || (menuBarOwner ? menuBarOwner->pid : 0) != menuBarOwningPid)
    return;
  const int before = count == model_.spaceChangeCount.load() ? beforeFullScreenAppPID_ : 0;
  if (before <= 0) return;
  if (MyMethod::isMissionControl()) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.2, [this, alive, frontmostPid, menuBarOwningPid, count] {
      if (!alive.expired()) subDidSpaceChange2(frontmostPid, menuBarOwningPid, count);
    });
    return;
  }
  if (before == frontmostPid && flagDock_ && cycleStripsIdle()) {
    std::optional<AutoResizeRequest> resize;
    if (flagAutoResizeReposition_) resize = AutoResizeRequest{before, 0, true, 0};
    sendDockRequest(before, "subDidSpaceChange2", resize, 0.1);
  }
}

// ---- the delayed check after a destroyed element

void OrvanAppDelegate::appUIElementDestroyed(int pid, std::uint32_t count, bool stageManagerEnabled) {
  {
    core::SemaphoreLock lock(*semaphore_appUIElementDestroyedCountDict_);
    const auto it = appUIElementDestroyedCountDict_.find(std::to_string(pid));
    if (it == appUIElementDestroyedCountDict_.end() || it->second != count) return;
  }
  auto& workspace = platform::workspace();
  const auto application = workspace.runningApplication(pid);
  if (!application) return;
  // The active-application watch was read on the main thread, where it is written, just before.
  std::weak_ptr<int> alive = alive_;
  auto& ws = platform::windowServer();
  for (const auto& w : ws.windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
    if (w.ownerPid != pid || w.ownerPid <= 0 || w.layer < 0) continue;
    if (w.layer > 9 || w.number <= 0 || w.alpha <= 0) continue;
    if (w.bounds.size.width < 20 || w.bounds.size.height < 10) continue;
    if (stageManagerEnabled && w.layer == 0) {
      platform::Rect server;
      if (ws.getWindowBounds(w.number, server) == platform::CGError::Success &&
          !MyMethod::rectsNearlyEqualEach(server, w.bounds, 1, 1, 1, 1))
        continue;  // a scaled thumbnail in the Stage Manager strip
    }
    return;  // a real window remains
  }
  if (model_.runningOpenWindowList.load() || model_.runningHotKeyCycleWindows.load()) return;
  const auto now = workspace.runningApplication(pid);
  if (!now || !now->active || now->hidden) return;
  const std::string path = now->bundlePath;
  platform::runtime().async([this, alive, pid, path] {
    if (alive.expired() || model_.appListContainPath(model_.NotDeactivateAppList(), path)) return;
    preActivateNextWindowApp(pid, true, 0);
  });
}

}  // namespace app
