#include "ui/unsaved_settings_alerts.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "core/localized_format.h"
#include "platform/runtime.h"

namespace ui {

namespace {
// Its lines are about the settings, so they go under the settings object's category name.
Q_LOGGING_CATEGORY(lcUnsavedSettings, "zentile.settings", QtWarningMsg)
}  // namespace

UnsavedSettingsAlerts::UnsavedSettingsAlerts(std::vector<std::shared_ptr<platform::SettingsStore>> stores, Texts texts,
                                             RunAlert runAlert, bool takesFocus)
    : stores_(std::move(stores)), texts_(texts), runAlert_(std::move(runAlert)), takesFocus_(takesFocus) {
  std::erase(stores_, nullptr);
  for (const auto& store : stores_) {
    platform::SettingsStore* s = store.get();
    std::weak_ptr<bool> alive = alive_;
    store->setWriteStateHandler([this, s, alive](bool failing) {
      if (alive.lock()) writeStateChanged(s, failing);
    });
  }
}

UnsavedSettingsAlerts::~UnsavedSettingsAlerts() {
  for (const auto& store : stores_) store->setWriteStateHandler(nullptr);
}

void UnsavedSettingsAlerts::failureTold() { told_ = true; }

namespace {
// Whether the store's changes are unsaved at quit: its writes fail, or its last write (which did not
// fail) found another program's lock held. A folder refused at the start, whose values are kept in
// memory only, counts as neither.
bool unsavedAtQuit(const platform::SettingsStore& store) {
  return store.writesFail() || (!store.hasUnwrittenChanges() && !store.unwrittenKeys().empty());
}
}  // namespace

std::string UnsavedSettingsAlerts::unsavedFolder() const {
  for (const auto& store : stores_)
    if (unsavedAtQuit(*store)) return std::filesystem::path(store->filePath()).parent_path().string();
  return {};
}

QString UnsavedSettingsAlerts::unsavedKeys() const {
  QStringList names;
  for (const auto& store : stores_)
    if (unsavedAtQuit(*store))
      for (const std::string& key : store->unwrittenKeys()) names << QString::fromStdString(key);
  return names.join(", ");
}

void UnsavedSettingsAlerts::writeStateChanged(platform::SettingsStore* store, bool failing) {
  if (failing) {
    if (std::find(failing_.begin(), failing_.end(), store) == failing_.end()) failing_.push_back(store);
  } else {
    std::erase(failing_, store);
  }
  if (failing_.empty()) {
    told_ = false;  // the next failure starts a new streak
    return;
  }
  if (told_ || quitting_) return;
  // Told before the alert runs: another store's failure heard while it shows is the same streak.
  told_ = true;
  const std::string folder = std::filesystem::path(store->filePath()).parent_path().string();
  qCWarning(lcUnsavedSettings).noquote() << "changed settings could not be saved in" << QString::fromStdString(folder)
                                         << "- they are kept in memory and saved as soon as the folder takes them";
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts_.message);
  alert.informativeText = core::localizedFormat(texts_.informativeFormat, {folder});
  alert.takesFocus = takesFocus_;
  alert.opensInFront = takesFocus_;
  runAlert_(alert);
}

void UnsavedSettingsAlerts::tellUnsavedAtSignal() const {
  for (const auto& store : stores_) {
    const std::vector<std::string> keys = store->unwrittenKeys();
    if (keys.empty()) continue;
    QStringList names;
    for (const std::string& key : keys) names << QString::fromStdString(key);
    const std::string folder = std::filesystem::path(store->filePath()).parent_path().string();
    qCWarning(lcUnsavedSettings).noquote() << "ended by a signal: changed settings could not be saved in"
                                           << QString::fromStdString(folder) << "and are lost:" << names.join(", ");
  }
}

void UnsavedSettingsAlerts::beforeQuit(const std::function<bool()>& signalled) {
  quitting_ = true;
  for (;;) {
    // Also a change made a moment ago, not yet tried; the other program may be writing the same
    // file as it ends too (Zentile ending its settings application), so its lock is waited for,
    // one wait for all the stores, so that the end stays short with a lock held for good.
    const double deadline = platform::runtime().uptime() + platform::SettingsStore::kExitLockWait;
    for (const auto& store : stores_) store->synchronizeAtExit(deadline - platform::runtime().uptime());
    // The session that sent the signal is ending: nobody answers a question, and a logout waits.
    if (signalled()) return tellUnsavedAtSignal();
    const std::string folder = unsavedFolder();
    if (folder.empty()) return;
    platform::AlertRequest alert;
    alert.messageText = core::localizedString(texts_.quitMessage);
    alert.informativeText = core::localizedFormat(texts_.quitInformativeFormat, {folder});
    alert.buttons = {core::localizedString(texts_.tryAgain), core::localizedString(texts_.quitAnyway)};
    alert.escapeButton = 1;
    alert.opensInFront = true;
    const bool tryAgain = runAlert_(alert).button == platform::kAlertFirstButtonReturn;
    // A signal while it was open closed it: what waits is not tried again.
    if (signalled()) return tellUnsavedAtSignal();
    if (!tryAgain) {
      qCWarning(lcUnsavedSettings).noquote()
          << "changed settings could not be saved in" << QString::fromStdString(folder)
          << "- the program quits without them:" << unsavedKeys();
      return;
    }
  }
}

}  // namespace ui
