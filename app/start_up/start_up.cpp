// app/start_up/: the delegate's start-up (this file) and what it answers afterwards (life_cycle.cpp),
// both parts of OrvanAppDelegate. Zentile's entry, which makes the delegate, is composition/main.cpp.
//
// Start-up: from the end of launching to Model::orvanLaunched, in the order the rest of the shell
// relies on (facts, permissions, status item, controllers woken, tables and timers, own hot keys,
// observers, monitors and the tap, then the launched mark).
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "app/panels/accessibility_alert_window.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/accessibility.h"
#include "platform/bundle_identity.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/instance/instance_names.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/system_info.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/my_user_registration_defaults.h"

namespace app {

namespace {

constexpr double kAccessibilityPollInterval = 0.5;
// The bits of an application's observer mask, one per notification it was added for.
struct ObservedNotification {
  const char* name;
  std::uint32_t bit;
};
constexpr ObservedNotification kObservedNotifications[] = {
    {"AXWindowDeminiaturized", 32}, {"AXWindowMiniaturized", 16},  {"AXWindowCreated", 8},
    {"AXMainWindowChanged", 4},     {"AXFocusedWindowChanged", 2}, {"AXUIElementDestroyed", 1},
};

std::vector<ScreenSnapshotEntry> snapshotOf(const std::vector<platform::ScreenInfo>& screens) {
  std::vector<ScreenSnapshotEntry> list;
  list.reserve(screens.size());
  for (const auto& s : screens) list.push_back({s.displayId, s.frame, s.visibleFrame});
  return list;
}

std::string withoutExtension(const std::string& name) {
  auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool OrvanAppDelegate::settingsMirror(const std::string& key, bool& field) {
  auto& store = preferences_.store();
  platform::PlistValue value = store.object(key);
  if (value.isNone()) {
    field = false;
    return false;
  }
  field = value.toBool();
  std::weak_ptr<int> alive = alive_;
  bindings_.push_back(store.bind("values." + key, [this, alive, key](const platform::PlistValue& v) {
    if (!alive.expired()) setSettingsSwitch(key, v.toBool());
  }));
  return true;
}

void OrvanAppDelegate::applicationDidFinishLaunching() {
  platform::Runtime& rt = platform::runtime();
  auto& workspace = platform::workspace();
  auto& info = platform::systemInfo();
  // The message at the end of start-up names the keys refused during this start-up only.
  HotKeyRegistrar::takeRefusedHotKeys();

  // 1. Facts of both processes.
  model_.orvanPID = info.processIdentifier();
  model_.orvanString.set(info.processName());
  model_.orvanIdentifier.set(info.bundleIdentifier());
  const std::string bundlePath = env_.bundlePath.empty() ? info.bundlePath() : env_.bundlePath;
  model_.orvanPath.set(bundlePath);
  model_.orvanPreferencesPID = 0;
  model_.orvanPreferencesIdentifier.set(platform::bundle::kPreferencesIdentifier);
  const std::string preferencesPath = bundlePath + "/" + platform::bundle::kPreferencesRelativePath;
  model_.orvanPreferencesPath.set(preferencesPath);
  model_.orvanPreferencesString.set(withoutExtension(workspace.displayNameAtPath(preferencesPath)));
  followSystemAppearance();

  // 2. The settings application's own domain.
  auto preferencesDomain = env_.preferencesDomain
                               ? env_.preferencesDomain
                               : platform::SettingsStore::suite(platform::bundle::kPreferencesIdentifier);
  settings::MyUserRegistrationDefaults::registerPreferencesDefaults(*preferencesDomain);
  model_.orvanPreferencesUserDefaultsController.set(preferencesDomain);
  unsavedSettingsAlerts_ = std::make_unique<ui::UnsavedSettingsAlerts>(
      std::vector<std::shared_ptr<platform::SettingsStore>>{preferences_.store().shared_from_this(), preferencesDomain},
      ui::UnsavedSettingsAlerts::Texts{texts::kSettingsNotSaved, texts::kSettingsNotSavedInformativeFormat,
                                       texts::kSettingsNotSavedAtQuit, texts::kSettingsNotSavedAtQuitInformativeFormat,
                                       texts::kTryAgain, texts::kQuitWithoutSaving},
      [](const platform::AlertRequest& alert) { return platform::uiServices().runModalAlert(alert); },
      // Zentile's own writes mostly follow no request of the moment: the alert leaves the focus where it is.
      false);

  // 3.
  dockRequestCount_ = 0;
  statusMenuOpenCount_ = 0;

  // 4. 10.13 releases the alert window when it closes.
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion10_14 && env_.accessibilityAlertWindow)
    env_.accessibilityAlertWindow->setOneShot(true);

  // 5-6. Accessibility, holding the user in the alert while it is missing.
  accessibilityAPIEnabled_ = platform::permissions().accessibilityTrusted(true);
  if (!accessibilityAPIEnabled_ && !runAccessibilityAlert()) return;

  // 7. Screen recording.
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion10_15 &&
      !preferences_.store().boolForKey("FlagScreenCaptureAlertAsk"))
    askScreenRecording();

