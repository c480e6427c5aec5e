// application_hide_show.cpp: hiding every other application and showing them all again. Each run
// brings one application to the front first (the keeper, or Zentile for show-all) and finishes from
// a repeating 0.1 s timer once it is in front, since activation takes effect later; about 2 s
// without it ends the run with no effect. The keeper is the file viewer on a desktop and the
// full-screen application on a full-screen space; where no file viewer runs (X11), the frontmost
// application keeps its windows and the others are hidden. Show All leaves the keyboard with the
// window that had it.
#include <algorithm>

#include "app/services/feature_callbacks.h"
#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/app_tools/app_identifiers.h"
#include "features/app_tools/app_tools_log.h"
#include "features/app_tools/application_controller.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace app_tools {

namespace {

constexpr double kHideShowTick = 0.1;
constexpr int kHideShowTickLimit = 19;
constexpr double kHideShowSettle = 0.2;

bool isAccessory(const std::optional<platform::RunningApplication>& a) {
  return a && a->activationPolicy != platform::ActivationPolicy::Regular;
}

}  // namespace

void ApplicationController::hideAllApp() { startHideRun(HideRun::CurrentSpace); }
void ApplicationController::hideAllAppAllSpaces() { startHideRun(HideRun::AllSpaces); }

void ApplicationController::startHideRun(HideRun run) {
  if (runningHideShowAllApp_) return;
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  if (!model_.isValidNowSpace(&spaces, -1)) return;
  const std::int32_t type = model_.nowSpaceType.load();
  if (type != 0 && type != 1 && type != 4) return;
  HideAllAppTimerInfo info;
  int keeperPID = 0;
  for (const auto& s : spaces) {
    if (static_cast<std::uint64_t>(s.id64) == model_.nowSpaceID.load()) {
      if (s.type == 1) keeperPID = static_cast<int>(s.pid);
      else if (s.type == 4 && !s.pidArray.empty()) keeperPID = static_cast<int>(s.pidArray.front());
    }
    if (s.fs_wid > 0) info.fsWidSet.insert(s.fs_wid);
    for (std::int64_t w : s.fs_widArray)
      if (w > 0) info.fsWidSet.insert(w);
  }
  auto& workspace = platform::workspace();
  std::optional<platform::RunningApplication> keeper;
  if (keeperPID > 0) keeper = workspace.runningApplication(keeperPID);
  if (!keeper) {
    const auto finders = workspace.runningApplications(kFinderIdentifier);
    if (!finders.empty()) {
      model_.finderPID = finders.front().pid;
      keeper = workspace.runningApplication(model_.finderPID.load());
      info.keeperIsFileViewer = keeper.has_value();
    }
  }
  // No file viewer runs on X11: the application in front stays.
  if (!keeper) {
    keeper = workspace.frontmostApplication();
    if (keeper && keeper->pid == model_.orvanPID.load()) keeper.reset();
  }
  if (!keeper) return;
  info.activateAppPID = keeper->pid;
  runningHideShowAllApp_ = true;
  workspace.activate(keeper->pid, false);
  std::weak_ptr<int> alive = alive_;
  auto shared = std::make_shared<HideAllAppTimerInfo>(std::move(info));
  if (hideShowTimer_) hideShowTimer_->invalidate();
  hideShowTimer_ = platform::runtime().scheduleTimer({kHideShowTick, true, 0, platform::RunLoopMode::Default},
                                                     [this, alive, shared, run](platform::Timer& timer) {
                                                       if (alive.expired()) return;
                                                       if (run == HideRun::CurrentSpace)
                                                         timerHideAllApp(timer, *shared);
                                                       else timerHideAllAppAllSpaces(timer, *shared);
                                                     });
}

bool ApplicationController::waitedForFront(platform::Timer& timer, int& count, int expected) {
  const auto front = platform::workspace().frontmostApplication();
  if (front && front->pid == expected) return true;
  if (count < kHideShowTickLimit) {
    ++count;
    return false;
  }
  timer.invalidate();
  runningHideShowAllApp_ = false;
  qCDebug(lcAppTools) << "the application to keep in front did not come forward; nothing was hidden or shown";
  return false;
}

