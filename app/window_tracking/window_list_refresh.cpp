// The write side of the shared window list: the refresh gate, the per-application refresh (focused
// window, the window it moves with, and on launch every window), the start-up build and the
// space-change sweep. Accessibility and window-server calls are made outside the list's semaphore;
// a new record is built first and the list is looked at again before appending, so concurrent
// refreshes never add a window twice.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/window_tracking/window_tracking.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/picked_window.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

constexpr int kPostponeLimit = 298;

bool containsPid(const std::vector<int>& set, int pid) { return std::find(set.begin(), set.end(), pid) != set.end(); }

// A full window record of an element, read outside every lock.
core::WindowEntry trackingBuildRecord(const platform::RunningApplication& application,
                                      const platform::AXElement& window, std::uint32_t number,
                                      tracking::ServerWindowFacts facts, double date) {
  if (number == 0 || facts.titleMissing) tracking::applyAXTitle(facts, window);
  core::WindowEntry e;
  e.owner = tracking::ownerName(application);
  e.pid = application.pid;
  e.number = number;
  e.date = tracking::firstUseDate(window, date);
  e.layer = number == 0 ? -2 : facts.layer;
  e.minimized = tracking::axBool(window, "AXMinimized").value_or(false);
  e.utility = tracking::isUtilityWindow(window);
  e.title = facts.title;
  e.element = window;
  return e;
}

bool trackingOnScreenPasses(const platform::WindowInfo& w, int ownPid) {
  if (w.ownerPid < 1 || w.ownerPid == ownPid) return false;
  if (w.layer < 0 || w.layer > 9 || w.number < 1 || w.alpha <= 0) return false;
  return !(MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && w.ownerName == "WindowManager");
}

}  // namespace

std::uint64_t OrvanAppDelegate::nextWindowListAppCount(int pid) {
  auto& count = addRemoveMutableWindowListAppCountDict_[std::to_string(pid)];
  ++count;
  return count;
}

void OrvanAppDelegate::sendWindowListRefresh(WindowListRefreshRequest request, double delay) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive, request] {
    if (!alive.expired()) preAddRemoveMutableWindowList(request);
  });
}

void OrvanAppDelegate::preAddRemoveMutableWindowList(WindowListRefreshRequest request) {
  const int code = request.sender;
  const int pid = request.pid.value_or(0);
  const bool blocked = model_.runningOpenWindowList.load() || model_.changingWindow.load();
  if (code == 4) {
    if (pid <= 0) return;
  } else if (code == 3) {
    if (blocked || request.spaceChangeCount.value_or(0) != model_.spaceChangeCount.load()) return;
  } else if (code != 1 && code != 2) {
    if (pid <= 0 || blocked) return;
    const auto it = addRemoveMutableWindowListAppCountDict_.find(std::to_string(pid));
    const std::uint64_t stored = it == addRemoveMutableWindowListAppCountDict_.end() ? 0 : it->second;
    if (request.appCount.value_or(0) != stored) return;
    if (containsPid(runningAddRemoveMutableWindowListAppPIDSet_, pid)) {
      if (request.retryCount > kPostponeLimit) return;
      ++request.retryCount;
      sendWindowListRefresh(request, 0.1);
      return;
    }
  }
  if (pid > 0 && !containsPid(runningAddRemoveMutableWindowListAppPIDSet_, pid))
    runningAddRemoveMutableWindowListAppPIDSet_.push_back(pid);

  std::weak_ptr<int> alive = alive_;
  auto finish = [this, alive, pid, code] {
    platform::runtime().after(0.02, [this, alive, pid, code] {
      if (alive.expired()) return;
      auto& set = runningAddRemoveMutableWindowListAppPIDSet_;
      if (pid > 0) set.erase(std::remove(set.begin(), set.end(), pid), set.end());
      if (code < 4 || code > 7) return;
      // A corner's previous-window panel shows the list's newest windows: it follows the refresh.
      auto* corners = controllers_.hotCornerController;
      const core::OwnWindow* background = corners ? corners->hotCornerBackgroundPanel() : nullptr;
      if (!corners || corners->hotCornerType() != 2 || corners->hotCornerSubType() == 1 || !background ||
          !background->isVisible())
        return;
      const core::OwnWindow* previous = corners->hotCornerPreviousWindowPanel();
      if (previous && previous->isVisible()) corners->showPreviousWindow();
      else if (controllers_.windowListController)
        controllers_.windowListController->setHotCornerPreviousWindowFlag(false);
    });
  };
  if (request.background) {
    runTrackedJob(platform::QoS::Background, [this, alive, request, finish] {
      if (alive.expired()) return;
      addRemoveMutableWindowList(request);
      finish();
    });
  } else {
    addRemoveMutableWindowList(request);
    finish();
  }
}

