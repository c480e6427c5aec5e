// The delegate's construction, the framework notices it follows, and its own hot keys.
#include "app/orvan_app_delegate.h"

#include "app/app_log.h"
#include "core/model/model.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"

Q_LOGGING_CATEGORY(lcApp, "zentile.app", QtWarningMsg)

namespace app {

namespace {
OrvanAppDelegate* gShared = nullptr;

// "Zentile.hotkey.moveMouseCursor" -> "moveMouseCursor".
std::string hotKeyName(const std::string& identifier) {
  static const std::string prefix = "Zentile.hotkey.";
  return identifier.rfind(prefix, 0) == 0 ? identifier.substr(prefix.size()) : identifier;
}
}  // namespace

OrvanAppDelegate* OrvanAppDelegate::sharedAppDelegate() { return gShared; }
void OrvanAppDelegate::setSharedAppDelegate(OrvanAppDelegate* delegate) { gShared = delegate; }

OrvanAppDelegate::OrvanAppDelegate(core::Model& model, settings::PreferencesController& preferences,
                                   FeatureControllers controllers, AppDelegateEnvironment environment)
    : model_(model), preferences_(preferences), controllers_(controllers), env_(std::move(environment)) {
  // The framework's notices about this application: its activation, the displays and a second
  // start by the user. Each handler itself does nothing before the launched mark.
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
  auto& workspace = platform::workspace();
  for (int token : workspaceObservers_) workspace.removeObserver(token);
  workspace.removeReopenObserver(reopenObserver_);
  platform::screens().removeScreensChangedObserver(screensObserver_);
  auto& events = platform::events();
  for (int token : monitors_) events.removeMonitor(token);
  if (eventTapToken_) events.removeTap(eventTapToken_);
  // Timers belong to the main thread, where the delegate ends.
  for (auto* timer : {&hideShowDockTimer_, &modifierFlagDoublePressTimer_, &activateNextWindowAppTimer_,
                      &activateNextWindowAppClosePanelTimer_, &accessibilityAlertTimer_,
                      &removeMutableWindowListTimer_, &inspectAXObserverTimer_}) {
    if (*timer) (*timer)->invalidate();
  }
  for (auto& [key, timer] : launchAppTimerDict_)
    if (timer) timer->invalidate();
  if (gShared == this) gShared = nullptr;
}

std::vector<ScreenSnapshotEntry> OrvanAppDelegate::beforeScreenArray() const {
  if (!semaphore_beforeScreenArray_) return beforeScreenArray_;
  core::SemaphoreLock lock(*semaphore_beforeScreenArray_);
  return beforeScreenArray_;
}

// ---- the delegate's own hot keys

void OrvanAppDelegate::registerOwnHotKey(const std::string& identifier) {
  const std::string name = hotKeyName(identifier);
  auto& store = preferences_.store();
  std::string switchKey = "Flag" + name + "ShortCut";
  switchKey[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(switchKey[4])));
  auto& hotKeys = platform::hotKeys();
  if (!store.boolForKey(switchKey)) {
    hotKeys.unregisterHotKey(identifier);
    return;
  }
  const settings::HotKeyRecord record = settings::HotKeyRecord::fromPlist(store.object(name + "HotKey"));
  if (!record.hasKey) {
    hotKeys.unregisterHotKey(identifier);
    return;
  }
  platform::HotKey hotKey;
  hotKey.identifier = identifier;
  hotKey.combo = platform::KeyCombo{record.keyCode, platform::hotKeyModifiersFromFlags(record.modifierFlags)};
  // The recently-minimised-window actions join the hub with their own Parts; until then a press
  // is only noted.
  hotKey.action = [identifier](const platform::HotKeyEvent&) { qCDebug(lcApp) << "hot key" << identifier.c_str(); };
  if (identifier == "Zentile.hotkey.moveMouseCursor")
    hotKey.action = [this](const platform::HotKeyEvent& e) { moveMouseCursor(&e); };
  if (identifier == "Zentile.hotkey.hideMouseCursor")
    hotKey.action = [this](const platform::HotKeyEvent& e) { hideMouseCursor(&e); };
  if (!hotKeys.registerHotKey(hotKey))
    qCWarning(lcApp) << "the hot key" << identifier.c_str() << "is held by another program";
}

std::optional<platform::PlistDictionary> OrvanAppDelegate::updateHotKeyRegister(const std::string& command,
                                                                                const std::string& identifier) {
  if (command == "initial" || command == "register" || command == "enableShortCut" ||
      command == "endRecording" || command == "reEnableTemporarily") {
    registerOwnHotKey(identifier);
  } else if (command == "unregister" || command == "beginRecording" || command == "temporarilyDisable") {
    platform::hotKeys().unregisterHotKey(identifier);
  } else if (command == "unregister2") {
    auto combo = platform::hotKeys().hotKeyWithIdentifier(identifier);
    platform::hotKeys().unregisterHotKey(identifier);
    if (!combo) return std::nullopt;
    return preferences_.store().dictionaryForKey(hotKeyName(identifier) + "HotKey");
  }
  return std::nullopt;
}

std::optional<settings::HotKeyRecord> OrvanAppDelegate::unregisterHotKeyForIdentifier(const std::string& identifier) {
  auto record = updateHotKeyRegister("unregister2", identifier);
  if (!record) return std::nullopt;
  return settings::HotKeyRecord::fromPlist(platform::PlistValue::dictionary(*record));
}

void OrvanAppDelegate::axObserverCallback(const platform::AXElement& element, const std::string& notification) {
  // Window tracking follows these with its own Parts; until then they are only noted.
  int pid = 0;
  if (platform::accessibility().getPid(element, pid) != platform::AXError::Success) return;
  qCDebug(lcApp) << "accessibility" << notification.c_str() << "from" << pid;
}

}  // namespace app
