// Activating the next window's application: when the frontmost application is left without a
// visible window, the application owning the next window of the window server's front-to-back
// order comes to the front (Stage Manager, separate spaces per display and the Finder as last
// resort have rules of their own). After a destroyed window a 5 s watch gives the front back to the
// old application when it shows a new window. Choices run one at a time, off the main thread.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/window_tracking/window_tracking.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

using platform::Rect;
using platform::WindowInfo;

constexpr int kNextWindowRetryLimit = 9;
constexpr int kParentWalkLimit = 8;

bool nextWindowUsable(const WindowInfo& w) {
  if (w.ownerPid <= 0 || w.layer < 0 || w.layer > 9 || w.number <= 0 || w.alpha <= 0) return false;
  if (w.bounds.size.width < 20 || w.bounds.size.height < 10) return false;
  return !(MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && w.ownerName == "WindowManager");
}

// A layer-0 window shown at its own size: the listed bounds and the server's own agree.
bool nextWindowOnCentreStage(const WindowInfo& w) {
  Rect server;
  if (platform::windowServer().getWindowBounds(w.number, server) != platform::CGError::Success) return false;
  return std::fabs(server.origin.x - w.bounds.origin.x) < 1 && std::fabs(server.origin.y - w.bounds.origin.y) < 1 &&
         std::fabs(server.size.width - w.bounds.size.width) < 1 &&
         std::fabs(server.size.height - w.bounds.size.height) < 1;
}

// The strip holds the window or a window it moves with. The parent relation is a property any
// client can set, so the walk stops at a repeated window or after a few steps.
bool nextWindowInStrip(std::uint32_t number, const std::set<std::int32_t>& strip) {
  std::set<std::uint32_t> seen;
  for (int depth = 0; number > 0 && depth <= kParentWalkLimit; ++depth) {
    if (!seen.insert(number).second) return false;
    if (strip.count(static_cast<std::int32_t>(number))) return true;
    platform::PlistValue parent;
    if (platform::windowServer().copyWindowProperty(number, "kCGSMovementParent", parent) !=
            platform::CGError::Success ||
        !parent.isNumber() || parent.toInt() <= 0)
      return false;
    number = static_cast<std::uint32_t>(parent.toInt());
  }
  return false;
}

std::int32_t nextWindowDisplayOf(std::uint32_t number, const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  const auto ids = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent, {number});
  if (ids.empty()) return -1;
  for (const auto& s : spaces)
    if (s.id64 == static_cast<std::int64_t>(ids.front())) return s.displayID;
  return -1;
}

struct NextWindowCandidate {
  int pid = 0;
  std::uint32_t number = 0;
  bool onCenterStage = true;
  long index = 0;
  double date = 0;
};

}  // namespace

void OrvanAppDelegate::enableDeactivateApp() { deactivateAppEnabled_ = flagDeactivateApp_; }

void OrvanAppDelegate::preActivateNextWindowApp(int pid, bool destroyed, int retryCount) {
  if (controllers_.applicationController && (controllers_.applicationController->runningHideShowAllApp() ||
                                             controllers_.applicationController->runningRebootApp()))
    return;
  if (model_.changingWindow.load() || model_.cycleWindowsChangingWindow.load() || model_.runningOpenWindowList.load() ||
      model_.runningHotKeyCycleWindows.load())
    return;
  if (pid > 0 && isLaunchingApp(pid)) return;
  std::weak_ptr<int> alive = alive_;
  if (runningActivateNextWindowApp_) {
    if (retryCount > kNextWindowRetryLimit || runningActivateNextWindowAppPID_ == pid) return;
    platform::runtime().after(0.1, [this, alive, pid, destroyed, retryCount] {
      if (!alive.expired()) preActivateNextWindowApp(pid, destroyed, retryCount + 1);
    });
    return;
  }
  const bool orvan = pid == model_.orvanPID.load();
  const bool stage = model_.WindowManagerGloballyEnabled();
  runningActivateNextWindowApp_ = true;
  runningActivateNextWindowAppPID_ = pid;
  runTrackedJob(platform::QoS::UserInteractive, [this, alive, pid, destroyed, orvan, stage] {
    if (alive.expired()) return;
    activateNextWindowApp(pid, destroyed, orvan, stage);
    // Queued behind the watch's start when the choice began one.
    platform::runtime().async([this, alive] {
      if (!alive.expired()) runningActivateNextWindowApp_ = false;
    });
  });
}

