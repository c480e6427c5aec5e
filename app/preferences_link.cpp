// preferences_link.cpp: the settings application's three messages (an action request, a step of
// recording a hot key, a settings import) and the import itself. Every message is accepted only
// when the notification layer's peer check finds it came from the settings application's own
// process, running the copy inside this bundle and owning its bus name: the object string alone can
// be written by any local process.
#include <unistd.h>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "app/settings_import.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "platform/bundle_identity.h"
#include "platform/notifications/peer_check.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/localized_format.h"

namespace app {

bool OrvanAppDelegate::isMessageFromPreferences(const platform::DistributedNotification& n,
                                                std::string_view name) const {
  if (n.name != name) return false;
  platform::PeerIdentity peer;
  peer.pid = model_.orvanPreferencesPID.load();
  if (!env_.preferencesExecutable.empty()) {
    peer.executable = env_.preferencesExecutable;
  } else if (auto own = platform::executableOfProcess(::getpid())) {
    peer.executable = platform::peerExecutableFor(*own).value_or(std::string());
  }
  peer.busName = platform::bundle::kPreferencesIdentifier;
  if (peer.executable.empty()) return false;
  return platform::isMessageFromPeer(n, peer, platform::distributedCenter());
}

void OrvanAppDelegate::preferencesPerformSelector(const platform::DistributedNotification& n) {
  if (!isMessageFromPreferences(n, "ZentilePreferences.performSelector")) return;
  const std::string selector = n.userInfo.count("selector") ? n.userInfo.at("selector").toString() : std::string();
  // No update framework runs on this system and the about panel is not built yet; both requests
  // are recognised and logged so that the others stay ignored.
  if (selector == "checkForUpdates:" || selector == "openAboutPanel:")
    qCDebug(lcApp) << "request from the settings application:" << selector.c_str();
}

void OrvanAppDelegate::preferencesShortcutRecorder(const platform::DistributedNotification& n) {
  if (!isMessageFromPreferences(n, "ZentilePreferences.shortcutRecorder")) return;
  if (!n.userInfo.count("identifier")) return;
  // The recording steps go to the hot-key hub, which joins the shell separately.
  qCDebug(lcApp) << "recording step" << n.userInfo.at("identifier").toString().c_str();
}

void OrvanAppDelegate::preferencesImportSettings(const platform::DistributedNotification& n) {
  // 1-2. A checked sender, a path, and a file that reads as a settings file; else nothing at all.
  if (!isMessageFromPreferences(n, "ZentilePreferences.importSettings")) return;
  const auto pathIt = n.userInfo.find("path");
  if (pathIt == n.userInfo.end() || pathIt->second.toString().empty()) return;
  const std::string path = pathIt->second.toString();
  const auto file = readSettingsImportFile(path);
  if (!file) {
    qCWarning(lcApp) << "the settings file" << path.c_str() << "is not one Zentile can import";
    return;
  }
  if (!file->droppedKeys.empty())
    qCWarning(lcApp) << "the settings file" << path.c_str() << "has" << file->droppedKeys.size()
                     << "values of the wrong kind; those settings return to their defaults";

  // 3. The confirmation names the whole path, so a file with a borrowed name is told apart.
  platform::AlertRequest alert;
  alert.messageText = settings::localizedFormat(texts::kImportMessageFormat, {path});
  alert.informativeText = core::localizedString(texts::kImportInformative);
  alert.buttons = {core::localizedString(texts::kImportButton), core::localizedString(texts::kCancel)};
  auto& workspace = platform::workspace();
  workspace.activate(model_.orvanPID.load(), true);
  if (platform::uiServices().runModalAlert(alert).button != platform::kAlertFirstButtonReturn) {
    openPreferences();
    return;
  }

  // 4. The settings application quits, so it does not write its own values over the imported ones.
  const int preferencesPid = model_.orvanPreferencesPID.load();
  const bool askedToQuit = preferencesPid > 0 && workspace.runningApplication(preferencesPid).has_value();
  if (askedToQuit) workspace.terminate(preferencesPid);

  // 5. Closing the open panels joins with the controllers' closing paths.
  // 6-7. A short pass, then up to half a second for the settings application to end.
  auto& rt = platform::runtime();
  rt.runFor(0.01);
  for (int i = 0; askedToQuit && i < 50; ++i) {
    const auto app = workspace.runningApplication(preferencesPid);
    if (!app || app->terminated) break;
    rt.runFor(0.01);
  }

  // 8-9.
  if (file->zentile) applyImportedZentileSettings(preferences_.store(), *file->zentile);
  if (file->preferences) {
    if (auto domain = model_.orvanPreferencesUserDefaultsController.get())
      applyImportedPreferencesSettings(*domain, *file->preferences);
  }

  // 10. Started again; a launch that fails beeps.
  openPreferences();
}

}  // namespace app