  // 8. The status item, then a short pass so it is drawn before the controllers wake.
  settingsMirror("FlagMenuDoNotShowInMenuBar", flagMenuDoNotShowInMenuBar_);
  if (!flagMenuDoNotShowInMenuBar_) {
    setupStatusItem();
    rt.runFor(0.01);
  }

  // 9. The system's own space-switching shortcuts, when the user gave them to Zentile.
  settingsMirror("FlagDisableSystemKeyboardShortcut", flagDisableSystemKeyboardShortcut_);
  if (flagDisableSystemKeyboardShortcut_) {
    platform::windowServer().setSymbolicHotKeyEnabled(1, false);
    platform::windowServer().setSymbolicHotKeyEnabled(2, false);
  }

  // 10-11.
  wakeControllers();
  setSharedAppDelegate(this);

  // 12-13.
  beforeScreenArray_ = snapshotOf(platform::screens().screens());
  appUIElementDestroyedCountDict_.clear();
  launchAppTimerDict_.clear();
  addRemoveMutableWindowListAppCountDict_.clear();
  runningLaunchAppPIDSet_.clear();
  runningAddRemoveMutableWindowListAppPIDSet_.clear();
  semaphore_appUIElementDestroyedCountDict_ = rt.makeSemaphore(1);
  semaphore_runningLaunchAppPIDSet_ = rt.makeSemaphore(1);
  semaphore_modifierFlagDoublePressTimer_ = rt.makeSemaphore(1);
  semaphore_beforeScreenArray_ = rt.makeSemaphore(1);

  // 14.
  resetParameters();
  deactivateAppPID_ = 0;
  executeHoldCommandKey_ = false;
  leftMouseUpTimestamp_ = 0;

  // 15-16. The shared window list: its first build and its pruning belong to window tracking,
  // which joins with its own Parts; the schedule is kept here.
  std::weak_ptr<int> alive = alive_;
  rt.after(0.1, [this, alive] {
    if (alive.expired()) return;
    WindowListRefreshRequest request;
    request.sender = 1;
    preAddRemoveMutableWindowList(request);
  });
  removeMutableWindowListTimer_ =
      rt.scheduleTimer({600, true, 0, platform::RunLoopMode::Default}, [this, alive](platform::Timer&) {
        if (!alive.expired()) scheduledRemoveMutableWindowList(true);
      });

  // 17-19. Application behaviours the switches arm.
  settingsMirror("FlagDock", flagDock_);
  if (flagDock_) {
    const auto front = workspace.frontmostApplication();
    DockAutoHideRequest request{++dockRequestCount_, front ? front->pid : 0, "applicationDidFinishLaunching", {}, 0};
    rt.async([this, alive, request] {
      if (!alive.expired()) hideShowDock(request);
    });
  }
  settingsMirror("FlagAutoResizeReposition", flagAutoResizeReposition_);
  settingsMirror("FlagDeactivateApp", flagDeactivateApp_);
  enableDeactivateApp();