void OrvanAppDelegate::addRemoveMutableWindowList(const WindowListRefreshRequest& request) {
  switch (request.sender) {
    case 1: buildWindowListAtStartUp(); return;
    case 3: sweepWindowListAfterSpaceChange(request.spaceChangeCount.value_or(0)); return;
    case 0:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7: refreshApplicationWindows(request.sender, request.pid.value_or(0)); return;
    default: return;
  }
}

// Records (or brings up to date) one window the per-application refresh found: the focused window
// or the window it moves with. True when the window is in the list afterwards.
bool OrvanAppDelegate::recordRefreshedWindow(const platform::RunningApplication& application,
                                             const platform::AXElement& window, std::uint32_t number,
                                             std::optional<double> now, double offset,
                                             std::optional<bool> canBecomeMain) {
  const int pid = application.pid;
  const auto facts = tracking::serverWindowFacts(number);
  if (!facts.listed || facts.ownerPid != pid || facts.number != number || number < 1) return false;
  std::optional<core::WindowEntry> retitled;
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    auto& list = model_.mutableWindowListArray();
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < list.size() && !found; ++i) {
      auto& r = list[i];
      if (r.pid != pid) continue;
      if (r.number == number) {
        r.element = window;
        found = i;
      } else if (r.number == 0 && r.element && r.element == window) {
        r.number = number;
        found = i;
      }
    }
    if (found) {
      auto& r = list[*found];
      if (now) {
        r.date = *now + offset;
      } else {
        core::SemaphoreLock dates(model_.semaphore_appActivateDateDict());
        auto it = model_.appActivateDateDict().find(std::to_string(pid));
        if (it != model_.appActivateDateDict().end()) {
          const double candidate = it->second - tracking::uptimeOffset(model_);
          if (!r.date || candidate > *r.date) r.date = candidate;
        }
      }
      r.layer = facts.layer;
      r.minimized = false;
      if (canBecomeMain) r.canBecomeMain = canBecomeMain;
      if (!facts.titleMissing && r.title != facts.title) {
        r.title = facts.title;
        retitled = r;
      }
    }
  }
  if (retitled) {
    tellFavoriteWindow(*retitled, application.bundlePath);
    return true;
  }
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    if (tracking::findRecord(model_.mutableWindowListArray(), pid, number, window)) return true;
  }
  const double date = now ? *now + offset : tracking::recordDate(model_, pid, application.launchDate);
  core::WindowEntry entry = trackingBuildRecord(application, window, number, facts, date);
  entry.minimized = false;
  entry.canBecomeMain = canBecomeMain;
  const core::WindowEntry made = entry;
  if (tracking::addRecordOnce(model_, std::move(entry))) tellFavoriteWindow(made, application.bundlePath);
  return true;
}

