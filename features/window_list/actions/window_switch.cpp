// window_switch.cpp: switching to the chosen window: the raise, the activation or space switch, the
// retry timers that repeat the raise until the window shows, and how the list's panels go.
#include <algorithm>
#include <cmath>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "app/window_tracking/window_tracking.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

constexpr double kRaiseTimeout = 0.1;
constexpr double kDefaultTimeout = 3.0;
constexpr double kWindowChangeInterval = 0.02;
constexpr double kPreWindowChangeInterval = 0.025;
constexpr double kPreWindowChangeAfterKeystroke = 0.15;
constexpr double kRetryTolerance = 0.005;
constexpr int kWindowChangeTicks = 249;
constexpr int kPreWindowChangeTicks = 199;
constexpr int kSettledTicks = 50;

// The main screen's display number; -1 without screens.
std::int64_t mainScreenNumber() {
  const auto main = platform::screens().mainScreen();
  return main ? static_cast<std::int64_t>(main->displayId) : -1;
}

bool rectsNearlyEqual(const platform::Rect& a, const platform::Rect& b) {
  return std::abs(a.origin.x - b.origin.x) < 1.0 && std::abs(a.origin.y - b.origin.y) < 1.0 &&
         std::abs(a.size.width - b.size.width) < 1.0 && std::abs(a.size.height - b.size.height) < 1.0;
}

// The first window of layer 0 on screen: the front window before a switch to another space.
std::pair<std::int32_t, std::int32_t> frontWindowBeforeSwitch(bool stageManager) {
  auto& ws = platform::windowServer();
  for (const platform::WindowInfo& w : ws.windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
    if (w.layer != 0) continue;
    if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && w.ownerName == "WindowManager") return {0, 0};
    if (w.ownerPid <= 0 || w.number <= 0) return {0, 0};
    if (stageManager) {
      platform::Rect bounds;
      if (ws.getWindowBounds(w.number, bounds) != platform::CGError::Success || !rectsNearlyEqual(bounds, w.bounds))
        return {0, 0};
    }
    return {w.ownerPid, static_cast<std::int32_t>(w.number)};
  }
  return {0, 0};
}

bool isOnScreen(std::int32_t number) {
  if (number <= 0) return false;
  const auto listed = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                        static_cast<platform::WindowNumber>(number));
  return !listed.empty() && listed.front().isOnscreen;
}

// Whether `number` is the front window of layer 0 on screen, our own panels (a list fading out) aside.
bool isInFront(std::int32_t number, int ownPid) {
  if (number <= 0) return false;
  for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0))
    if (w.layer == 0 && w.ownerPid != ownPid) return static_cast<std::int32_t>(w.number) == number;
  return false;
}

bool hasOnScreenWindowOfLayer0(int pid) {
  for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0))
    if (w.ownerPid == pid && w.layer == 0) return true;
  return false;
}

// Hides every application with a window on the shown space: the desktop shows.
void hideApplicationsOfShownSpace(int ownPid) {
  std::vector<int> shown;
  for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0))
    if (w.layer == 0 && w.ownerPid > 0 && w.ownerPid != ownPid &&
        std::find(shown.begin(), shown.end(), w.ownerPid) == shown.end())
      shown.push_back(w.ownerPid);
  for (int pid : shown) platform::workspace().hide(pid);
}

// The record as the switch takes it: a minimised window comes back on the space shown, where its
// raise restores it, with no switch to the space it was minimised on and no wait for one.
WindowListWindowRecord switchedRecord(const WindowListWindowRecord& chosen) {
  WindowListWindowRecord record = chosen;
  if (record.minimized && record.spaces == kPlaceOffScreen) {
    record.spaces = kPlaceMinimized;
    record.spaceIndex = 0;
  }
  return record;
}

}  // namespace

// ---- the switch

