// The delegate's construction, the framework notices it follows, and its own hot keys.
#include "app/orvan_app_delegate.h"

#include <algorithm>

#include "app/app_log.h"
#include "app/services/key_taking_panel.h"
#include "core/model/model.h"
#include "core/system/appearance.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"

Q_LOGGING_CATEGORY(lcApp, "zentile.app", QtWarningMsg)

namespace app {

namespace {
OrvanAppDelegate* gShared = nullptr;
}  // namespace

OrvanAppDelegate* OrvanAppDelegate::sharedAppDelegate() { return gShared; }
void OrvanAppDelegate::setSharedAppDelegate(OrvanAppDelegate* delegate) { gShared = delegate; }

OrvanAppDelegate::OrvanAppDelegate(core::Model& model, settings::PreferencesController& preferences,
                                   FeatureControllers controllers, AppDelegateEnvironment environment)
    : model_(model), preferences_(preferences), controllers_(controllers), env_(std::move(environment)) {
  hotKeyRoute_.claim(nullptr, ownHotKeyRegistrar().claims());
  for (FeatureController* controller : controllers_.all()) {
    if (!controller) continue;
    hotKeyRoute_.claim(controller, controller->hotKeyClaims());
    if (KeyTakingPanel* panel = controller->keyTakingPanel()) keyTakingPanels_.push_back(panel);
  }
  std::stable_sort(keyTakingPanels_.begin(), keyTakingPanels_.end(),
                   [](const KeyTakingPanel* a, const KeyTakingPanel* b) {
                     return a->keyTakingPanelRank() < b->keyTakingPanelRank();
                   });
  // The framework's notices about this application: its activation, the displays and a second
  // start by the user. Each handler itself does nothing before the launched mark.
  activateNextWindowAppHandler = [this](std::int32_t pid, bool destroyed, int retryCount) {
    preActivateNextWindowApp(pid, destroyed, retryCount);
  };
  std::weak_ptr<int> alive = alive_;
  auto& workspace = platform::workspace();
  workspaceObservers_.push_back(workspace.addObserver(
      platform::WorkspaceNotification::DidActivateApplication, [this, alive](const platform::WorkspaceEvent& e) {
        if (!alive.expired() && e.application && e.application->pid == model_.orvanPID.load())
          applicationDidBecomeActive();
      }));
  workspaceObservers_.push_back(workspace.addObserver(
      platform::WorkspaceNotification::DidDeactivateApplication, [this, alive](const platform::WorkspaceEvent& e) {
        if (!alive.expired() && e.application && e.application->pid == model_.orvanPID.load())
          applicationDidResignActive();
      }));
  screensObserver_ = platform::screens().addScreensChangedObserver([this, alive] {
    if (!alive.expired()) applicationDidChangeScreenParameters();
  });
  reopenObserver_ = workspace.addReopenObserver([this, alive] {
    if (!alive.expired()) applicationShouldHandleReopen(false);
  });
}

OrvanAppDelegate::~OrvanAppDelegate() {
  HotKeyRegistrar::setHeldHotKeysChanged(nullptr);
  auto& workspace = platform::workspace();
  for (int token : workspaceObservers_) workspace.removeObserver(token);
  workspace.removeReopenObserver(reopenObserver_);
  platform::screens().removeScreensChangedObserver(screensObserver_);
  if (appearanceObserver_) {
    platform::uiServices().removeAppearanceObserver(appearanceObserver_);
    // The look is the process's: a later delegate (a test's) starts from none.
    MyMethod::resetSystemAppearance();
  }
  auto& events = platform::events();
  for (int token : monitors_) events.removeMonitor(token);
  if (eventTapToken_) events.removeTap(eventTapToken_);
  // Timers belong to the main thread, where the delegate ends.
  for (auto* timer : {&hideShowDockTimer_, &modifierFlagDoublePressTimer_, &activateNextWindowAppTimer_,
                      &activateNextWindowAppClosePanelTimer_, &accessibilityAlertTimer_, &removeMutableWindowListTimer_,
                      &inspectAXObserverTimer_}) {
    if (*timer) (*timer)->invalidate();
  }
  for (auto& [key, timer] : launchAppTimerDict_)
    if (timer) timer->invalidate();
  if (gShared == this) gShared = nullptr;
  // A background job may still read the delegate (a resize, a choice, a refresh).
  if (trackedJobs_ && trackedJobCount_->load() > 0) trackedJobs_->wait(2.0);
}

std::vector<ScreenSnapshotEntry> OrvanAppDelegate::beforeScreenArray() const {
  if (!semaphore_beforeScreenArray_) return beforeScreenArray_;
  core::SemaphoreLock lock(*semaphore_beforeScreenArray_);
  return beforeScreenArray_;
}

}  // namespace app