void OrvanAppDelegate::refreshApplicationWindows(int code, int pid) {
  auto& workspace = platform::workspace();
  auto& ax = platform::accessibility();
  const auto application = workspace.runningApplication(pid);
  if (!application || application->terminated) return;
  if (application->bundleIdentifier == model_.orvanIdentifier.get()) return;
  const auto frontmost = workspace.frontmostApplication();
  const bool isFrontmost = frontmost && frontmost->pid == pid;
  const platform::AXElement appElement = ax.createApplication(pid);

  platform::AXElement focused;
  std::uint32_t focusedNumber = 0, parentNumber = 0;
  std::optional<bool> mainState;
  platform::AXValue value;
  const platform::AXError error = ax.copyAttributeValue(appElement, "AXFocusedWindow", value);
  // A window that takes no focus (a clock), made active by a manager as it maps (IceWM), is not in
  // use: the window used before stays the focused and most recent one.
  const bool noFocus =
      error == platform::AXError::Success && value.element() && !core::windowTakesFocus(*value.element());
  if (error == platform::AXError::NoValue) {
    if (isFrontmost) model_.updateFrontmostFocusedWindowDict(pid, 0, false);
  } else if (error == platform::AXError::Success && value.element() && !noFocus) {
    const platform::AXElement element = *value.element();
    const auto role = tracking::axString(element, "AXRole");
    const bool window = role && (*role == "AXWindow" || *role == "AXSheet");
    const bool desktop = role && *role == "AXScrollArea" && pid == model_.finderPID.load();
    if (window) {
      const auto isMain = tracking::axBool(element, "AXMain");
      if (isMain && *isMain) {
        mainState = true;
      } else if (isMain && tracking::axBool(element, "AXFocused").value_or(false)) {
        mainState = false;
      }
    }
    const std::uint32_t number = desktop ? 0 : tracking::windowNumberOf(element);
    if (isFrontmost) model_.updateFrontmostFocusedWindowDict(pid, number, desktop);
    if (window && number != 0) {
      focused = element;
      focusedNumber = number;
      platform::PlistValue parent;
      if (platform::windowServer().copyWindowProperty(number, "kCGSMovementParent", parent) ==
              platform::CGError::Success &&
          parent.isNumber())
        parentNumber = static_cast<std::uint32_t>(parent.toInt());
      std::weak_ptr<int> alive = alive_;
      platform::runtime().async([this, alive, pid] {
        if (!alive.expired() && pid == appUIElementDestroyedActiveAppPID_)
          appUIElementDestroyedActiveAppWindowFlag_ = true;
      });
    }
  }
  if (focusedNumber == 0 && code != 4) return;

  platform::AXElement parent;
  if (parentNumber != 0) {
    for (const auto& w : tracking::axWindows(appElement))
      if (tracking::windowNumberOf(w) == parentNumber) {
        parent = w;
        break;
      }
    if (!parent) parentNumber = 0;
  }
  tracking::writeElementIndex(model_, focusedNumber, focused, pid);
  tracking::writeElementIndex(model_, parentNumber, parent, pid);
  std::optional<double> now;
  if (isFrontmost) now = platform::runtime().wallClock();
  int accounted = 0;
  if (parentNumber != 0 && recordRefreshedWindow(*application, parent, parentNumber, now, -0.001, std::nullopt))
    ++accounted;
  if (focusedNumber != 0 && recordRefreshedWindow(*application, focused, focusedNumber, now, 0, mainState)) {
    ++accounted;
    // Two activations read in one refresh are one change: the first window keeps its older place in
    // the order of use. Said, so that whoever follows that order can tell which one was recorded.
    if (now) qCDebug(lcApp) << "window" << focusedNumber << "recorded as in use";
  }
  if (code == 4) enumerateLaunchedApplicationWindows(*application, accounted);
}

void OrvanAppDelegate::enumerateLaunchedApplicationWindows(const platform::RunningApplication& application,
                                                           int accounted) {
  auto& ax = platform::accessibility();
  const platform::AXElement appElement = ax.createApplication(application.pid);
  long count = 0;
  if (ax.getAttributeValueCount(appElement, "AXWindows", count) != platform::AXError::Success) count = 0;
  if (application.bundleIdentifier == "com.apple.finder") ++accounted;
  if (count <= accounted) return;
  for (const auto& window : tracking::axWindows(appElement)) {
    const std::string role = tracking::axString(window, "AXRole").value_or("");
    const std::uint32_t number = tracking::windowNumberOf(window);
    {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      if (tracking::findRecord(model_.mutableWindowListArray(), application.pid, number, window)) continue;
    }
    if (role != "AXWindow") continue;
    const double date = (application.launchDate > 0 ? application.launchDate : model_.orvanLaunchedDate()) -
                        tracking::uptimeOffset(model_);
    auto entry = trackingBuildRecord(application, window, number, tracking::serverWindowFacts(number), date);
    const core::WindowEntry made = entry;
    if (tracking::addRecordOnce(model_, std::move(entry))) tellFavoriteWindow(made, application.bundlePath);
  }
}

// ---- the start-up build

void OrvanAppDelegate::buildWindowListAtStartUp() {
  platform::Runtime& rt = platform::runtime();
  auto& workspace = platform::workspace();
  const auto frontmost = workspace.frontmostApplication();
  const int frontmostPid = frontmost ? frontmost->pid : 0;
  auto group = rt.makeGroup();
  for (const auto& application : workspace.runningApplications()) {
    if (application.pid <= 0 || application.activationPolicy != platform::ActivationPolicy::Regular) continue;
    group->async(platform::QoS::Utility,
                 [this, application, frontmostPid] { buildApplicationRecords(application, frontmostPid); });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive] {
    if (!alive.expired()) recordOnScreenWindowsAtStartUp();
  });
}