  // 20-21.
  temporarilyDisabledHotKeyIdentifierArray_.clear();
  preferencesIsRecordingHotKey_ = preferencesDomain->boolForKey("PreferencesIsRecordingHotKey");
  bindings_.push_back(
      preferencesDomain->bind("values.PreferencesIsRecordingHotKey", [this, alive](const platform::PlistValue& v) {
        if (alive.expired()) return;
        preferencesIsRecordingHotKey_ = v.toBool();
        // From here a hot key pressed is told to the settings application instead of acting.
        qCDebug(lcApp) << "the settings application records a hot key:" << preferencesIsRecordingHotKey_;
      }));

  // 22. Own hot keys.
  for (const char* identifier :
       {"Zentile.hotkey.moveMouseCursor", "Zentile.hotkey.hideMouseCursor", "Zentile.hotkey.recentlyMinimizedWindow",
        "Zentile.hotkey.recentlyMinimizedWindowMenu"})
    updateHotKeyRegister("initial", identifier);

  // 23-24. The held-key panel and the recently-minimised menu arrive with their Parts.
  recentlyMinimizedWindowStatusItem_.reset();
  minimizedWindowListArray_.clear();
  settingsMirror("FlagRecentlyMinimizedWindowMenuShowInMenuBar", flagRecentlyMinimizedWindowMenuShowInMenuBar_);
  if (flagRecentlyMinimizedWindowMenuShowInMenuBar_) updateRecentlyMinimizedWindowStatusItem();

  subApplicationDidFinishLaunching();
  watchSystemColors();

  // 35-36.
  platform::accessibility().setMessagingTimeout(platform::accessibility().createSystemWide(), 3.0);
  model_.orvanLaunched = true;
  reportRefusedHotKeys();
}

namespace {
// Tells the delegate when the application's palette (the system colours) changes.
class SystemColorsWatch : public QObject {
 public:
  explicit SystemColorsWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange && changed_)
      changed_();
    return false;
  }

 private:
  std::function<void()> changed_;
};
}  // namespace

void OrvanAppDelegate::watchSystemColors() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || systemColorsWatch_) return;
  systemColorsWatch_ = std::make_shared<SystemColorsWatch>([this] { didChangeSystemColors(); });
  app->installEventFilter(systemColorsWatch_.get());
}

void OrvanAppDelegate::followSystemAppearance() {
  const auto take = [] { MyMethod::updateSystemAppearance(platform::uiServices().appearance()); };
  take();
  if (!appearanceObserver_) appearanceObserver_ = platform::uiServices().addAppearanceObserver(take);
}

void OrvanAppDelegate::didChangeSystemColors() {
  if (auto* c = controllers_.hotCornerController) c->hotCornerDidChangeSystemColors();
  if (auto* c = controllers_.windowOperationController) c->windowOperationDidChangeSystemColors();
  if (auto* c = controllers_.windowOperationTweakController) c->windowOperationTweakDidChangeSystemColors();
  if (auto* c = controllers_.mouseOperationController) c->mouseOperationDidChangeSystemColors();
}

bool OrvanAppDelegate::runAccessibilityAlert() {
  platform::Runtime& rt = platform::runtime();
  AccessibilityAlertWindow* window = env_.accessibilityAlertWindow;
  auto& permissions = platform::permissions();
  if (window) {
    std::optional<platform::ScreenInfo> main = platform::screens().mainScreen();
    const platform::Rect visible = main ? main->visibleFrame : platform::Rect();
    if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13) {
      window->setInformativeText(core::localizedString(texts::kAccessibilityInformative1300));
      window->setOpenButtonTitle(core::localizedString(texts::kOpenSystemSettings));
    }
    const platform::Size size = window->size();
    window->setFrameOrigin({std::floor(visible.origin.x + visible.size.width / 2 - size.width / 2),
                            visible.origin.y + visible.size.height - size.height});
    window->onQuit = [this] { stopModal(ModalResponse::Stop); };
    window->onContinue = [this] { stopModal(ModalResponse::Abort); };
    window->onOpen = [this] { openSystemPreferences(); };
  }
  if (accessibilityAlertTimer_) accessibilityAlertTimer_->invalidate();
  accessibilityAlertTimer_ =
      rt.scheduleTimer({kAccessibilityPollInterval, true, 0.05, platform::RunLoopMode::ModalPanel},
                       [this](platform::Timer& timer) { timerAccessibilityAlert(timer); });
  for (;;) {
    platform::workspace().activate(model_.orvanPID.load(), true);
    if (window) window->makeKeyAndOrderFront();
    runModal();
    if (modalResponse_ == ModalResponse::Stop) {
      if (accessibilityAlertTimer_) accessibilityAlertTimer_->invalidate();
      accessibilityAlertTimer_.reset();
      if (window) window->close();
      if (env_.terminate) env_.terminate();
      return false;
    }
    if (window) window->close();
    if (accessibilityAPIEnabled_) break;
    if (permissions.accessibilityTrusted(false)) {
      accessibilityAPIEnabled_ = true;
      break;
    }
  }
  if (accessibilityAlertTimer_) accessibilityAlertTimer_->invalidate();
  accessibilityAlertTimer_.reset();
  return true;
}

