// update_alert.cpp: the update alert's settings and texts, and the delegate showing it.
#include "app/panels/update_alert.h"

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/localized_format.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/workspace.h"

namespace app {

namespace {

// The settings of the check are not among the registered defaults: absent means off or empty.
bool storedBool(const platform::SettingsStore& store, const char* key) { return store.storedObject(key).toBool(false); }
std::string storedString(const platform::SettingsStore& store, const char* key) {
  return store.storedObject(key).toString();
}

}  // namespace

std::string updateFeedToCheck(const platform::SettingsStore& store) {
  if (!storedBool(store, kCheckForUpdatesKey)) return {};
  return storedString(store, kUpdateFeedURLKey);
}

bool updateVersionSkipped(const platform::SettingsStore& store, const ReleaseInfo& release) {
  const std::string skipped = storedString(store, kSkippedUpdateVersionKey);
  if (skipped.empty()) return false;
  const auto order = compareVersions(skipped, release.version);
  return order && *order == 0;
}

platform::AlertRequest updateAlertRequest(const ReleaseInfo& release, const std::string& currentVersion) {
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Informational;
  alert.messageText = core::localizedFormat(texts::kUpdateAlertMessageFormat, {release.version});
  alert.informativeText = core::localizedFormat(texts::kUpdateAlertInformativeFormat, {currentVersion});
  alert.buttons = {core::localizedString(texts::kUpdateAlertOpenPage), core::localizedString(texts::kUpdateAlertLater)};
  alert.showsSuppressionButton = true;
  alert.suppressionTitle = core::localizedString(texts::kUpdateAlertSkipVersion);
  return alert;
}

platform::AlertRequest noUpdateFeedAlertRequest() {
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Informational;
  alert.messageText = core::localizedString(texts::kNoUpdateFeedMessage);
  alert.informativeText = core::localizedString(texts::kNoUpdateFeedInformative);
  alert.escapeButton = 0;
  alert.opensInFront = true;  // asked for from the settings application, whose window has the focus
  return alert;
}

void OrvanAppDelegate::presentUpdateAlert(const ReleaseInfo& release, const std::string& currentVersion) {
  platform::SettingsStore& store = preferences_.store();
  if (updateVersionSkipped(store, release)) return;
  const platform::AlertResponse response =
      platform::uiServices().runModalAlert(updateAlertRequest(release, currentVersion));
  if (response.button == platform::kAlertFirstButtonReturn && !platform::workspace().openURL(release.url))
    qCWarning(lcApp) << "the release page could not be opened:" << release.url.c_str();
  if (response.suppressed) {
    store.set(kSkippedUpdateVersionKey, platform::PlistValue::string(release.version));
    updateAlertWasDismissed();
  } else {
    updateAlertDidShow();
  }
}

}  // namespace app
