// The modifier-key double press: the four monitors, the flags-changed handler over the history in
// Model, the deferred action run (20 ms after the second press, cancelled when any key or
// combination empties the history meanwhile), the file actions and their failure report, and the
// workflow runner activation tick. Main thread, except the script and workflow runs.
#include <cstdlib>

#include "app/app_log.h"
#include "app/controllers/window_list.h"
#include "app/controllers/window_operation.h"
#include "app/orvan_app_delegate.h"
#include "app/script_runs/script_run_texts.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/scripts.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace app {

namespace {

using platform::Event;
using platform::eventMaskBit;
using platform::EventType;

constexpr const char* kAutomatorRunnerIdentifier = "com.apple.AutomatorRunner";
constexpr double kRunnerTickInterval = 0.5;
constexpr int kRunnerLastTick = 9;
constexpr double kActivateAfterFailureAlert = 0.1;

std::string lastPathComponentWithoutExtension(const std::string& displayName) {
  const std::size_t dot = displayName.rfind('.');
  return dot == std::string::npos || dot == 0 ? displayName : displayName.substr(0, dot);
}

}  // namespace

void OrvanAppDelegate::enableModifierFlagDoublePress() {
  auto& events = platform::events();
  if (!flagModifierFlagDoublePress_) {
    for (int token : modifierFlagDoublePressMonitors_) events.removeMonitor(token);
    modifierFlagDoublePressMonitors_.clear();
    model_.modifierFlagDoublePressArray().reset();
    return;
  }
  model_.modifierFlagDoublePressArray() = platform::PlistArray{};
  if (!modifierFlagDoublePressMonitors_.empty()) return;
  auto emptyHistory = [this] {
    if (auto& history = model_.modifierFlagDoublePressArray()) history->clear();
  };
  modifierFlagDoublePressMonitors_ = {
      events.addGlobalMonitor(eventMaskBit(EventType::FlagsChanged),
                              [this](const Event& e) { modifierFlagDoublePress(e); }),
      events.addGlobalMonitor(eventMaskBit(EventType::KeyDown), [emptyHistory](const Event&) { emptyHistory(); }),
      events.addLocalMonitor(eventMaskBit(EventType::FlagsChanged),
                             [this](const Event& e) -> std::optional<Event> {
                               modifierFlagDoublePress(e);
                               return e;
                             }),
      events.addLocalMonitor(eventMaskBit(EventType::KeyDown),
                             [emptyHistory](const Event& e) -> std::optional<Event> {
                               emptyHistory();
                               return e;
                             }),
  };
}

void OrvanAppDelegate::modifierFlagDoublePress(const Event& event) {
  if (!flagModifierFlagDoublePress_) {
    enableModifierFlagDoublePress();
    return;
  }
  if (preferencesIsMeasuringModifierKey_) {
    const auto front = platform::workspace().frontmostApplication();
    if (front && model_.orvanPreferencesPID.load() == front->pid) {
      qCDebug(lcApp) << "double press: the settings application measures the modifier keys; not acted on";
      return;
    }
    if (auto domain = model_.orvanPreferencesUserDefaultsController.get())
      domain->set("PreferencesIsMeasuringModifierKey", platform::PlistValue::boolean(false));
    preferencesIsMeasuringModifierKey_ = false;
  }
  auto& history = model_.modifierFlagDoublePressArray();
  if (!history) return;
  const double interval = preferences_.ModifierFlagDoublePressInterval();
  const auto success =
      recordModifierFlagsChange(*history, event.timestamp, event.modifierFlags, event.keyCode, interval);
  if (!success) return;
  std::weak_ptr<int> alive = alive_;
  const ModifierPressRecord record = *success;
  const std::uint16_t keyCode = event.keyCode;
  platform::runtime().after(kModifierDoublePressSettleDelay, [this, alive, record, keyCode] {
    if (!alive.expired()) executeModifierFlagDoublePressAction(record, keyCode);
  });
}