void OrvanAppDelegate::buildApplicationRecords(const platform::RunningApplication& application, int frontmostPid) {
  auto& ax = platform::accessibility();
  const int pid = application.pid;
  const platform::AXElement appElement = ax.createApplication(pid);
  platform::AXValue value;
  platform::AXElement focused;
  if (ax.copyAttributeValue(appElement, "AXFocusedWindow", value) == platform::AXError::Success && value.element())
    focused = *value.element();
  const double launch = application.launchDate > 0 ? application.launchDate : model_.orvanLaunchedDate();
  auto keep = [](const tracking::ServerWindowFacts& f) {
    return (f.layer == -2 || (f.layer >= 0 && f.layer <= 9)) && f.alpha > 0;
  };
  // Every desktop's windows, not only the current one's: a window left on another desktop is in
  // the list (its all-desktops rows) from the start, not once that desktop is visited.
  for (const auto& window : ax.windowsOfEverySpace(appElement)) {
    if (focused && window == focused) continue;
    if (tracking::axString(window, "AXRole").value_or("") != "AXWindow") continue;
    const std::uint32_t number = tracking::windowNumberOf(window);
    const auto facts = tracking::serverWindowFacts(number);
    if (!keep(facts)) continue;
    auto entry = trackingBuildRecord(application, window, number, facts, launch - tracking::uptimeOffset(model_));
    tracking::writeElementIndex(model_, number, window, pid);
    const core::WindowEntry made = entry;
    if (tracking::addRecordOnce(model_, std::move(entry))) tellFavoriteWindow(made, application.bundlePath);
  }
  if (!focused) return;
  const std::string role = tracking::axString(focused, "AXRole").value_or("");
  if (role != "AXWindow" && role != "AXSheet") return;
  const std::uint32_t number = tracking::windowNumberOf(focused);
  if (number != 0 && pid == frontmostPid) model_.updateFrontmostFocusedWindowDict(pid, number, false);
  const auto facts = tracking::serverWindowFacts(number);
  if (!keep(facts)) return;
  const double date = pid == frontmostPid ? platform::runtime().wallClock() : launch;
  auto entry = trackingBuildRecord(application, focused, number, facts, date);
  tracking::writeElementIndex(model_, number, focused, pid);
  const core::WindowEntry made = entry;
  if (tracking::addRecordOnce(model_, std::move(entry))) tellFavoriteWindow(made, application.bundlePath);
}

void OrvanAppDelegate::recordOnScreenWindowsAtStartUp() {
  platform::Runtime& rt = platform::runtime();
  auto& workspace = platform::workspace();
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  auto group = rt.makeGroup();
  const int ownPid = model_.orvanPID.load();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto& w = *it;
    if (!trackingOnScreenPasses(w, ownPid)) continue;
    {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      if (tracking::findRecord(model_.mutableWindowListArray(), w.ownerPid, w.number, {})) continue;
    }
    const auto application = workspace.runningApplication(w.ownerPid);
    if (!application) continue;
    tracking::ServerWindowFacts facts;
    facts.layer = w.layer;
    tracking::applyServerTitle(facts, w.name);
    group->async(platform::QoS::Utility, [this, application = *application, number = w.number, facts] {
      recordWindowByNumber(application, number, facts, std::nullopt);
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive] {
    if (!alive.expired()) seedMinimizedWindowsAtStartUp();
  });
}

// Finds the element of an on-screen window by its number and records it (start-up and sweep).
void OrvanAppDelegate::recordWindowByNumber(const platform::RunningApplication& application, std::uint32_t number,
                                            tracking::ServerWindowFacts facts, std::optional<double> baseDate) {
  const int pid = application.pid;
  platform::AXElement window;
  for (const auto& w : tracking::axWindows(platform::accessibility().createApplication(pid)))
    if (tracking::windowNumberOf(w) == number) {
      window = w;
      break;
    }
  if (!window) return;
  if (facts.titleMissing) tracking::applyAXTitle(facts, window);
  const bool utility = tracking::isUtilityWindow(window);
  tracking::writeElementIndex(model_, number, window, pid);
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    auto& list = model_.mutableWindowListArray();
    if (auto i = tracking::findRecord(list, pid, 0, window)) {
      list[*i].number = number;
      return;
    }
  }
  const double launch = application.launchDate > 0 ? application.launchDate : model_.orvanLaunchedDate();
  core::WindowEntry e;
  e.owner = tracking::ownerName(application);
  e.pid = pid;
  e.number = number;
  e.date = tracking::firstUseDate(window, (baseDate ? *baseDate : launch) - tracking::uptimeOffset(model_));
  e.layer = facts.layer;
  e.minimized = false;
  e.utility = utility;
  e.title = facts.title;
  e.element = window;
  const core::WindowEntry made = e;
  if (tracking::addRecordOnce(model_, std::move(e))) tellFavoriteWindow(made, application.bundlePath);
}

