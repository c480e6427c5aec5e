// What the delegate answers after start-up: activation, resignation, screen changes, reopening and
// termination. Each does nothing before Model::orvanLaunched.
#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/my_user_registration_defaults.h"

namespace app {

namespace {

constexpr double kRefocusDelay = 0.05;

// The window-list opener codes whose open list keeps the focus for its trackpad gestures: the
// menu item, the hot key without held modifiers, the double press and the other switchers.
bool openerKeepsFocus(std::int32_t code) { return code == 0 || code == 1 || code == 5 || code == 6 || code == 7; }

constexpr const char* kSectionSelectionKeys[] = {
    "SelectedIndex",
    "WindowListSelectedIndex",
    "DesktopWindowsSelectedIndex",
    "WindowOperationSelectedIndex",
    "HotCornerSelectedIndex",
    "MouseOperationSelectedIndex",
    "SwitchWindowSelectedIndex",
    "MouseCursorSelectedIndex",
    "StageManagerSelectedIndex",
    "AdvancedSelectedIndex",
};

}  // namespace

void OrvanAppDelegate::applicationDidBecomeActive() {
  // Only 10.13 needs the style change of the application tools' windows, and those windows come
  // with their feature.
  if (!model_.orvanLaunched) return;
}

void OrvanAppDelegate::applicationDidResignActive() {
  if (!model_.orvanLaunched) return;
  platform::Runtime& rt = platform::runtime();
  std::weak_ptr<int> alive = alive_;

  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  if (keyPanel && keyPanel->isVisible() && !model_.runningShowPopupContextMenu) keyPanel->close();

  auto activateAgain = [this] { platform::workspace().activate(model_.orvanPID.load(), true); };
  if (model_.runningOpenWindowList && !model_.changingWindow) {
    if (preferences_.FlagWindowListLocalTrackpadGesture()) {
      auto* list = controllers_.windowListController;
      core::OwnWindow* panel = list ? list->windowListPanel() : nullptr;
      core::OwnWindow* previous = list ? list->windowListPreviousWindowPanel() : nullptr;
      if (panel && panel->isVisible()) {
        if (openerKeepsFocus(model_.wlSenderName.load())) {
          rt.after(kRefocusDelay, [this, alive, activateAgain] {
            if (!alive.expired() && model_.runningOpenWindowList && !model_.changingWindow) activateAgain();
          });
        }
      } else if (!(previous && previous->isVisible())) {
        model_.runningOpenWindowList = false;  // a flag left set without any list on screen
      }
    }
  } else if (model_.runningHotKeyCycleWindows && preferences_.FlagHotKeyCycleWindowsTrackpadGesture()) {
    auto* desktop = controllers_.desktopWindowsController;
    core::OwnWindow* panel = desktop ? desktop->hotKeyCycleWindowsPanel() : nullptr;
    if (!(panel && panel->isVisible())) {
      model_.runningHotKeyCycleWindows = false;
    } else {
      auto* tweak = controllers_.windowOperationTweakController;
      if (!(tweak && tweak->windowOperationTweakDesktopWindowsFlag())) {
        rt.after(kRefocusDelay, [this, alive, activateAgain] {
          if (!alive.expired() && model_.runningHotKeyCycleWindows) activateAgain();
        });
      }
    }
  }

  if (auto* engine = controllers_.windowOperationController; engine && engine->windowOperationPresetPreviewIsOn()) {
    engine->setWindowOperationPresetPreviewOff();
    engine->closeWindowOperationPresetPreviewPanel();
  }
}

void OrvanAppDelegate::applicationDidChangeScreenParameters() {
  if (!model_.orvanLaunched) return;
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  std::size_t before = 0;
  {
    core::SemaphoreLock lock(*semaphore_beforeScreenArray_);
    before = beforeScreenArray_.size();
  }
  bool changed = before != screens.size();
  for (std::size_t i = 0; !changed && i < screens.size(); ++i) {
    core::SemaphoreLock lock(*semaphore_beforeScreenArray_);
    auto entry = std::find_if(beforeScreenArray_.begin(), beforeScreenArray_.end(),
                              [&](const ScreenSnapshotEntry& e) { return e.screenID == screens[i].displayId; });
    // A display exchanged for one with a new number is a change too: its corners may lie elsewhere.
    if (entry == beforeScreenArray_.end() || entry->screenRect != screens[i].frame) changed = true;
  }
  if (changed) {
    // Panels laid out over the displays as they were would stand where no display shows now, the
    // grid and the list holding the keyboard there: they close, as Esc closes them.
    if (auto* desktop = controllers_.desktopWindowsController) desktop->hotKeyCycleWindowsDidChangeScreen();
    if (auto* list = controllers_.windowListController) list->windowListDidChangeScreen();
    if (auto* corners = controllers_.hotCornerController) {
      corners->hotCornerDidChangeScreen();
      corners->updateHotCornerTriggerPanel();
    }
    core::SemaphoreLock lock(*semaphore_beforeScreenArray_);
    beforeScreenArray_.clear();
    for (const auto& s : screens) beforeScreenArray_.push_back({s.displayId, s.frame, s.visibleFrame});
  }
  if (auto* tweak = controllers_.windowOperationTweakController) tweak->windowOperationTweakDidChangeScreen(screens);
}

bool OrvanAppDelegate::applicationShouldHandleReopen(bool) {
  if (model_.orvanLaunched) openPreferences();
  return false;
}

void OrvanAppDelegate::applicationWillTerminate() {
  if (!model_.orvanLaunched || terminated_) return;
  terminated_ = true;

  // A Command key held down for the restart panel would otherwise stay down in the session.
  if (executeHoldCommandKey_) {
    platform::events().post(platform::Event::keyboard(platform::kVK_Command, false));
    executeHoldCommandKey_ = false;
  }

  if (auto* list = controllers_.windowListController) list->updateUserDefaults();
  auto& hotKeys = platform::hotKeys();
  for (const std::string& identifier : settings::MyUserRegistrationDefaults::hotKeyIdentifierArray())
    if (hotKeys.hotKeyWithIdentifier(identifier)) hotKeys.unregisterHotKey(identifier);
  for (const auto& [identifier, preset] : model_.windowOperationPresetHotKeyList())
    hotKeys.unregisterHotKey(identifier);
  model_.windowOperationPresetHotKeyList().clear();

  if (flagDisableSystemKeyboardShortcut_) {
    platform::windowServer().setSymbolicHotKeyEnabled(1, true);
    platform::windowServer().setSymbolicHotKeyEnabled(2, true);
  }

  auto& workspace = platform::workspace();
  const int preferencesPid = model_.orvanPreferencesPID.load();
  // Ended by a signal, the session is going: the settings application is ended the same way, so it
  // asks nothing either (a polite quit closes its window, and it may ask about unsaved changes).
  if (preferencesPid > 0 && workspace.runningApplication(preferencesPid)) {
    if (platform::TerminationSignals::received()) workspace.forceTerminate(preferencesPid);
    else workspace.terminate(preferencesPid);
  }

  if (auto domain = model_.orvanPreferencesUserDefaultsController.get()) {
    for (const char* key : kSectionSelectionKeys) domain->remove(key);
    domain->synchronize();
  }
  if (unsavedSettingsAlerts_) unsavedSettingsAlerts_->beforeQuit();
}

}  // namespace app