void OrvanAppDelegate::runModal() {
  modalResponse_ = ModalResponse::None;
  // The modal loop runs the main queue and the modal-panel timers until a button or the trust
  // poll ends it.
  while (modalResponse_ == ModalResponse::None) platform::runtime().runFor(0.05, platform::RunLoopMode::ModalPanel);
}

void OrvanAppDelegate::timerAccessibilityAlert(platform::Timer& timer) {
  if (accessibilityAPIEnabled_) {
    timer.invalidate();
    accessibilityAlertTimer_.reset();
    return;
  }
  if (platform::permissions().accessibilityTrusted(false)) {
    accessibilityAPIEnabled_ = true;
    stopModal(ModalResponse::Abort);
  }
}

void OrvanAppDelegate::openSystemPreferences() {
  platform::permissions().openPrivacySettings(platform::PrivacyPane::Accessibility);
}

void OrvanAppDelegate::askScreenRecording() {
  auto& permissions = platform::permissions();
  const bool allowed = MyMethod::systemVersion() == MyMethod::kSystemVersion10_15
                           ? permissions.probeScreenRecording()
                           : permissions.requestScreenRecording();
  if (allowed) return;
  const bool modern = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Critical;
  alert.messageText = core::localizedString(texts::kScreenCaptureMessage);
  alert.informativeText =
      core::localizedString(modern ? texts::kScreenCaptureInformative1300 : texts::kScreenCaptureInformative);
  alert.buttons = {core::localizedString(modern ? texts::kOpenSystemSettings : texts::kOpenSystemPreferences),
                   core::localizedString(texts::kClose)};
  alert.showsSuppressionButton = true;
  platform::workspace().activate(model_.orvanPID.load(), true);
  const platform::AlertResponse response = platform::uiServices().runModalAlert(alert);
  if (response.button == platform::kAlertFirstButtonReturn)
    permissions.openPrivacySettings(platform::PrivacyPane::ScreenRecording);
  if (response.suppressed) {
    preferences_.store().set("FlagScreenCaptureAlertAsk", platform::PlistValue::boolean(true));
    preferences_.store().synchronize();
  }
}

void OrvanAppDelegate::setupStatusItem() {
  // The item is made whether or not a tray runs; it appears when one starts.
  statusItem_ = platform::uiServices().createStatusItem();
  if (!statusItem_) return;
  statusItem_->setImage(ui::statusItemTrayImage(ui::statusItemTemplateImage("ZentileIconTemplate")));
  statusItem_->setToolTip(platform::bundle::kZentileName);
  if (!statusMenu_) statusMenu_ = makeStatusMenu();
  statusItem_->setMenu(statusMenu_->menu());
  statusItem_->setVisible(true);
  // A notice: whatever the person is doing meanwhile (a list, another message, the settings
  // window) keeps its keys, and it shows above the settings window all the same.
  statusItemPlaceWatch_ = std::make_unique<StatusItemPlaceWatch>(
      statusItem_, [](std::shared_ptr<platform::AlertCloser> closer, bool unseen) {
        platform::uiServices().showNotice(noTrayAlert(std::move(closer), unseen));
      });
  statusItemPlaceWatch_->start();
}