void ApplicationController::timerHideAllApp(platform::Timer& timer, HideAllAppTimerInfo& info) {
  if (!waitedForFront(timer, info.count, info.activateAppPID)) return;
  timer.invalidate();
  auto& workspace = platform::workspace();
  auto& ax = platform::accessibility();
  auto windows = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  std::set<int> hidden;
  std::vector<std::pair<platform::AXElement, int>> candidates;
  // Back-most first.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const int pid = it->ownerPid;
    if (pid < 1 || hidden.count(pid)) continue;
    if (it->layer < 0 || it->layer > 9) continue;
    if (it->number < 1 || info.fsWidSet.count(static_cast<std::int64_t>(it->number))) continue;
    if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && it->ownerName == "WindowManager") continue;
    if (!(it->alpha > 0)) continue;
    const auto app = workspace.runningApplication(pid);
    if (!app) continue;
    if (pid != info.activateAppPID && app->activationPolicy == platform::ActivationPolicy::Regular) {
      workspace.hide(pid);
      hidden.insert(pid);
      continue;
    }
    // The keeper keeps its windows unless it is the file viewer, which stands for the desktop.
    if (pid == info.activateAppPID && !info.keeperIsFileViewer) continue;
    platform::AXElement element;
    const std::string key = std::to_string(it->number);
    {
      core::SemaphoreLock lock(model_.semaphore_windowElementDict());
      auto found = model_.windowElementDict().find(key);
      if (found != model_.windowElementDict().end()) element = found->second.element;
    }
    if (element) {
      ax.setMessagingTimeout(element, 0.01);
      std::string role;
      if (platform::axCopyString(ax, element, "AXRole", role) == platform::AXError::InvalidUIElement) {
        core::SemaphoreLock lock(model_.semaphore_windowElementDict());
        model_.windowElementDict().erase(key);
        element = {};
      } else {
        ax.setMessagingTimeout(element, 3.0);
      }
    }
    if (!element) element = model_.windowElementWithWindowID(static_cast<std::int32_t>(it->number), pid);
    if (!element) continue;
    candidates.emplace_back(element, pid == info.activateAppPID ? 1 : 0);
  }
  minimizeCandidates(std::move(candidates));
  endHideShowRunLater(0);
}

void ApplicationController::timerHideAllAppAllSpaces(platform::Timer& timer, HideAllAppTimerInfo& info) {
  if (!waitedForFront(timer, info.count, info.activateAppPID)) return;
  timer.invalidate();
  auto& workspace = platform::workspace();
  auto& ax = platform::accessibility();
  for (const auto& a : workspace.runningApplications())
    if (a.pid != info.activateAppPID && a.activationPolicy == platform::ActivationPolicy::Regular)
      workspace.hide(a.pid);
  std::vector<std::pair<platform::AXElement, int>> candidates;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (const auto& entry : model_.mutableWindowListArray()) {
      if (entry.pid < 1 || entry.number < 1 || !entry.element) continue;
      const auto app = workspace.runningApplication(entry.pid);
      if (!app) continue;
      const bool keeper = entry.pid == info.activateAppPID;
      if (!(keeper && info.keeperIsFileViewer) && !isAccessory(app)) continue;
      if (info.fsWidSet.count(static_cast<std::int64_t>(entry.number))) continue;
      bool minimized = true;
      if (platform::axCopyBool(ax, entry.element, "AXMinimized", minimized) == platform::AXError::Success && !minimized)
        candidates.emplace_back(entry.element, keeper ? 1 : 0);
    }
  }
  minimizeCandidates(std::move(candidates));
  for (core::OwnWindow* w : listedOwnWindows())
    if (w->isVisible() && !w->isMiniaturized()) w->miniaturize();
  endHideShowRunLater(0);
}

std::vector<core::OwnWindow*> ApplicationController::listedOwnWindows() const {
  // The list holds the windows by identity only; the shell's own windows (and these panels) are
  // the ones that may be acted on.
  std::vector<core::OwnWindow*> known = ownWindows();
  if (shell_)
    for (core::OwnWindow* w : shell_->ownWindows.ownWindows()) known.push_back(w);
  std::vector<core::OwnWindow*> out;
  for (const core::OwnWindowEntry& e : model_.orvanWindowListArray()) {
    const auto it = std::find(known.begin(), known.end(), e.orvanWindow);
    if (it != known.end() && std::find(out.begin(), out.end(), *it) == out.end()) out.push_back(*it);
  }
  return out;
}