void OrvanAppDelegate::activateNextWindowApp(int pid, bool destroyed, bool orvan, bool stageManagerEnabled) {
  auto& workspace = platform::workspace();
  auto& ws = platform::windowServer();
  auto& ax = platform::accessibility();
  if (pid != 0) {
    const auto frontmost = workspace.frontmostApplication();
    if (!frontmost || frontmost->pid != pid) return;
  }
  const auto screens = platform::screens().screens();
  const bool separate = screens.size() >= 2 && MyMethod::isSeparateSpaces();
  if (!spacesSettled(screens.size(), separate)) return;
  std::optional<std::set<std::uint32_t>> recorded;
  if (destroyed && stageManagerEnabled) recorded.emplace();
  std::int32_t mainDisplay = -1;
  if (separate)
    if (const auto main = platform::screens().mainScreen()) mainDisplay = static_cast<std::int32_t>(main->displayId);

  std::optional<std::set<std::int32_t>> strip;
  auto stripSet = [&]() -> const std::set<std::int32_t>& {
    if (!strip) strip = MyMethod::windowManagerSideStageWindowIDSet();
    return *strip;
  };
  std::optional<std::vector<MyMethod::ManagedSpaceRecord>> spaces;
  auto displayOf = [&](std::uint32_t number) {
    if (!spaces) spaces = MyMethod::managedDisplaySpacesArray();
    return nextWindowDisplayOf(number, *spaces);
  };

  bool stripMark = false, centreMark = false;
  std::vector<NextWindowCandidate> candidates;
  const auto list = ws.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const WindowInfo& w = list[i];
    if (!nextWindowUsable(w)) {
      if (pid > 0 && w.ownerPid == pid && w.layer == 101 && w.alpha > 0 && w.bounds.size.width >= 20 &&
          w.bounds.size.height >= 10)
        return;                                                               // the application shows a pop-up menu
      if (w.ownerName == "Dock" && (w.layer == 18 || w.layer == 27)) return;  // Mission Control
      continue;
    }
    if (w.ownerPid == pid) {
      if (orvan) {
        if (w.alpha >= 1.0) return;
        continue;  // a panel fading out
      }
      if (!stageManagerEnabled || w.layer != 0 || nextWindowOnCentreStage(w)) return;
      if (!nextWindowInStrip(w.number, stripSet())) return;
      if (!separate || displayOf(w.number) == mainDisplay) stripMark = true;
      if (recorded) recorded->insert(w.number);
      continue;
    }
    if (w.ownerName == "Dock" || w.ownerName == "Keyboard Viewer") continue;
    const auto owner = workspace.runningApplication(w.ownerPid);
    if (!owner || owner->activationPolicy == platform::ActivationPolicy::Prohibited) continue;
    NextWindowCandidate c;
    c.pid = w.ownerPid;
    c.number = w.number;
    if (stageManagerEnabled) {
      c.index = static_cast<long>(i);
      c.onCenterStage = !(w.layer == 0 && nextWindowInStrip(w.number, stripSet()));
      if (c.onCenterStage) centreMark = true;
    }
    candidates.push_back(c);
  }

  if (pid > 0 && !orvan) {
    auto stillFront = [&] {
      const auto a = workspace.runningApplication(pid);
      return a && a->active && !a->hidden;
    };
    if (!stillFront()) return;
    const platform::AXElement appElement = ax.createApplication(pid);
    platform::AXValue focused;
    if (ax.copyAttributeValue(appElement, "AXFocusedWindow", focused) == platform::AXError::Success &&
        focused.element()) {
      const auto role = tracking::axString(*focused.element(), "AXRole").value_or("");
      const std::uint32_t number = tracking::windowNumberOf(*focused.element());
      if ((role == "AXWindow" || role == "AXSheet") && number != 0) {
        const auto info = ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number);
        if (!info.empty() && info.front().isOnscreen && info.front().alpha > 0 && info.front().bounds.size.width > 0 &&
            info.front().bounds.size.height > 0)
          return;  // it still shows a window
      }
    }
    if (!stillFront()) return;
  }

  if (stageManagerEnabled && stripMark)
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const NextWindowCandidate& c) { return !c.onCenterStage; }),
                     candidates.end());
  std::optional<platform::RunningApplication> target;
  std::uint32_t raise = 0;
  const int finder = model_.finderPID.load();
  if (candidates.empty()) {
    if (stripMark) return;
    target = workspace.runningApplication(finder);
  } else {
    if (stageManagerEnabled) {
      if (!separate && centreMark) {
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
          if (a.onCenterStage != b.onCenterStage) return a.onCenterStage;
          return a.index < b.index;
        });
      } else {
        {
          core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
          for (auto& c : candidates) {
            c.date = 1000000000.0 - static_cast<double>(c.index);
            for (const auto& r : model_.mutableWindowListArray())
              if (r.pid == c.pid && r.number == c.number && r.date) {
                c.date = *r.date;
                break;
              }
          }
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
          if (a.onCenterStage != b.onCenterStage) return a.onCenterStage;
          if (a.date != b.date) return a.date > b.date;
          return a.index < b.index;
        });
      }
    }
    if (!separate) {
      for (const auto& c : candidates) {
        const auto a = workspace.runningApplication(c.pid);
        if (!a || a->hidden) continue;
        target = a;
        if (c.pid == finder) raise = c.number;
        break;
      }
    } else {
      std::set<int> seen;
      std::optional<platform::RunningApplication> fallback;
      std::uint32_t fallbackRaise = 0;
      for (const auto& c : candidates) {
        const auto a = workspace.runningApplication(c.pid);
        if (!a || a->hidden) continue;
        if (displayOf(c.number) == mainDisplay) {
          target = a;
          if (seen.count(c.pid) || c.pid == finder) raise = c.number;
          break;
        }
        if (!fallback && !stripMark) {
          fallback = a;
          if (c.pid == finder) fallbackRaise = c.number;
        }
        seen.insert(c.pid);
      }
      if (!target && fallback) {
        target = fallback;
        raise = fallbackRaise;
      }
    }
  }
  if (!target || target->hidden) return;

  platform::AXElement element;
  if (raise != 0) element = model_.cachedWindowElement(static_cast<std::int32_t>(raise), target->pid);
  if (element) {
    ax.setMessagingTimeout(element, 0.1);
    if (ax.performAction(element, "AXRaise") != platform::AXError::InvalidUIElement)
      ax.setMessagingTimeout(element, 3.0);
  }
  MyMethod::activateApplication(*target);

  if (destroyed && pid > 0 && target->pid != pid) {
    const int nextPid = target->pid;
    const std::uint64_t spaceCount = model_.spaceChangeCount.load();
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async(
        [this, alive, pid, nextPid, spaceCount, screens, separate, stageManagerEnabled, recorded] {
          if (alive.expired()) return;
          startNextWindowWatch(pid, nextPid, spaceCount, screens.size(), separate, stageManagerEnabled, recorded);
        });
  }
}