void OrvanAppDelegate::wakeControllers() {
  auto wake = [this](FeatureController* controller) {
    if (!controller) return;
    controller->setDelegate(this);
    controller->setShellServices(shellServices_);
    controller->awakeFromOrvan();
  };
  wake(controllers_.mouseOperationController);
  wake(controllers_.hotCornerController);
  wake(controllers_.windowListController);
  wake(controllers_.menuBarController);
  // The engine wakes the split assist and the tweak overlay inside its own wake-up.
  wake(controllers_.windowOperationController);
  wake(controllers_.desktopWindowsController);
  wake(controllers_.focusWindowController);
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13) wake(controllers_.stageManagerController);
  wake(controllers_.warpMouseCursorController);
  wake(controllers_.quickTimePlayerController);
  wake(controllers_.applicationController);
  preferences_.setDelegate(this);
  wake(controllers_.workflowInputController);
  for (FeatureController* other : controllers_.others) wake(other);
}

void OrvanAppDelegate::resetParameters() {
  runningWindowResizeReposition_ = false;
  isStatusMenuOpen_ = false;
  model_.runningDidSpaceChange = false;
  model_.runningOpenWindowList = false;
  model_.runningShowPopupContextMenu = false;
  model_.runningHotKeyCycleWindows = false;
  model_.runningMouseMove = false;
  {
    core::SemaphoreLock lock(*semaphore_runningLaunchAppPIDSet_);
    runningLaunchAppPIDSet_.clear();
  }
  runningAddRemoveMutableWindowListAppPIDSet_.clear();
  beforeFullScreenAppPID_ = 0;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    model_.windowRectListDict().clear();
  }
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    model_.windowElementDict().clear();
  }
  if (model_.modifierFlagDoublePressArray()) model_.modifierFlagDoublePressArray()->clear();
  model_.moveDisplayWindowRectListDict().clear();
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    model_.mutableWindowListArray().clear();
    model_.windowListArrayAddIndex = controllers_.windowListController
                                         ? controllers_.windowListController->initializeWindowListArrayAddIndexList()
                                         : 0;
  }
  model_.changingWindow = false;
  model_.changingWindowSpaces = -1;
}

void OrvanAppDelegate::subApplicationDidFinishLaunching() {
  platform::Runtime& rt = platform::runtime();
  auto& workspace = platform::workspace();
  std::weak_ptr<int> alive = alive_;

  // 25-26. One observer per regular application, made in parallel; the start waits for all.
  axObserverNotificationAppDict_.clear();
  {
    auto group = rt.makeGroup();
    auto jobsLock = rt.makeSemaphore(1);
    for (const auto& application : workspace.runningApplications()) {
      if (application.pid <= 0 || application.activationPolicy != platform::ActivationPolicy::Regular) continue;
      const int pid = application.pid;
      group->async(platform::QoS::UserInteractive, [this, pid, jobsLock, alive] {
        auto& ax = platform::accessibility();
        std::shared_ptr<platform::AXObserver> observer;
        const auto callback = [alive](const platform::AXElement& element, const std::string& notification) {
          if (!alive.expired() && sharedAppDelegate()) sharedAppDelegate()->axObserverCallback(element, notification);
        };
        if (ax.createObserver(pid, callback, observer) != platform::AXError::Success || !observer) return;
        const platform::AXElement appElement = ax.createApplication(pid);
        std::uint32_t mask = 0;
        for (const auto& n : kObservedNotifications)
          if (observer->addNotification(appElement, n.name) == platform::AXError::Success) mask += n.bit;
        if (mask == 0) return;
        core::SemaphoreLock lock(*jobsLock);
        axObservers_[pid] = observer;
        axObserverNotificationAppDict_[std::to_string(pid)] = mask;
      });
    }
    group->wait();
  }

  // 27. Finder.
  auto finders = workspace.runningApplications("com.apple.finder");
  if (!finders.empty()) {
    model_.finderPID = finders.front().pid;
  } else {
    for (const auto& application : workspace.runningApplications()) {
      if (application.bundleIdentifier == "com.apple.finder") {
        model_.finderPID = application.pid;
        break;
      }
    }
  }

  // 28. The settings application, only the copy inside this bundle.
  for (const auto& application : workspace.runningApplications()) {
    if (isPreferencesApplication(application)) {
      model_.orvanPreferencesPID = application.pid;
      break;
    }
  }

  // 29. The hourly audit of the observers joins with window tracking.
  inspectAXObserverTimer_ =
      rt.scheduleTimer({3600, true, 0, platform::RunLoopMode::Default}, [this, alive](platform::Timer&) {
        if (!alive.expired()) inspectAXObserverNotificationApp(true);
      });

  // 30-32.
  installWorkspaceObservers();
  installPreferencesObservers();

  // 33-34.
  installMouseMonitors();
  settingsMirror("FlagModifierFlagDoublePress", flagModifierFlagDoublePress_);
  enableModifierFlagDoublePress();
  bindings_.push_back(
      preferences_.store().bind("values.FlagModifierFlagDoublePress", [this, alive](const platform::PlistValue& v) {
        if (alive.expired()) return;
        flagModifierFlagDoublePress_ = v.toBool();
        enableModifierFlagDoublePress();
      }));
  auto preferencesDomain = model_.orvanPreferencesUserDefaultsController.get();
  preferencesIsMeasuringModifierKey_ = preferencesDomain->boolForKey("PreferencesIsMeasuringModifierKey");
  bindings_.push_back(
      preferencesDomain->bind("values.PreferencesIsMeasuringModifierKey", [this, alive](const platform::PlistValue& v) {
        if (!alive.expired()) preferencesIsMeasuringModifierKey_ = v.toBool();
      }));
  createEventTap();
}