void ApplicationController::minimizeCandidates(std::vector<std::pair<platform::AXElement, int>> candidates) {
  if (candidates.empty()) return;
  // The other applications' windows before the keeper's.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  auto& ax = platform::accessibility();
  for (const auto& c : candidates) {
    platform::AXElement button;
    if (platform::axCopyElement(ax, c.first, "AXMinimizeButton", button) != platform::AXError::Success || !button)
      continue;
    bool enabled = false;
    if (platform::axCopyBool(ax, button, "AXEnabled", enabled) == platform::AXError::Success && enabled)
      ax.performAction(button, "AXPress");
  }
}

void ApplicationController::showAllAppAllSpaces() {
  if (runningHideShowAllApp_) return;
  runningHideShowAllApp_ = true;
  auto count = std::make_shared<int>(0);
  showAllKeptWindow_.reset();
  auto& workspace = platform::workspace();
  if (const auto front = workspace.frontmostApplication(); front && front->pid != model_.orvanPID.load()) {
    auto& ax = platform::accessibility();
    platform::AXValue focused;
    if (ax.copyAttributeValue(ax.createApplication(front->pid), "AXFocusedWindow", focused) ==
            platform::AXError::Success &&
        focused.element())
      showAllKeptWindow_ = ShowAllKeptWindow{*focused.element(), *front};
  }
  // Where Zentile has no window to bring forward (X11), the wait is for nothing: show at once.
  const bool forward = workspace.activate(model_.orvanPID.load(), false);
  std::weak_ptr<int> alive = alive_;
  if (hideShowTimer_) hideShowTimer_->invalidate();
  hideShowTimer_ = platform::runtime().scheduleTimer({kHideShowTick, true, 0, platform::RunLoopMode::Default},
                                                     [this, alive, count, forward](platform::Timer& timer) {
                                                       if (alive.expired()) return;
                                                       if (!forward) *count = -1;
                                                       timerShowAllAppAllSpaces(timer, *count);
                                                     });
}

void ApplicationController::timerShowAllAppAllSpaces(platform::Timer& timer, int& count) {
  if (count >= 0 && !waitedForFront(timer, count, model_.orvanPID.load())) return;
  timer.invalidate();
  if (shell_) shell_->application.applicationControllerHideShowAll(1);
  platform::runtime().sleep(0.1);
  auto& workspace = platform::workspace();
  auto& ax = platform::accessibility();
  workspace.unhideAllApplications();
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (const auto& entry : model_.mutableWindowListArray()) {
      bool minimized = false;
      if (entry.element &&
          platform::axCopyBool(ax, entry.element, "AXMinimized", minimized) == platform::AXError::Success && minimized)
        ax.setAttributeValue(entry.element, "AXMinimized", platform::AXValue(false));
    }
  }
  for (core::OwnWindow* w : listedOwnWindows())
    if (w->isMiniaturized()) w->deminiaturize();
  // A window manager focuses a window it restores: asked after the restores, it gives the keyboard
  // back; asked once more as the run ends, for a manager that focused one late.
  giveShowAllKeptWindowBack();
  endHideShowRunLater(2);
}

void ApplicationController::giveShowAllKeptWindowBack() {
  if (!showAllKeptWindow_) return;
  if (core::bringPickedWindowForward(model_, showAllKeptWindow_->element, showAllKeptWindow_->app, 0, false) ==
      core::PickedWindow::Gone)
    showAllKeptWindow_.reset();
}

void ApplicationController::endHideShowRunLater(std::uint32_t code) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(kHideShowSettle, [this, alive, code] {
    if (alive.expired()) return;
    runningHideShowAllApp_ = false;
    if (code != 2) {
      // The tools' items are enabled again from here on.
      qCDebug(lcAppTools) << "hiding the other applications has ended";
      return;
    }
    giveShowAllKeptWindowBack();
    showAllKeptWindow_.reset();
    qCDebug(lcAppTools) << "show all has ended";
    if (shell_) shell_->application.applicationControllerHideShowAll(2);
  });
}

}  // namespace app_tools
