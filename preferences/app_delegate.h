// app_delegate.h: the settings application's process shell, made once by main: it finds the running
// Zentile (the owner of Zentile's bus name, running the Zentile inside this program's bundle), opens
// Zentile's settings store with the registered defaults and this program's own domain, asks Zentile
// for its about panel, quits Zentile, keeps the one-step go-back state and relays in-process events
// to the panes. Panes reach it through AppDelegate::shared().
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "preferences/navigation_request.h"
#include "settings/held_hot_keys.h"
#include "ui/unsaved_settings_alerts.h"

namespace preferences {

// A pane with shortcut recorders: it hears Zentile's answers while one of its recorders has focus.
class ShortCutAnswerReceiver {
 public:
  virtual ~ShortCutAnswerReceiver() = default;
  virtual void shortCutRegisterHotKeyError(const platform::DistributedNotification& n) = 0;
  virtual void shortCutIsRecordingHotKey(const platform::DistributedNotification& n) = 0;
  virtual void shortCutDidUnregisterHotKey(const platform::DistributedNotification& n) = 0;
};

// What the delegate is built on; empty members take the process's own.
struct AppDelegateEnvironment {
  std::shared_ptr<platform::SettingsStore> zentileStore;  // Zentile's settings store (suite)
  std::shared_ptr<platform::SettingsStore> ownDomain;     // this application's own domain
  std::string ownExecutable;                              // empty: /proc/self/exe
  platform::DistributedNotificationCenter* center = nullptr;
  // Asks a process to end politely; false when refused. Empty: SIGTERM.
  std::function<bool(long pid)> terminate;
  std::function<void()> beep;  // empty: the application's beep
  // Runs a modal alert; empty: the shared widgets' alert.
  std::function<platform::AlertResponse(const platform::AlertRequest&)> runAlert;
};

class AppDelegate : public QObject {
  Q_OBJECT

 public:
  // The start-up: finds Zentile, opens both domains with their defaults and removes any go-back
  // target an earlier run left.
  explicit AppDelegate(AppDelegateEnvironment environment = {});
  ~AppDelegate() override;
  static AppDelegate* shared();

  // Launch completion: from now on the relays speak.
  void applicationDidFinishLaunching();
  // Termination: the go-back target does not outlive the run.
  void applicationWillTerminate();
  void applicationWillResignActive();

  // The application menu's actions.
  void openAboutPanel();
  void quitZentile();
  void goBack();

  // Whether a message named `name` came from the running Zentile and is meant for this process: its
  // object is this process's id, and the notification layer's peer check finds the bus-verified
  // sender to be the owner of Zentile's bus name running Zentile's executable.
  bool isMessageFromZentile(const platform::DistributedNotification& n, std::string_view name) const;

  // Posts the in-process navigation request; handled synchronously by the settings window.
  void requestNavigation(const PreferencesNavigationRequest& request);
  // Removes "FlagGoBack", "GoBackMainName", "GoBackSubName" and "GoBackTooltip".
  void clearGoBackTarget();
  // Sets or removes "FlagGoBack" alone. The go-back item and buttons hear it at once, also a pane
  // made in the middle of a navigation; the store's observation carries other programs' writes.
  void setGoBackFlag(bool on);
  bool goBackEnabled() const;

  platform::SettingsStore& preferencesUserDefaultsController() const { return *zentileStore_; }
  platform::SettingsStore& ownDefaults() const { return *ownDomain_; }
  platform::DistributedNotificationCenter& center() const;
  void beep() const;
  platform::AlertResponse runModalAlert(const platform::AlertRequest& request) const;

  bool orvanLaunched = false;
  bool shouldTerminate = true;
  bool preferencesWindowAttachSheet = false;
  std::int32_t windowOperationWindowSnapModifierFlagsType = 0;
  double preferencesWindowTitleBarHeight = 36.0;
  // The shortcut recorder that has focus, and the pane that hears Zentile's answers for it; set and
  // cleared by the recorders.
  QPointer<QObject> focusRecorder;
  ShortCutAnswerReceiver* focusRecorderPane = nullptr;

  std::int32_t orvanPreferencesPID() const { return orvanPreferencesPID_; }
  std::int32_t orvanPID() const { return orvanPID_; }
  const std::string& orvanPreferencesString() const { return orvanPreferencesString_; }
  const std::string& orvanPreferencesIdentifier() const { return orvanPreferencesIdentifier_; }
  const std::string& orvanPreferencesPath() const { return orvanPreferencesPath_; }
  const std::string& orvanString() const { return orvanString_; }
  const std::string& orvanIdentifier() const { return orvanIdentifier_; }
  const std::string& orvanPath() const { return orvanPath_; }
  // Zentile's executable inside this program's bundle; empty outside the bundle layout.
  const std::string& orvanExecutable() const { return orvanExecutable_; }
  // The pid of the process that owns Zentile's bus name and runs Zentile's executable; 0 for none.
  long runningZentile() const;

  // The hot keys the running Zentile holds switched on but cannot register, as it last told
  // ("Zentile.heldHotKeys", asked for at launch); nothing without Zentile.
  const std::vector<settings::HeldHotKeyRecord>& heldHotKeys() const { return heldHotKeys_; }
  const settings::HeldHotKeyRecord* heldHotKey(const std::string& identifier) const;
  // Zentile's message with the list (what a test hands in as Zentile would).
  void takeHeldHotKeys(const platform::DistributedNotification& n);

 signals:
  // "openPreferencesSetting": a navigation request inside this process.
  void openPreferencesSetting(const preferences::PreferencesNavigationRequest& request);
  // The relays named "ZentilePreferences." followed by the event, which panes with previews and
  // floating panels observe to close them.
  void relayed(const QString& name);
  void goBackEnabledChanged(bool enabled);
  void heldHotKeysChanged();

 private:
  void relay(const char* name);

  AppDelegateEnvironment env_;
  std::shared_ptr<platform::SettingsStore> zentileStore_;
  std::shared_ptr<platform::SettingsStore> ownDomain_;
  std::shared_ptr<platform::SettingsStore::Subscription> goBackObservation_;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> heldHotKeysObservation_;
  std::vector<settings::HeldHotKeyRecord> heldHotKeys_;
  // Tells the user when changed settings cannot be written (made at launch completion).
  std::unique_ptr<ui::UnsavedSettingsAlerts> unsavedSettingsAlerts_;
  std::int32_t orvanPreferencesPID_ = 0;
  std::int32_t orvanPID_ = 0;
  std::string orvanPreferencesString_, orvanPreferencesIdentifier_, orvanPreferencesPath_;
  std::string orvanString_, orvanIdentifier_, orvanPath_, orvanExecutable_;
};

}  // namespace preferences
