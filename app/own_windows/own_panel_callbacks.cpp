// own_panel_callbacks.cpp: what the delegate does when Zentile's own panels close or are minimised
// (the focus goes back to an open overlay, or to the next window's application so that Zentile is
// not left active without a window), when the window list closes on a chosen application, and the
// application tools' and menu-bar tools' other callbacks. Main thread.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/workspace.h"

namespace app {

namespace {

bool panelVisible(const core::OwnWindow* panel) { return panel && panel->isVisible(); }

// How long after an own panel closed, or was minimised, the next window's application is asked for.
constexpr double kActivateAfterClose = 0.1;
constexpr double kActivateAfterMinimize = 0.02;
// The held-key indicator: its size and its place from the bottom-left corner of the pointer's screen.
constexpr double kIndicatorSide = 140;
constexpr platform::Point kIndicatorOffset{20, 6};

}  // namespace

void OrvanAppDelegate::scheduleActivateNextWindowApp(double delay, std::int32_t pid) {
  std::weak_ptr<int> alive = alive_;
  auto run = [this, alive, pid] {
    if (alive.expired()) return;
    if (activateNextWindowAppHandler) activateNextWindowAppHandler(pid, false, 0);
    else qCDebug(lcApp) << "no handler activates the next window's application";
  };
  if (delay > 0) platform::runtime().after(delay, run);
  else platform::runtime().async(run);
}

bool OrvanAppDelegate::orvanExcludedFromDeactivation() {
  return model_.appListContainPath(model_.NotDeactivateAppList(), model_.orvanPath.get());
}

bool OrvanAppDelegate::orvanIsActive() const {
  const auto front = platform::workspace().frontmostApplication();
  return front && front->pid == model_.orvanPID.load();
}

void OrvanAppDelegate::forgetWindowElement(const core::OwnWindow* window) {
  if (!window || window->windowNumber() < 1) return;
  core::SemaphoreLock lock(model_.semaphore_windowElementDict());
  model_.windowElementDict().erase(std::to_string(window->windowNumber()));
}

bool OrvanAppDelegate::releaseHeldCommandKey() {
  if (!executeHoldCommandKey_) return false;
  auto& ax = platform::accessibility();
  if (ax.postKeyboardEvent(ax.createSystemWide(), 0, platform::kVK_Command, false) != platform::AXError::Success) {
    qCDebug(lcApp) << "the held Command key could not be released";
    return false;
  }
  executeHoldCommandKey_ = false;
  return true;
}

void OrvanAppDelegate::recordMinimizedOwnWindow(core::OwnWindow* window) {
  const double now = platform::runtime().wallClock();
  for (auto& record : minimizedWindowListArray_) {
    if (record.orvanWindow && record.orvanWindow == window) {
      record.date = now;
      return;
    }
  }
  if (!window || window->windowNumber() == 0) return;
  core::MinimizedWindowRecord record;
  record.orvanWindow = window;
  record.pid = model_.orvanPID.load();
  record.number = window->windowNumber();
  record.date = now;
  minimizedWindowListArray_.push_back(record);
}

bool OrvanAppDelegate::ownWindowStillMinimized(const core::OwnWindow* window) const {
  if (!window) return false;
  // A window that has gone since it was minimised is not looked at.
  if (env_.ownWindows) {
    const auto own = env_.ownWindows();
    if (std::find(own.begin(), own.end(), window) == own.end()) return false;
  }
  return window->isMiniaturized();
}

void OrvanAppDelegate::forgetMinimizedOwnWindow(const core::OwnWindow* window) {
  if (!window) return;
  for (auto it = minimizedWindowListArray_.begin(); it != minimizedWindowListArray_.end(); ++it) {
    if (it->orvanWindow == window) {
      minimizedWindowListArray_.erase(it);
      return;
    }
  }
}

// ---------------------------------------------------------------- the window list closed

void OrvanAppDelegate::windowListControllerPostClose(const std::optional<platform::RunningApplication>& chosen) {
  if (!chosen || chosen->hidden || chosen->bundleIdentifier == model_.orvanIdentifier.get() ||
      !platform::workspace().activate(chosen->pid, false)) {
    scheduleActivateNextWindowApp(0, 0);
    return;
  }
  if (!deactivateAppEnabled_) return;
  if (model_.appListContainPath(model_.NotDeactivateAppList(), chosen->bundlePath)) return;
  startActivateNextWindowAppClosePanelWait(chosen->pid);
}

void OrvanAppDelegate::desktopWindowsControllerPostClose(const std::optional<platform::RunningApplication>& chosen) {
  windowListControllerPostClose(chosen);
}

// ---------------------------------------------------------------- own panels closing

void OrvanAppDelegate::menuBarControllerWindowWillClose(core::OwnWindow* window) {
  const FeatureControllers& c = controllers_;
  const bool rebooting = c.applicationController && c.applicationController->runningRebootApp();
  if (model_.runningOpenWindowList) {
    if (core::OwnWindow* list = c.windowListController ? c.windowListController->windowListPanel() : nullptr;
        panelVisible(list))
      list->makeKeyWindow();
  } else if (deactivateAppEnabled_ && orvanIsActive() && !model_.runningHotKeyCycleWindows && !rebooting &&
             !orvanExcludedFromDeactivation()) {
    scheduleActivateNextWindowApp(kActivateAfterClose, model_.orvanPID.load());
  }
  forgetWindowElement(window);
}

void OrvanAppDelegate::windowOperationControllerWindowWillClose(core::OwnWindow* window) {
  const FeatureControllers& c = controllers_;
  const bool rebooting = c.applicationController && c.applicationController->runningRebootApp();
  core::OwnWindow* tweak =
      c.windowOperationTweakController ? c.windowOperationTweakController->windowOperationTweakPanel() : nullptr;
  if (panelVisible(tweak)) {
    tweak->makeKeyWindow();
  } else if (model_.runningHotKeyCycleWindows) {
    if (core::OwnWindow* desktop =
            c.desktopWindowsController ? c.desktopWindowsController->hotKeyCycleWindowsPanel() : nullptr;
        panelVisible(desktop))
      desktop->makeKeyWindow();
  } else if (deactivateAppEnabled_ && orvanIsActive() && !model_.runningOpenWindowList && !rebooting &&
             !orvanExcludedFromDeactivation()) {
    scheduleActivateNextWindowApp(kActivateAfterClose, model_.orvanPID.load());
  }
  forgetWindowElement(window);
}

void OrvanAppDelegate::workflowInputControllerWindowWillClose(core::OwnWindow* window) {
  const FeatureControllers& c = controllers_;
  const bool rebooting = c.applicationController && c.applicationController->runningRebootApp();
  if (deactivateAppEnabled_ && orvanIsActive() && !model_.runningHotKeyCycleWindows && !rebooting &&
      !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterClose, model_.orvanPID.load());
  forgetWindowElement(window);
}

void OrvanAppDelegate::windowOperationControllerPreShow() {
  const FeatureControllers& c = controllers_;
  if (auto* corners = c.hotCornerController; corners && panelVisible(corners->hotCornerBackgroundPanel()))
    corners->hotCornerBackgroundPanel()->close();
  closeHotCornerCycleWindowsPanel();
  if (auto* mouse = c.mouseOperationController; mouse && panelVisible(mouse->mouseOperationBackgroundPanel()))
    mouse->mouseOperationBackgroundPanel()->close();
}

// ---------------------------------------------------------------- the application tools

void OrvanAppDelegate::applicationControllerHideShowAll(std::uint32_t code) {
  if (code == 1) {
    if (!flagDock_) return;
    sendDockRequest(model_.orvanPID.load(), "timerShowAllAppAllSpaces", std::nullopt, 0);
  } else if (code == 2) {
    scheduleActivateNextWindowApp(kActivateAfterClose, 0);
  }
}

void OrvanAppDelegate::applicationControllerQuitAll() { scheduleActivateNextWindowApp(kActivateAfterClose, 0); }

void OrvanAppDelegate::applicationControllerReboot(bool holdCommandKey) {
  if (!holdCommandKey) {
    releaseHeldCommandKey();
    if (panelVisible(holdOptionCommandKeyPanel)) holdOptionCommandKeyPanel->close();
    return;
  }
  auto& ax = platform::accessibility();
  if (ax.postKeyboardEvent(ax.createSystemWide(), 0, platform::kVK_Command, true) == platform::AXError::Success)
    executeHoldCommandKey_ = true;
  else qCDebug(lcApp) << "the Command key could not be held";
  if (!executeHoldCommandKey_) return;
  // The indicator goes to the bottom-left corner of the screen under the pointer.
  const platform::Point pointer = MyMethod::convertPointFlipped(platform::events().pointerLocation());
  const auto screens = platform::screens().screens();
  std::optional<platform::Rect> chosen;
  for (const auto& s : screens) {
    if (MyMethod::pointInRectInclusive(s.frame, pointer)) {
      chosen = s.frame;
      break;
    }
  }
  if (!chosen) {
    for (const auto& s : screens) {
      const platform::Rect grown(s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2,
                                 s.frame.size.height + 2);
      if (MyMethod::pointInRectInclusive(grown, pointer)) {
        chosen = s.frame;
        break;
      }
    }
  }
  if (!chosen) {
    const auto main = platform::screens().mainScreen();
    chosen = main ? main->frame : platform::Rect{};
  }
  const platform::Rect frame(chosen->origin.x + kIndicatorOffset.x, chosen->origin.y + kIndicatorOffset.y,
                             kIndicatorSide, kIndicatorSide);
  if (showHoldCommandKeyIndicator) showHoldCommandKeyIndicator("CommandKey", frame);
}

void OrvanAppDelegate::applicationControllerWindowWillClose(core::OwnWindow* window) {
  const FeatureControllers& c = controllers_;
  if (window && c.applicationController && c.applicationController->rebootAppWindow() == window) {
    if (releaseHeldCommandKey()) c.applicationController->setCheckRebootHoldCommandKeyState(0);
    if (panelVisible(holdOptionCommandKeyPanel)) holdOptionCommandKeyPanel->close();
  }
  const bool rebooting = c.applicationController && c.applicationController->runningRebootApp();
  // Whether Zentile is active is not asked here: the restart panel may have handed the focus on.
  if (deactivateAppEnabled_ && !model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows && !rebooting &&
      !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterClose, model_.orvanPID.load());
  forgetWindowElement(window);
}

void OrvanAppDelegate::applicationControllerWindowDidMiniaturize(core::OwnWindow* window) {
  if (deactivateAppEnabled_ && !model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows &&
      !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterMinimize, model_.orvanPID.load());
  recordMinimizedOwnWindow(window);
}

void OrvanAppDelegate::applicationControllerWindowDidDeminiaturize(core::OwnWindow* window) {
  forgetMinimizedOwnWindow(window);
}

bool OrvanAppDelegate::applicationControllerValidateMenuItem() const {
  const FeatureControllers& c = controllers_;
  if (model_.runningOpenWindowList || model_.runningHotKeyCycleWindows || model_.runningWindowOperationAssist)
    return false;
  if (c.windowOperationTweakController && panelVisible(c.windowOperationTweakController->windowOperationTweakPanel()))
    return false;
  return !(c.warpMouseCursorController && panelVisible(c.warpMouseCursorController->warpMouseCursorPanel()));
}

// ---------------------------------------------------------------- the menu-bar tools

int OrvanAppDelegate::menuBarControllerInShow() {
  return controllers_.windowListController ? controllers_.windowListController->windowListSelectedAppPID() : 0;
}

void OrvanAppDelegate::menuBarControllerMenuDidClose(int value) {
  if (model_.runningOpenWindowList && controllers_.windowListController)
    controllers_.windowListController->windowListMenuDidClose(value);
}

bool OrvanAppDelegate::menuBarControllerWindowListPreviewIsVisible(WindowListPreviewAnswer* answer) {
  WindowListController* list = controllers_.windowListController;
  if (!list) return false;
  if (core::OwnWindow* preview = list->windowListPreviewPanel(); panelVisible(preview)) {
    if (answer) {
      // The preview's picture without its margin, a little higher (y grows upwards).
      const platform::Rect f = preview->frame();
      answer->rect = platform::Rect(f.origin.x + 28, f.origin.y + 28 + 8, f.size.width - 56, f.size.height - 56);
      answer->screen = list->windowListPreviewPanelScreen();
    }
    return true;
  }
  if (answer) {
    const platform::Rect f = list->windowListWindowImageViewFrame();
    const platform::Size blank = list->windowListWindowImageViewBlankSize();
    answer->rect = platform::Rect(f.origin.x + blank.width, f.origin.y + blank.height, f.size.width - 2 * blank.width,
                                  f.size.height - 2 * blank.height);
    answer->screen.reset();
  }
  return false;
}

}  // namespace app
