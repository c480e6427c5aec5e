// app/own_windows/: Zentile's own windows and the features' panels as the delegate follows them: its
// part as window delegate (this file), what it does when the features call back about their panels
// (feature_callbacks.cpp, own_panel_callbacks.cpp), all parts of OrvanAppDelegate, and the memory a
// closing frees handed back to the system.
//
// own_windows.cpp: the delegate as window delegate of Zentile's own windows. It keeps the own-window
// list the switchers show (each window recorded when it becomes key while no switcher runs), gives
// a window that became main and key without the key look that look, keeps minimised own windows
// among the recently minimised ones, adopts the about panel once it is key, and after a close, a
// minimise or an update alert hands the focus to the next window's application. Main thread.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace app {

namespace {

// Only windows of the ordinary levels count as Zentile's windows: floating panels and menus do not.
bool ordinaryLevel(const core::OwnWindow* window) { return window && window->level() >= 0 && window->level() <= 9; }

constexpr double kActivateAfterOwnClose = 0.1;
constexpr double kActivateAfterOwnMinimize = 0.02;
constexpr double kActivateAfterUpdateAlert = 0.1;

}  // namespace

void OrvanAppDelegate::windowWillClose(core::OwnWindow* window) {
  if (!model_.orvanLaunched) return;
  const FeatureControllers& c = controllers_;
  const bool switcherRuns = model_.runningOpenWindowList || model_.runningHotKeyCycleWindows;
  const bool rebooting = c.applicationController && c.applicationController->runningRebootApp();
  if (deactivateAppEnabled_ && ordinaryLevel(window) && !switcherRuns && !rebooting && !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterOwnClose, model_.orvanPID.load());
  if (!window || window->windowNumber() < 1) return;
  forgetWindowElement(window);
  if (switcherRuns || !ordinaryLevel(window)) return;  // a switcher still lists it
  auto& list = model_.orvanWindowListArray();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->orvanWindow == window) {
      list.erase(it);
      break;
    }
  }
}

void OrvanAppDelegate::windowDidBecomeMain(core::OwnWindow* window) {
  if (!model_.orvanLaunched || !window) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, window] {
    if (alive.expired()) return;
    // The window may have closed and gone before this turn of the main queue.
    if (env_.ownWindows) {
      const auto own = env_.ownWindows();
      if (std::find(own.begin(), own.end(), window) == own.end()) return;
    }
    auto& ui = platform::uiServices();
    if (window->isKeyWindow() && !ui.ownWindowHasKeyAppearance(window->windowNumber()) && orvanIsActive()) {
      ui.acquireOwnWindowKeyAppearance(window->windowNumber());
      windowDidBecomeKey(window);
    }
  });
}

void OrvanAppDelegate::windowDidBecomeKey(core::OwnWindow* window) {
  if (!model_.orvanLaunched) return;
  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  const bool isKeyPanel = window && window == keyPanel;
  if (window && !isKeyPanel && keyPanel && keyPanel->isVisible() && !model_.runningShowPopupContextMenu)
    keyPanel->close();
  if (!model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows && window && window->windowNumber() > 0 &&
      !isKeyPanel && orvanIsActive() && ordinaryLevel(window))
    orvanWindowDidBecomeKey(window);
}

void OrvanAppDelegate::orvanWindowDidBecomeKey(core::OwnWindow* window) {
  if (!window) return;
  // A sheet stands for the window it is attached to (sheets on sheets: two levels at most).
  for (int level = 0; level < 2; ++level) {
    core::OwnWindow* parent = window->sheetParent();
    if (!parent) break;
    window = parent;
  }
  const double now = platform::runtime().wallClock();
  auto& list = model_.orvanWindowListArray();
  bool found = false;
  for (auto& entry : list) {
    if (entry.orvanWindow == window) {
      entry.keyDate = now;
      found = true;
      break;
    }
  }
  if (!found) {
    core::OwnWindowEntry entry;
    entry.orvanWindow = window;
    entry.number = window->windowNumber();
    entry.keyDate = now;
    {
      // The counter is shared with the builders of the shared window list on background queues.
      core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
      entry.index = ++model_.windowListArrayAddIndex;
    }
    list.push_back(entry);
  }
  model_.updateFrontmostFocusedWindowDict(model_.orvanPID.load(), window->windowNumber(), false);
  if (auto* corners = controllers_.hotCornerController; corners && corners->runningHotCornerCycleWindows())
    corners->hotCornerDidChangeFrontmostFocusedWindow();
}

void OrvanAppDelegate::windowDidMiniaturize(core::OwnWindow* window) {
  if (!model_.orvanLaunched) return;
  if (deactivateAppEnabled_ && ordinaryLevel(window) && !model_.runningOpenWindowList &&
      !model_.runningHotKeyCycleWindows && !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterOwnMinimize, model_.orvanPID.load());
  recordMinimizedOwnWindow(window);
}

void OrvanAppDelegate::windowDidDeminiaturize(core::OwnWindow* window) {
  if (!model_.orvanLaunched) return;
  forgetMinimizedOwnWindow(window);
}

void OrvanAppDelegate::updateAlertDidShow() {
  if (deactivateAppEnabled_ && !model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows &&
      !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterUpdateAlert, model_.orvanPID.load());
}

void OrvanAppDelegate::updateAlertWasDismissed() { updateAlertDidShow(); }

void OrvanAppDelegate::openAboutPanel() {
  if (!env_.aboutPanel) return;
  platform::workspace().activate(model_.orvanPID.load(), true);
  env_.aboutPanel->showAboutPanel(aboutPanelContents());
  // Adopted once it has become key, a moment later; when the window manager has not given it the
  // focus by then, as soon as it does.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive] {
    if (alive.expired() || !env_.aboutPanel) return;
    env_.aboutPanel->whenKey([this, alive] {
      if (!alive.expired()) adoptAboutPanel();
    });
  });
}

void OrvanAppDelegate::adoptAboutPanel() {
  AboutPanel* about = env_.aboutPanel;
  core::OwnWindow* window = about ? about->window() : nullptr;
  if (!window || !window->isKeyWindow() || about->hasWindowDelegate()) return;
  if (window == static_cast<core::OwnWindow*>(model_.orvanKeyPanel())) return;
  // From now on the delegate handles it like every own window: becoming key stamps its entry,
  // closing removes it and hands the focus on, minimising lists it among the recently minimised.
  std::weak_ptr<int> alive = alive_;
  auto guarded = [this, alive, window](void (OrvanAppDelegate::*handler)(core::OwnWindow*)) {
    return [this, alive, window, handler] {
      if (!alive.expired()) (this->*handler)(window);
    };
  };
  about->setWindowDelegate({guarded(&OrvanAppDelegate::windowDidBecomeKey), guarded(&OrvanAppDelegate::windowWillClose),
                            guarded(&OrvanAppDelegate::windowDidMiniaturize),
                            guarded(&OrvanAppDelegate::windowDidDeminiaturize)});
  orvanWindowDidBecomeKey(window);
  qCDebug(lcApp) << "the about panel is one of Zentile's windows";
}

}  // namespace app
