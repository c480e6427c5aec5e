#include "preferences/app_delegate.h"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>

#include "platform/bundle_identity.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/peer_check.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "ui/system_panels.h"

namespace preferences {

using platform::PlistValue;

namespace {

AppDelegate* gShared = nullptr;

constexpr const char* kGoBackKeys[] = {"FlagGoBack", "GoBackMainName", "GoBackSubName", "GoBackTooltip"};

std::string canonicalPath(const std::string& path) {
  std::error_code ec;
  const auto canonical = std::filesystem::canonical(path, ec);
  return ec ? path : canonical.string();
}

}  // namespace

AppDelegate::AppDelegate(AppDelegateEnvironment environment) : env_(std::move(environment)) {
  gShared = this;
  orvanPreferencesPID_ = static_cast<std::int32_t>(::getpid());
  orvanPreferencesString_ = platform::bundle::kPreferencesName;
  orvanPreferencesIdentifier_ = platform::bundle::kPreferencesIdentifier;

  // The bundle paths from the executable: ".../Zentile.app/Contents/Preferences/Zentile
  // Preferences.app/Contents/MacOS/Zentile Preferences".
  std::string own = env_.ownExecutable;
  if (own.empty()) own = platform::executableOfProcess(::getpid()).value_or("");
  if (!own.empty()) {
    const std::filesystem::path exe(own);
    const auto bundle = exe.parent_path().parent_path().parent_path();
    orvanPreferencesPath_ = bundle.string();
    orvanPath_ = bundle.parent_path().parent_path().parent_path().string();
    orvanExecutable_ = platform::peerExecutableFor(own).value_or("");
  }

  // Zentile is the process that owns its bus name on this display and runs the Zentile of this bundle.
  if (const long pid = runningZentile(); pid > 0) {
    orvanPID_ = static_cast<std::int32_t>(pid);
    orvanString_ = platform::bundle::kZentileName;
    orvanIdentifier_ = platform::bundle::kZentileIdentifier;
  }
  if (orvanString_.empty()) orvanString_ = "Zentile";
  if (orvanIdentifier_.empty()) orvanIdentifier_ = platform::bundle::kZentileIdentifier;

  // Zentile's settings store, with the defaults Zentile registers, edited also while Zentile is away.
  zentileStore_ = env_.zentileStore ? env_.zentileStore : platform::SettingsStore::suite(orvanIdentifier_);
  settings::MyUserRegistrationDefaults::registerDefaults(*zentileStore_);
  ownDomain_ = env_.ownDomain ? env_.ownDomain : platform::SettingsStore::standard();
  settings::MyUserRegistrationDefaults::registerPreferencesDefaults(*ownDomain_);
  // Every run starts without a go-back target.
  clearGoBackTarget();
}

AppDelegate::~AppDelegate() {
  if (gShared == this) gShared = nullptr;
}

AppDelegate* AppDelegate::shared() { return gShared; }

platform::DistributedNotificationCenter& AppDelegate::center() const {
  return env_.center ? *env_.center : platform::distributedCenter();
}

void AppDelegate::beep() const {
  if (env_.beep) env_.beep();
  else QApplication::beep();
}

platform::AlertResponse AppDelegate::runModalAlert(const platform::AlertRequest& request) const {
  return env_.runAlert ? env_.runAlert(request) : ui::runAlert(request);
}

void AppDelegate::applicationDidFinishLaunching() {
  goBackObservation_ = ownDomain_->observe("FlagGoBack", [this](const std::string&, const PlistValue& v) {
    emit goBackEnabledChanged(v.isNumber() && v.toDouble() != 0);
  });
  unsavedSettingsAlerts_ = std::make_unique<ui::UnsavedSettingsAlerts>(
      std::vector<std::shared_ptr<platform::SettingsStore>>{zentileStore_, ownDomain_},
      ui::UnsavedSettingsAlerts::Texts{texts::kSettingsNotSaved, texts::kSettingsNotSavedInformativeFormat,
                                       texts::kSettingsNotSavedAtQuit, texts::kSettingsNotSavedAtQuitInformativeFormat,
                                       texts::kTryAgain, texts::kQuitWithoutSaving},
      [this](const platform::AlertRequest& alert) { return runModalAlert(alert); },
      // The change that failed is the one the user just made in this window.
      true);
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) applicationWillResignActive();
  });
  // Which of Zentile's hot keys are held, now and whenever that changes while both run.
  heldHotKeysObservation_ = center().observe(
      settings::kHeldHotKeysNotification, std::nullopt,
      [this](const platform::DistributedNotification& n) { takeHeldHotKeys(n); },
      [this](const platform::DistributedNotification& n) {
        return isMessageFromZentile(n, settings::kHeldHotKeysNotification);
      });
  if (orvanPID_ > 0)
    center().post("ZentilePreferences.performSelector", std::to_string(orvanPreferencesPID_),
                  {{"selector", PlistValue::string(settings::kReportHeldHotKeysSelector)},
                   {"sender", PlistValue::string("ZentilePreferences")}},
                  true);
  orvanLaunched = true;
}