void OrvanAppDelegate::seedMinimizedWindowsAtStartUp() {
  core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
  for (const auto& r : model_.mutableWindowListArray()) {
    if (!r.minimized || !r.element || r.pid <= 0 || r.number == 0 || !r.date) continue;
    // A window minimised while the build ran already has its record from the event.
    const bool known = std::any_of(minimizedWindowListArray_.begin(), minimizedWindowListArray_.end(),
                                   [&](const core::MinimizedWindowRecord& m) { return m.element == r.element; });
    if (known) continue;
    core::MinimizedWindowRecord m;
    m.element = r.element;
    m.pid = r.pid;
    m.number = r.number;
    m.date = *r.date;
    if (!r.title.empty()) m.title = r.title;
    minimizedWindowListArray_.push_back(std::move(m));
  }
  // The last step of the start-up build: from here on the lists and the overlays know every window
  // that was there when Zentile started.
  qCInfo(lcApp) << "window tracking took in" << model_.mutableWindowListArray().size() << "windows at start-up";
}

// ---- the space-change sweep

void OrvanAppDelegate::sweepWindowListAfterSpaceChange(std::uint64_t count) {
  auto& workspace = platform::workspace();
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  const int ownPid = model_.orvanPID.load();
  for (const auto& w : list) {
    if (trackingOnScreenPasses(w, ownPid)) {
      const auto application = workspace.runningApplication(w.ownerPid);
      if (application) {
        tracking::ServerWindowFacts facts;
        facts.layer = w.layer;
        tracking::applyServerTitle(facts, w.name);
        bool found = false, lacksElement = false;
        std::optional<core::WindowEntry> retitled;
        {
          core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
          auto& records = model_.mutableWindowListArray();
          if (auto i = tracking::findRecord(records, w.ownerPid, w.number, {})) {
            found = true;
            auto& r = records[*i];
            r.minimized = false;
            if (!facts.titleMissing && r.title != facts.title) {
              r.title = facts.title;
              retitled = r;
            }
            lacksElement = !r.element;
          }
        }
        if (retitled) tellFavoriteWindow(*retitled, application->bundlePath);
        if (found && lacksElement) {
          platform::AXElement window;
          for (const auto& e : tracking::axWindows(platform::accessibility().createApplication(w.ownerPid)))
            if (tracking::windowNumberOf(e) == w.number) {
              window = e;
              break;
            }
          if (window) {
            {
              core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
              auto& records = model_.mutableWindowListArray();
              if (auto i = tracking::findRecord(records, w.ownerPid, w.number, {}); i && !records[*i].element)
                records[*i].element = window;
            }
            tracking::writeElementIndex(model_, w.number, window, w.ownerPid);
          }
        } else if (!found) {
          recordWindowByNumber(*application, w.number, facts, activationDate(w.ownerPid));
        }
      }
    }
    if (model_.spaceChangeCount.load() != count) return;
  }
}

// ---- windows an opening finds before their notices

void OrvanAppDelegate::desktopWindowsControllerTakeInNewWindows(const std::vector<platform::WindowInfo>& onScreen) {
  auto& workspace = platform::workspace();
  const int ownPid = model_.orvanPID.load();
  int asked = 0, taken = 0;
  for (const platform::WindowInfo& w : onScreen) {
    if (!trackingOnScreenPasses(w, ownPid)) continue;
    {
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      if (tracking::findRecord(model_.mutableWindowListArray(), w.ownerPid, w.number, {})) continue;
    }
    const auto application = workspace.runningApplication(w.ownerPid);
    if (!application || application->activationPolicy != platform::ActivationPolicy::Regular) continue;
    tracking::ServerWindowFacts facts;
    facts.layer = w.layer;
    tracking::applyServerTitle(facts, w.name);
    // Recorded as its creation's notice would record it, the favourite-window check told; that
    // notice, 500 ms on, finds the record and adds none.
    recordWindowByNumber(*application, w.number, facts, activationDate(w.ownerPid));
    ++asked;
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    if (tracking::findRecord(model_.mutableWindowListArray(), w.ownerPid, w.number, {})) ++taken;
  }
  if (asked > 0) qCDebug(lcApp) << "took in" << taken << "of" << asked << "windows mapped before their notices";
}

std::optional<double> OrvanAppDelegate::activationDate(int pid) {
  core::SemaphoreLock lock(model_.semaphore_appActivateDateDict());
  const auto it = model_.appActivateDateDict().find(std::to_string(pid));
  if (it == model_.appActivateDateDict().end()) return std::nullopt;
  return it->second;
}

}  // namespace app