void OrvanAppDelegate::executeModifierFlagDoublePressAction(const ModifierPressRecord& record, std::uint16_t keyCode) {
  const auto& history = model_.modifierFlagDoublePressArray();
  if (!history || !historyContains(*history, record)) return;
  const auto key = doublePressKeyForCode(keyCode);
  if (!key) return;
  auto& store = preferences_.store();
  std::int64_t code = store.integerForKey(doublePressActionKey(key->name));
  DoublePressKey settingsKey = *key;
  if (!key->leftTwin.empty() && code == -5) {
    code = store.integerForKey(doublePressActionKey(key->leftTwin));
    settingsKey.name = key->leftTwin;
  }
  if (code == -1) {
    performDoublePressFileAction(keyCode, settingsKey);
    return;
  }
  if (code <= 0) return;
  const DoublePressAction action = doublePressActionForCode(code);
  if (action.receiver == DoublePressAction::Receiver::None) return;
  std::weak_ptr<int> alive = alive_;
  auto perform = [this, alive, action] {
    if (alive.expired()) return;
    if (action.receiver == DoublePressAction::Receiver::Delegate && action.entry == "moveMouseCursor") {
      moveMouseCursor(nullptr);
    } else if (action.receiver == DoublePressAction::Receiver::Delegate && action.entry == "hideMouseCursor") {
      hideMouseCursor(nullptr);
    } else if (action.receiver == DoublePressAction::Receiver::Delegate && action.entry == "recentlyMinimizedWindow") {
      recentlyMinimizedWindow(nullptr, RecentlyMinimizedSender::DoublePress);
    } else if (action.receiver == DoublePressAction::Receiver::Delegate &&
               action.entry == "showRecentlyMinimizedWindowMenu") {
      showRecentlyMinimizedWindowMenu(nullptr);
    } else if (action.receiver == DoublePressAction::Receiver::FocusWindow && controllers_.focusWindowController) {
      if (action.entry == "focusWindowDisplay")
        controllers_.focusWindowController->focusWindowDisplay(nullptr, action.argument);
      else controllers_.focusWindowController->focusWindow(nullptr, action.argument);
    } else if (action.receiver == DoublePressAction::Receiver::StageManager && controllers_.stageManagerController) {
      auto* stage = controllers_.stageManagerController;
      if (action.entry == "switchStage") stage->switchStage(nullptr, SwitchStageSender::DoublePress);
      else if (action.entry == "switchToStageNumber") stage->switchToStageNumber(nullptr, action.argument);
      else if (action.entry == "addStageNumber") stage->addStageNumber(nullptr, action.argument);
      else stage->switchToPreviousStage(nullptr, action.argument != 0);
    } else if (action.receiver == DoublePressAction::Receiver::WarpMouseCursor &&
               controllers_.warpMouseCursorController) {
      controllers_.warpMouseCursorController->showWarpMouseCursorView(nullptr);
    } else if (action.receiver == DoublePressAction::Receiver::WindowOperationAssist &&
               controllers_.windowOperationAssistController) {
      // The split assist for the focused window, as its menu item asks for it.
      controllers_.windowOperationAssistController->windowOperationAssistFromMenu();
    } else if (action.receiver == DoublePressAction::Receiver::WindowList) {
      auto* list = controllers_.windowListController;
      if (!list || !list->performDoublePress(action.entry))
        qCWarning(lcApp) << "double press:" << action.entry.c_str() << "is not available in this version";
    } else if (!doublePressFeatureAction || !doublePressFeatureAction(action)) {
      qCWarning(lcApp) << "double press:" << action.entry.c_str() << action.argument
                       << "is not available in this version";
    }
  };
  if (action.deferred) platform::runtime().async(perform);
  else perform();
}