void OrvanAppDelegate::startNextWindowWatch(int pid, int nextPid, std::uint64_t spaceCount, std::size_t screenCount,
                                            bool separate, bool stageManagerEnabled,
                                            std::optional<std::set<std::uint32_t>> windowIDSet) {
  if (activateNextWindowAppTimer_) activateNextWindowAppTimer_->invalidate();
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  activateNextWindowAppTimer_ = platform::runtime().scheduleTimer(
      {0.5, true, 0, platform::RunLoopMode::Default},
      [this, alive, count, pid, nextPid, spaceCount, screenCount, separate, stageManagerEnabled,
       windowIDSet](platform::Timer& timer) {
        if (alive.expired()) return timer.invalidate();
        auto end = [&] {
          timer.invalidate();
          activateNextWindowAppTimer_.reset();
        };
        auto& workspace = platform::workspace();
        const auto old = workspace.runningApplication(pid);
        const auto frontmost = workspace.frontmostApplication();
        if (runningActivateNextWindowApp_ || !old || !frontmost || frontmost->pid != nextPid ||
            model_.spaceChangeCount.load() != spaceCount || !spacesSettled(screenCount, separate))
          return end();
        bool useSet = windowIDSet.has_value();
        for (const auto& w : platform::windowServer().windowListCopyWindowInfo(
                 platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
          if (w.ownerPid == pid && pid > 0 && w.layer >= 0 && w.layer <= 9 && w.number > 0 && w.alpha > 0) {
            if (w.bounds.size.width < 20 || w.bounds.size.height < 10) continue;
            if (w.layer != 0 || !stageManagerEnabled || nextWindowOnCentreStage(w)) {
              MyMethod::activateApplication(*old);
              return end();
            }
            if (useSet) {
              if (!windowIDSet->count(w.number)) {
                MyMethod::activateApplication(*old);
                return end();
              }
              useSet = false;
            }
            continue;
          }
          if (w.ownerName == "Dock" && w.ownerPid > 0 && (w.layer == 18 || w.layer == 27)) return end();
        }
        if (*count >= 9) return end();
        ++*count;
      });
}

void OrvanAppDelegate::startActivateNextWindowAppClosePanelWait(int pid) {
  if (activateNextWindowAppClosePanelTimer_) activateNextWindowAppClosePanelTimer_->invalidate();
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  activateNextWindowAppClosePanelTimer_ = platform::runtime().scheduleTimer(
      {0.05, true, 0, platform::RunLoopMode::Default}, [this, alive, count, pid](platform::Timer& timer) {
        if (alive.expired()) return timer.invalidate();
        auto end = [&] {
          timer.invalidate();
          activateNextWindowAppClosePanelTimer_.reset();
        };
        const auto* tools = controllers_.applicationController;
        if (runningActivateNextWindowApp_ || (tools && (tools->runningHideShowAllApp() || tools->runningRebootApp())) ||
            model_.changingWindow.load() || model_.cycleWindowsChangingWindow.load() ||
            model_.runningOpenWindowList.load() || model_.runningHotKeyCycleWindows.load() || *count > 99)
          return end();
        const auto frontmost = platform::workspace().frontmostApplication();
        if (frontmost && frontmost->pid == pid) {
          end();
          std::weak_ptr<int> alive2 = alive_;
          platform::runtime().async([this, alive2, pid] {
            if (!alive2.expired() && activateNextWindowAppHandler) activateNextWindowAppHandler(pid, false, 0);
          });
          return;
        }
        ++*count;
      });
}

}  // namespace app