std::optional<std::uint32_t> WindowListController::windowChange(const app::MinimizedWindowCandidate& candidate) {
  WindowListWindowRecord record;
  record.element = candidate.element;
  record.orvanWindow = candidate.orvanWindow;
  record.pid = candidate.pid;
  record.number = static_cast<std::int32_t>(candidate.number);
  record.spaces = candidate.spaces;
  record.spaceIndex = candidate.spaceIndex;
  record.screenID = candidate.screenID;
  record.child = candidate.child;
  record.onCurrentSpace = candidate.onCurrentSpace;
  record.minimized = true;
  const SwitchResult result = windowChange(&record);
  if (result.number <= 0) return std::nullopt;
  return static_cast<std::uint32_t>(result.number);
}

void WindowListController::closePanelsWithoutSwitch() {
  model_.runningOpenWindowList = false;
  model_.changingWindow = false;
  if (const core::OwnWindow* panel = panels_->listPanel(); panel && panel->isVisible()) {
    closeListPanel();
    if (shell_) shell_->windowList.windowListControllerMethod(2);
  }
  if (core::OwnWindow* previous = panels_->previousWindowPanel(); previous && previous->isVisible()) previous->close();
}

bool WindowListController::raise(const platform::AXElement& element) {
  if (!element) return false;
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(element, kRaiseTimeout);
  const platform::AXError raised = ax.performAction(element, "AXRaise");
  ax.setMessagingTimeout(element, kDefaultTimeout);
  // Any answer but a dead element counts as done: a slow application raises late.
  return raised != platform::AXError::InvalidUIElement;
}

void WindowListController::stampWindowEntries(const platform::AXElement& element, std::int32_t number, bool child) {
  const double now = platform::runtime().wallClock();
  std::int64_t parent = 0;
  if (child && number > 0) {
    platform::PlistValue value;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                    value) == platform::CGError::Success &&
        value.isNumber())
      parent = value.toInt();
  }
  core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
  auto& entries = model_.mutableWindowListArray();
  if (parent > 0) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const core::WindowEntry& e) {
      return static_cast<std::int64_t>(e.number) == parent;
    });
    if (it != entries.end()) it->date = now;
  }
  if (!element) return;
  const auto it =
      std::find_if(entries.begin(), entries.end(), [&](const core::WindowEntry& e) { return e.element == element; });
  if (it != entries.end()) it->date = now;
}