void OrvanAppDelegate::performDoublePressFileAction(std::uint16_t keyCode, const DoublePressKey& key) {
  auto& ui = platform::uiServices();
  auto* tweak = controllers_.windowOperationTweakController;
  auto* warp = controllers_.warpMouseCursorController;
  if (model_.runningOpenWindowList || model_.runningHotKeyCycleWindows || model_.runningWindowOperationAssist ||
      (tweak && tweak->windowOperationTweakPanel() && tweak->windowOperationTweakPanel()->isVisible()) ||
      (warp && warp->warpMouseCursorPanel() && warp->warpMouseCursorPanel()->isVisible())) {
    ui.beep();
    return;
  }
  const platform::PlistValue setting = preferences_.store().object(doublePressFilePathKey(key.name));
  if (setting.isNone()) {
    ui.beep();
    return;
  }
  auto& workspace = platform::workspace();
  const DoublePressFile file = parseDoublePressFilePath(setting.toString(), workspace.homeDirectory());
  if (!workspace.fileExists(file.path)) {
    preferences_.resetModifierFlagDoublePress(keyCode);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  const std::string path = file.path;
  switch (file.use) {
    case DoublePressFile::Use::AppleScript: startAppleScriptRun(path); return;
    case DoublePressFile::Use::Workflow: startWorkflowRun(path, {}); return;
    case DoublePressFile::Use::WorkflowWithInput: {
      auto* input = controllers_.workflowInputController;
      if (input && input->workflowInputPanel() && input->workflowInputPanel()->isVisible()) {
        ui.beep();
        return;
      }
      if (input) input->openWorkflowInputPanel(path);
      return;
    }
    case DoublePressFile::Use::Open: {
      auto done = [alive](const platform::LaunchResult& result) {
        if (!alive.expired() && !result.ok) platform::uiServices().beep();
      };
      // An application, or a program file, is started directly (its own argument vector, no shell).
      const bool isApp =
          (path.size() > 4 && path.compare(path.size() - 4, 4, ".app") == 0) || workspace.isExecutableFile(path);
      if (isApp) workspace.launchApplication(path, {}, done);
      else workspace.openFiles({path}, "", {}, done);
      return;
    }
  }
}

void OrvanAppDelegate::startWorkflowRun(const std::string& path, const std::vector<std::string>& inputs) {
  auto& rt = platform::runtime();
  std::weak_ptr<int> alive = alive_;
  // The runner shows the workflow's windows: it is brought to the front once it has one.
  const std::size_t runners = platform::workspace().runningApplications(kAutomatorRunnerIdentifier).size();
  auto semaphore = semaphore_modifierFlagDoublePressTimer_;
  if (semaphore) semaphore->wait();
  if (modifierFlagDoublePressTimer_) modifierFlagDoublePressTimer_->invalidate();
  modifierFlagDoublePressRunnerInfo_ = {0, runners};
  modifierFlagDoublePressTimer_ = rt.scheduleTimer({kRunnerTickInterval, true, 0, platform::RunLoopMode::Default},
                                                   [this, alive](platform::Timer& timer) {
                                                     if (!alive.expired()) timerModifierFlagDoublePress(timer);
                                                   });
  if (semaphore) semaphore->signal();
  rt.global(platform::QoS::UserInteractive, [this, alive, path, inputs, semaphore] {
    platform::scripts().runWorkflow(path, inputs, [this, alive, path, semaphore](const platform::WorkflowResult& r) {
      if (!r.ok) {
        const std::string message = workflowFailureMessage(r.errorMessage);
        platform::runtime().async([this, alive, path, message] {
          if (!alive.expired()) subModifierFlagDoublePress(2, path, message);
        });
      }
      // The timer belongs to the main run loop: it is stopped there.
      platform::runtime().async([this, alive, semaphore] {
        if (alive.expired()) return;
        if (semaphore) semaphore->wait();
        if (modifierFlagDoublePressTimer_) modifierFlagDoublePressTimer_->invalidate();
        modifierFlagDoublePressTimer_.reset();
        if (semaphore) semaphore->signal();
      });
    });
  });
}

void OrvanAppDelegate::subModifierFlagDoublePress(std::uint32_t type, const std::string& path,
                                                  const std::optional<std::string>& errorMessage) {
  if (type != 1 && type != 2) return;
  auto& workspace = platform::workspace();
  const std::string name = lastPathComponentWithoutExtension(workspace.displayNameAtPath(path));
  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(
      type == 2 ? texts::kWorkflowAlertMessageFormat : texts::kAppleScriptAlertMessageFormat, {name});
  if (errorMessage) alert.informativeText = *errorMessage;
  alert.buttons = {core::localizedString(texts::kOK), core::localizedString(texts::kOpenFile)};
  alert.escapeButton = 0;  // closing it opens nothing
  qCWarning(lcApp) << (type == 2 ? "the workflow" : "the script") << path.c_str()
                   << "could not be run:" << errorMessage.value_or("").c_str();
  workspace.activate(model_.orvanPID.load(), false);
  auto& ui = platform::uiServices();
  ui.beep();
  const platform::AlertResponse response = ui.runModalAlert(alert);
  if (response.button != platform::kAlertFirstButtonReturn) {
    workspace.openFiles({path}, "", {}, [](const platform::LaunchResult&) {});
    return;
  }
  // Zentile came to the front only for the alert: the focus goes back to the next window's application.
  if (deactivateAppEnabled_ && !model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows &&
      !orvanExcludedFromDeactivation())
    scheduleActivateNextWindowApp(kActivateAfterFailureAlert, model_.orvanPID.load());
}

void OrvanAppDelegate::timerModifierFlagDoublePress(platform::Timer& timer) {
  auto semaphore = semaphore_modifierFlagDoublePressTimer_;
  if (semaphore) semaphore->wait();
  const RunnerTimerInfo info = modifierFlagDoublePressRunnerInfo_;
  if (semaphore) semaphore->signal();
  bool activated = false;
  auto& workspace = platform::workspace();
  const auto runners = workspace.runningApplications(kAutomatorRunnerIdentifier);
  if (runners.size() > info.appCount) {
    const int pid = runners.back().pid;
    auto& ax = platform::accessibility();
    long windows = 0;
    if (ax.getAttributeValueCount(ax.createApplication(pid), "AXWindows", windows) == platform::AXError::Success &&
        windows >= 1) {
      workspace.activate(pid, false);
      activated = true;
    }
  }
  if (semaphore) semaphore->wait();
  if (activated || info.count >= kRunnerLastTick) {
    timer.invalidate();
    if (modifierFlagDoublePressTimer_.get() == &timer) modifierFlagDoublePressTimer_.reset();
  } else {
    modifierFlagDoublePressRunnerInfo_.count = info.count + 1;
  }
  if (semaphore) semaphore->signal();
}

}  // namespace app