void OrvanAppDelegate::installWorkspaceObservers() {
  // Window tracking's handlers join with their own Parts; the seven observations are made here.
  auto& workspace = platform::workspace();
  using N = platform::WorkspaceNotification;
  for (N n : {N::DidDeactivateApplication, N::DidActivateApplication, N::WillLaunchApplication, N::DidLaunchApplication,
              N::DidTerminateApplication, N::ActiveSpaceDidChange, N::DidHideApplication}) {
    workspaceObservers_.push_back(workspace.addObserver(n, [this, n](const platform::WorkspaceEvent& e) {
      // The settings application's process id follows its launches and ends.
      if (!e.application) {
        handleWorkspaceEvent(n, e);
        return;
      }
      if (n == N::DidLaunchApplication && isPreferencesApplication(*e.application))
        model_.orvanPreferencesPID = e.application->pid;
      if (n == N::DidTerminateApplication && e.application->pid == model_.orvanPreferencesPID.load())
        model_.orvanPreferencesPID = 0;
      handleWorkspaceEvent(n, e);
    }));
  }
}

void OrvanAppDelegate::installPreferencesObservers() {
  // Each message's sender is checked before its payload is decoded, and again by its handler
  // (app/preferences_link/preferences_link.cpp). The settings application's bus name is followed from now on, so the
  // check sees the moment it changes hands.
  auto& center = platform::distributedCenter();
  center.nameOwnerProcess(platform::preferencesBusName());
  // The settings application hears of every change of the held hot keys while it runs.
  HotKeyRegistrar::setHeldHotKeysChanged([this] { heldHotKeysChanged(); });
  using Handler = void (OrvanAppDelegate::*)(const platform::DistributedNotification&);
  const std::pair<const char*, Handler> handlers[] = {
      {"ZentilePreferences.performSelector", &OrvanAppDelegate::preferencesPerformSelector},
      {"ZentilePreferences.shortcutRecorder", &OrvanAppDelegate::preferencesShortcutRecorder},
      {"ZentilePreferences.importSettings", &OrvanAppDelegate::preferencesImportSettings},
  };
  std::weak_ptr<int> alive = alive_;
  for (const auto& entry : handlers) {
    const Handler handler = entry.second;
    const std::string name = entry.first;
    distributedObservers_.push_back(center.observe(
        name, std::nullopt,
        [this, alive, handler](const platform::DistributedNotification& n) {
          if (!alive.expired()) (this->*handler)(n);
        },
        [this, alive, name](const platform::DistributedNotification& n) {
          return !alive.expired() && isMessageFromPreferences(n, name);
        }));
  }
}

}  // namespace app