WindowListController::SwitchResult WindowListController::windowChange(const WindowListWindowRecord* given) {
  SwitchResult result;
  model_.changingWindowSpaces = -1;
  // The shown list's selection; before the panel shows, the opening's own.
  const WindowListItem* selected = listModel_.selectedItem();
  const WindowListWindowRecord* chosen = given ? given : panels_->selectedRecord();
  if (!chosen && selected) chosen = selected->dict;
  if (!chosen) {
    closePanelsWithoutSwitch();
    return result;
  }
  // A copy: closing the panel below may drop the items the selection points into.
  const WindowListWindowRecord record = switchedRecord(*chosen);
  for (auto* timer : {&preWindowChangeTimer_, &windowChangeTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  model_.changingWindow = true;

  auto& workspace = platform::workspace();
  const std::optional<platform::RunningApplication> app = workspace.runningApplication(record.pid);
  if (!app || app->terminated) {
    qCDebug(lcWindowList) << "the chosen window's application" << record.pid << "no longer runs";
    closePanelsWithoutSwitch();
    return result;
  }
  result = {record.rect, record.number};
  const bool separate = MyMethod::isSeparateSpaces();
  // A window that takes no focus (a clock) is only raised: the focus, the focused window's record
  // and the order of use stay as they were, so the next switch goes back to the window used before
  // rather than to it again.
  const bool withoutFocus =
      (record.spaces == kPlaceOnScreen || record.spaces == kPlaceOffScreen || record.spaces == kPlaceMinimized) &&
      !core::windowTakesFocus(record.element);
  if (withoutFocus) qCDebug(lcWindowList) << "window" << record.number << "takes no focus: raised, the focus stays";
  else model_.activeApp.set(*app);
  model_.runningOpenWindowList = false;

  const core::OwnWindow* listPanel = panels_->listPanel();
  const bool listVisible = listPanel && listPanel->isVisible();
  const bool onShownSpace = record.onCurrentSpace || (separate && record.screenID != windowListScreenID_);
  const PanelEnd listEnd = listVisible && onShownSpace ? PanelEnd::FadeOut : PanelEnd::Close;
  const core::OwnWindow* previousPanel = panels_->previousWindowPanel();
  const PanelEnd previousEnd =
      previousPanel && previousPanel->isVisible() && onShownSpace ? PanelEnd::FadeOut : PanelEnd::Close;

  bool ok = false;
  const int ownPid = model_.orvanPID.load();
  switch (record.spaces) {
    case kPlaceOwnPanel: {
      if (!record.orvanWindow) {
        model_.changingWindow = false;
        break;
      }
      if (record.onCurrentSpace && listVisible) startPreviewHandOver(record);
      if (app->active && shell_) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([this, alive] {
          if (!alive.expired() && shell_) shell_->windowList.windowListControllerMethod(1);
        });
      }
      workspace.activate(ownPid, false);
      // The record names the panel as a list entry does; the panel itself is ours to make key. A
      // minimised one (the list's minimise all takes them too) comes back first, as any window
      // brought to the front does.
      auto* panel = const_cast<core::OwnWindow*>(record.orvanWindow);
      if (panel->isMiniaturized()) panel->deminiaturize();
      panel->makeKeyWindow();
      if (record.number > 0)
        model_.updateFrontmostFocusedWindowDict(record.pid, static_cast<std::uint32_t>(record.number), false);
      auto& own = model_.orvanWindowListArray();
      const auto it = std::find_if(own.begin(), own.end(),
                                   [&](const core::OwnWindowEntry& e) { return e.orvanWindow == record.orvanWindow; });
      if (it != own.end()) it->keyDate = platform::runtime().wallClock();
      startWindowChangeTimer({0, *app, 0, std::nullopt, {}});
      model_.changingWindowSpaces = record.onCurrentSpace ? kPlaceOnScreen : kPlaceOffScreen;
      ok = true;
      break;
    }
    case kPlaceShowDesktop:
      // The application tools hide the others as their own menu item does; without them the list
      // hides the shown desktop's applications itself.
      if (applicationHiding_) applicationHiding_->hideAllApp();
      else hideApplicationsOfShownSpace(ownPid);
      model_.updateFrontmostFocusedWindowDict(record.pid, 0, true);
      model_.changingWindow = false;
      model_.changingWindowSpaces = kPlaceShowDesktop;
      ok = true;
      break;
    case kPlaceOnScreen: {
      // X11 activation brings back one window of a hidden application: bring them all back first,
      // as a hidden application comes back whole.
      if (app->hidden) workspace.unhide(app->pid);
      if (listVisible) startPreviewHandOver(record);
      if (!raise(record.element)) {
        model_.changingWindow = false;
        panels_->stopPreviewHandOver();
        break;
      }
      if (withoutFocus) {
        startWindowChangeTimer({0, *app, record.number > 0 ? record.number : 0, std::nullopt, {}, true});
        model_.changingWindowSpaces = kPlaceOnScreen;
        ok = true;
        break;
      }
      if (!app->active) {
        const core::OwnWindow* keyPanel = listVisible ? listPanel : nullptr;
        if (!(keyPanel && onShownSpace && model_.makeKeyOrvanPanelInsteadOfKeyWindow(keyPanel)))
          platform::runtime().sleep(0.01);
        MyMethod::activateApplication(*app);
      }
      if (record.number > 0)
        model_.updateFrontmostFocusedWindowDict(record.pid, static_cast<std::uint32_t>(record.number), false);
      windowChangedAppPID_ = record.pid;
      stampWindowEntries(record.element, record.number, record.child);
      WindowChangeInfo info{0, *app, record.number > 0 ? record.number : 0, std::nullopt, {}};
      if (separate && record.screenID >= 0 && record.screenID != mainScreenNumber()) {
        info.screenID = record.screenID;
        info.element = record.element;
      }
      startWindowChangeTimer(std::move(info));
      model_.changingWindowSpaces = kPlaceOnScreen;
      ok = true;
      break;
    }
    case kPlaceOffScreen:
    case kPlaceMinimized: {
      std::pair<std::int32_t, std::int32_t> front{0, 0};
      if (record.spaceIndex == 0) front = frontWindowBeforeSwitch(model_.WindowManagerGloballyEnabled());
      if (app->hidden) workspace.unhide(app->pid);
      if (!raise(record.element)) {
        model_.changingWindow = false;
        break;
      }
      const bool keystroke = record.spaceIndex > 0 && MyMethod::hotKeyMoveSpace(record.spaceIndex, false, false);
      if (!withoutFocus) {
        if (!keystroke && !app->active) {
          platform::runtime().sleep(0.01);
          MyMethod::activateApplication(*app);
        }
        if (record.number > 0)
          model_.updateFrontmostFocusedWindowDict(record.pid, static_cast<std::uint32_t>(record.number), false);
        windowChangedAppPID_ = record.pid;
      }
      PreWindowChangeInfo info;
      info.withoutFocus = withoutFocus;
      info.activateApp = *app;
      info.windowID = record.number;
      info.child = record.child;
      info.isSeparateSpaces = separate;
      info.element = record.element;
      if (front.first > 0 && front.second > 0) {
        info.frontmostAppPID = front.first;
        info.frontmostWindowID = front.second;
      }
      startPreWindowChangeTimer(std::move(info), keystroke);
      model_.changingWindowSpaces = record.spaces;
      ok = true;
      break;
    }
    default: model_.changingWindow = false; break;
  }

  if (ok && keyboardGrabbed_ && !withoutFocus && record.number > 0) switchedTo_ = std::uint32_t(record.number);
  // The list panel.
  if (const core::OwnWindow* panel = panels_->listPanel(); panel && panel->isVisible()) {
    if (!ok) {
      closeListPanel();
    } else if (listEnd == PanelEnd::FadeOut) {
      closeWindowListWithFadeOut();
    } else if (record.spaces == kPlaceOffScreen) {
      // The list stays until the space has changed, its hot keys back at work.
      registerWindowListHotKey();
      startCloseSpaceChangeTimer();
    } else {
      closeListPanel();
    }
  }
  // The previous-window panel the same ways, its hot keys left as they are.
  if (core::OwnWindow* previous = panels_->previousWindowPanel(); previous && previous->isVisible()) {
    if (!ok) previous->close();
    else if (previousEnd == PanelEnd::FadeOut) switchers_->closeWithFadeOut();
    else if (record.spaces == kPlaceOffScreen) switchers_->startCloseSpaceChangeTimer();
    else previous->close();
  }
  return result;
}

void WindowListController::startPreWindowChangeTimer(PreWindowChangeInfo info, bool afterKeystroke) {
  std::weak_ptr<int> alive = alive_;
  auto shared = std::make_shared<PreWindowChangeInfo>(std::move(info));
  auto tick = [this, alive, shared](platform::Timer& t) {
    if (!alive.expired()) timerPreWindowChange(t, *shared);
  };
  platform::TimerOptions every{kPreWindowChangeInterval, true, kRetryTolerance, platform::RunLoopMode::Common};
  if (afterKeystroke) {
    // The space switch takes a moment before the first look.
    preWindowChangeTimer_ = platform::runtime().scheduleTimer(
        {kPreWindowChangeAfterKeystroke, false, kRetryTolerance, platform::RunLoopMode::Common},
        [this, alive, every, tick](platform::Timer& first) {
          if (alive.expired() || preWindowChangeTimer_.get() != &first) return;
          preWindowChangeTimer_ = platform::runtime().scheduleTimer(every, tick);
          tick(*preWindowChangeTimer_);
        });
  } else {
    preWindowChangeTimer_ = platform::runtime().scheduleTimer(every, tick);
  }
}

void WindowListController::startPreviewHandOver(const WindowListWindowRecord& record) {
  if (record.pid <= 0 || record.number <= 0 || platform::rectIsEmpty(record.rect)) return;
  PreviewHandOver h;
  h.pid = record.pid;
  h.number = record.number;
  h.layer = record.layer;
  h.fullscreen = record.fullscreen;
  h.child = record.child;
  h.rect = record.rect;
  h.showPreviewSwitch = prefs_.FlagWindowListShowPreviewSwitch();
  h.listedPicture = record.image;
  h.stageManager = model_.WindowManagerGloballyEnabled();
  std::weak_ptr<int> alive = alive_;
  h.listFadesRemaining = [this, alive] { return alive.expired() ? 0.0 : listFadesRemaining(); };
  panels_->windowListPreviewClose(h);
}

void WindowListController::startWindowChangeTimer(WindowChangeInfo info) {
  std::weak_ptr<int> alive = alive_;
  auto shared = std::make_shared<WindowChangeInfo>(std::move(info));
  windowChangeTimer_ =
      platform::runtime().scheduleTimer({kWindowChangeInterval, true, kRetryTolerance, platform::RunLoopMode::Common},
                                        [this, alive, shared](platform::Timer& t) {
                                          if (!alive.expired()) timerWindowChange(t, *shared);
                                        });
}

void WindowListController::timerPreWindowChange(platform::Timer& timer, PreWindowChangeInfo& info) {
  auto end = [&] {
    timer.invalidate();
    if (preWindowChangeTimer_.get() == &timer) preWindowChangeTimer_.reset();
  };
  // The list was opened again: that opening owns the screen now.
  if (model_.runningOpenWindowList.load()) {
    end();
    return;
  }
  if (info.executeCount < kSettledTicks && info.count < kPreWindowChangeTicks) {
    auto& ws = platform::windowServer();
    const std::vector<platform::SpaceId> current = ws.copySpaces(platform::kCGSSpaceCurrent);
    std::size_t expected = info.isSeparateSpaces ? platform::screens().screens().size() : 1;
    std::vector<platform::SpaceId> seen;
    for (platform::SpaceId id : current) {
      if (id != 0 && std::find(seen.begin(), seen.end(), id) != seen.end()) ++expected;
      seen.push_back(id);
    }
    if (current.size() == expected) {
      // No space transition under way.
      const auto front = platform::workspace().frontmostApplication();
      if (info.withoutFocus) {
        // Its application never comes to the front: the window in front is the end of the wait.
        if (isInFront(info.windowID, model_.orvanPID.load())) info.executeCount = kSettledTicks;
      } else if (front && front->pid == info.activateApp.pid) {
        info.executeCount = kSettledTicks;
      } else {
        if (info.executeCount == 0 || info.executeCount == 25) MyMethod::activateApplication(info.activateApp);
        ++info.executeCount;
      }
    }
    if (info.executeCount < kSettledTicks && info.count < kPreWindowChangeTicks) {
      ++info.count;
      return;
    }
  }
  const auto front = platform::workspace().frontmostApplication();
  if (info.frontmostAppPID > 0 && info.frontmostWindowID > 0 && info.frontmostAppPID != info.activateApp.pid &&
      hasOnScreenWindowOfLayer0(info.activateApp.pid))
    windowListFrontmostWindowID_ = info.frontmostWindowID;
  (void)front;
  if (info.element) platform::accessibility().performAction(info.element, "AXRaise");
  if (!info.withoutFocus) stampWindowEntries(info.element, info.windowID, info.child);
  WindowChangeInfo next{0,  info.activateApp, info.windowID > 0 ? info.windowID : 0, std::nullopt,
                        {}, info.withoutFocus};
  const std::int32_t spaceType = model_.nowSpaceType.load();
  if (info.windowID > 0 && info.element &&
      (spaceType == MyMethod::kSpaceTypeFullScreen || spaceType == MyMethod::kSpaceTypeTiled))
    next.element = info.element;
  end();
  startWindowChangeTimer(std::move(next));
}

void WindowListController::timerWindowChange(platform::Timer& timer, WindowChangeInfo& info) {
  auto end = [&] {
    timer.invalidate();
    if (windowChangeTimer_.get() == &timer) windowChangeTimer_.reset();
  };
  if (model_.runningOpenWindowList.load()) {
    end();
    return;
  }
  const auto front = platform::workspace().frontmostApplication();
  bool done = false;
  if (info.withoutFocus) {
    // Our closing panel hands the focus back first, and a manager may raise the window it gets
    // (fluxbox does): the wait ends once the focus is back and the window is still in front.
    const int ownPid = model_.orvanPID.load();
    if (info.number <= 0) done = true;
    else if (front && front->pid == ownPid) done = false;
    else if (isInFront(info.number, ownPid)) done = true;
    else if (info.element) platform::accessibility().performAction(info.element, "AXRaise");
  } else if (front && front->pid == info.activateApp.pid) {
    if (info.number <= 0) {
      done = true;
    } else if (isOnScreen(info.number)) {
      if (info.screenID && *info.screenID != mainScreenNumber() && info.element)
        platform::accessibility().performAction(info.element, "AXRaise");
      done = true;
    } else if (info.element) {
      platform::accessibility().performAction(info.element, "AXRaise");
    }
  }
  if (!done && info.count < kWindowChangeTicks) {
    ++info.count;
    return;
  }
  const WindowChangeInfo finished = info;
  end();
  finishWindowChange(finished);
}

void WindowListController::finishWindowChange(const WindowChangeInfo& info) {
  std::weak_ptr<int> alive = alive_;
  if (windowListFrontmostWindowID_ > 0) {
    const std::int32_t front = windowListFrontmostWindowID_;
    // The window that was in front before the space switch comes back in front on its space.
    platform::runtime().after(0.3, [this, alive, front] {
      if (alive.expired()) return;
      if (!isOnScreen(front)) {
        platform::AXElement element;
        {
          core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
          for (const core::WindowEntry& e : model_.mutableWindowListArray())
            if (static_cast<std::int32_t>(e.number) == front) {
              element = e.element;
              break;
            }
        }
        if (element) platform::accessibility().performAction(element, "AXRaise");
      }
      windowListFrontmostWindowID_ = 0;
    });
  }
  if (info.number <= 0) {
    // Without a window number the tracking may not know the window yet: ask for a refresh.
    const int pid = info.activateApp.pid;
    platform::runtime().after(0.1, [this, alive, pid] {
      if (alive.expired() || !shell_) return;
      app::WindowListRefreshRequest request;
      request.sender = 0;
      request.pid = pid;
      shell_->windowList.windowListControllerMethod(3, &request);
    });
  }
  model_.changingWindow = false;
  qCDebug(lcWindowList) << "the switch to window" << info.number << "has ended";
}

app::WindowListSwitch WindowListController::switchToSelectedWindow() {
  const SwitchResult switched = windowChange(nullptr);
  return {switched.rect, switched.number};
}

void WindowListController::executeWindowList() {
  const SwitchResult switched = windowChange(nullptr);
  if (!prefs_.FlagWindowListMoveMouseCursorSwitch() || platform::rectIsEmpty(switched.rect)) return;
  const platform::Rect part = MyMethod::windowScreenIntersectionRect(switched.rect, switched.number);
  if (platform::rectIsEmpty(part)) return;
  const auto centre = [](double origin, double length) {
    return std::round(static_cast<double>(static_cast<float>(origin + length * 0.5)));
  };
  model_.executeMouseMove(
      platform::Point{centre(part.origin.x, part.size.width), centre(part.origin.y, part.size.height)});
}

}  // namespace window_list