void AppDelegate::takeHeldHotKeys(const platform::DistributedNotification& n) {
  std::vector<settings::HeldHotKeyRecord> held = settings::heldHotKeysFromUserInfo(n.userInfo);
  if (held == heldHotKeys_) return;
  heldHotKeys_ = std::move(held);
  emit heldHotKeysChanged();
}

const settings::HeldHotKeyRecord* AppDelegate::heldHotKey(const std::string& identifier) const {
  for (const settings::HeldHotKeyRecord& r : heldHotKeys_)
    if (r.identifier == identifier) return &r;
  return nullptr;
}

void AppDelegate::applicationWillTerminate() {
  clearGoBackTarget();
  ownDomain_->synchronize();
  zentileStore_->synchronize();
  if (unsavedSettingsAlerts_) unsavedSettingsAlerts_->beforeQuit();
}

void AppDelegate::applicationWillResignActive() {
  if (orvanLaunched) relay("ZentilePreferences.applicationWillResignActive");
}

void AppDelegate::relay(const char* name) { emit relayed(QString::fromLatin1(name)); }

void AppDelegate::openAboutPanel() {
  // The about panel is Zentile's; with Zentile away the request goes unanswered.
  center().post(
      "ZentilePreferences.performSelector", std::to_string(orvanPreferencesPID_),
      {{"selector", PlistValue::string("openAboutPanel:")}, {"sender", PlistValue::string("ZentilePreferences")}},
      true);
}

long AppDelegate::runningZentile() const {
  if (orvanExecutable_.empty()) return 0;
  const platform::BusNameOwner owner = center().nameOwnerProcess(platform::zentileBusName());
  if (owner.pid <= 0 || owner.executable.empty()) return 0;
  return canonicalPath(owner.executable) == canonicalPath(orvanExecutable_) ? owner.pid : 0;
}

void AppDelegate::quitZentile() {
  // The pid found at start while it still runs Zentile, else whoever runs Zentile now.
  long target = 0;
  if (orvanPID_ > 0) {
    const auto exe = platform::executableOfProcess(orvanPID_);
    if (exe && !orvanExecutable_.empty() && canonicalPath(*exe) == canonicalPath(orvanExecutable_)) target = orvanPID_;
  }
  if (target <= 0) target = runningZentile();
  if (target <= 0) {
    beep();
    return;
  }
  const bool asked = env_.terminate ? env_.terminate(target) : ::kill(static_cast<pid_t>(target), SIGTERM) == 0;
  if (!asked) beep();
}

bool AppDelegate::isMessageFromZentile(const platform::DistributedNotification& n, std::string_view name) const {
  if (n.name != name || orvanExecutable_.empty()) return false;
  // Zentile's messages carry this process's id as object (the receiver's, not the sender's).
  if (platform::objectIntegerValue(n.object) != orvanPreferencesPID_) return false;
  platform::PeerIdentity peer;
  // Decided from the process that sent this message as it is now: the pid the bus verified for the
  // sending connection, whose executable is read as the message arrives, not one found earlier.
  peer.pid = n.senderPid;
  peer.executable = orvanExecutable_;
  peer.busName = platform::zentileBusName();
  // The rest of the peer check: that process runs Zentile's executable now and its connection owns
  // Zentile's bus name, taken while it ran Zentile.
  platform::DistributedNotification fromZentile = n;
  fromZentile.object = std::to_string(peer.pid);
  return peer.pid > 0 && platform::isMessageFromPeer(fromZentile, peer, center());
}

void AppDelegate::requestNavigation(const PreferencesNavigationRequest& request) {
  emit openPreferencesSetting(request);
}

void AppDelegate::clearGoBackTarget() {
  // Only what is held: a key removed that the file never held would wait to be written as a change,
  // and at an exit that cannot write be named among the settings lost.
  for (const char* key : kGoBackKeys)
    if (!ownDomain_->storedObject(key).isNone()) ownDomain_->remove(key);
  emit goBackEnabledChanged(false);
}

void AppDelegate::setGoBackFlag(bool on) {
  if (on) {
    ownDomain_->set("FlagGoBack", PlistValue::boolean(true));
  } else {
    ownDomain_->remove("FlagGoBack");
  }
  emit goBackEnabledChanged(on);
}

bool AppDelegate::goBackEnabled() const { return ownDomain_->boolForKey("FlagGoBack"); }

void AppDelegate::goBack() {
  PreferencesNavigationRequest request;
  request.mainName = ownDomain_->stringForKey("GoBackMainName");
  request.subName = ownDomain_->stringForKey("GoBackSubName");
  if (request.mainName.empty() && request.subName.empty()) {
    clearGoBackTarget();
    return;
  }
  request.goBack = true;
  requestNavigation(request);
}

}  // namespace preferences
