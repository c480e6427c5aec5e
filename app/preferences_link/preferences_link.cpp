// app/preferences_link/: the shell's link to the settings application: its messages and opening it
// on a page (this file, a part of OrvanAppDelegate, and preferences_navigation.h), and the settings
// import it asks for.
//
// preferences_link.cpp: the settings application's three messages (an action request, a step of
// recording a hot key, a settings import) and the import itself. Every message is accepted only
// when the notification layer's peer check finds it came from the settings application's own
// process, running the copy inside this bundle and owning its bus name: the object string alone can
// be written by any local process.
#include <unistd.h>

#include <filesystem>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/orvan_app_delegate.h"
#include "app/preferences_link/settings_import.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "platform/bundle_identity.h"
#include "platform/hot_keys.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/peer_check.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/held_hot_keys.h"
#include "settings/my_user_registration_defaults.h"

namespace app {

std::string OrvanAppDelegate::preferencesExecutable() const {
  if (!env_.preferencesExecutable.empty()) return env_.preferencesExecutable;
  if (auto own = platform::executableOfProcess(::getpid())) return platform::peerExecutableFor(*own).value_or("");
  return {};
}

bool OrvanAppDelegate::isPreferencesApplication(const platform::RunningApplication& application) const {
  if (!application.bundlePath.empty() && application.bundlePath == model_.orvanPreferencesPath.get()) return true;
  // Where applications have no bundle folder (X11), the settings application is told by its
  // executable: the copy inside this bundle.
  if (application.executablePath.empty()) return false;
  const std::string expected = preferencesExecutable();
  if (expected.empty()) return false;
  std::error_code ec;
  const auto canonical = std::filesystem::canonical(expected, ec);
  return !ec && application.executablePath == canonical.string();
}

bool OrvanAppDelegate::isMessageFromPreferences(const platform::DistributedNotification& n,
                                                std::string_view name) const {
  if (n.name != name) return false;
  platform::PeerIdentity peer;
  // Decided from the process that sent this message, as it is now: the pid the bus verified for
  // the sending connection, whose executable is read as the message arrives. The pid kept from the
  // windows seen (a window's _NET_WM_PID, which any client may write) plays no part.
  peer.pid = n.senderPid;
  peer.executable = preferencesExecutable();
  peer.busName = platform::preferencesBusName();
  // And signed with the key the settings application gave over its link, which a process that
  // merely shares its bus connection does not have.
  peer.link = env_.preferencesLink;
  if (peer.executable.empty()) return false;
  auto& center = platform::distributedCenter();
  if (platform::isMessageFromPeer(n, peer, center)) return true;
  if (n.receipt != 0 && n.receipt != lastRefusedReceipt_) {
    lastRefusedReceipt_ = n.receipt;
    // Every display's settings application posts on a bus the displays may share: its messages
    // are for its own display's Zentile, and no intrusion here.
    if (platform::isMessageFromPeerOfAnotherDisplay(n, peer, platform::bundle::kPreferencesIdentifier, center))
      qCDebug(lcApp).noquote() << "left" << QString::fromStdString(n.name) << "of process" << n.senderPid
                               << "alone: it is the settings application of another display";
    else
      qCWarning(lcApp).noquote() << "refused" << QString::fromStdString(n.name) << "from process" << n.senderPid
                                 << "- it is not the settings application's own";
  }
  return false;
}

void OrvanAppDelegate::preferencesPerformSelector(const platform::DistributedNotification& n) {
  if (!isMessageFromPreferences(n, "ZentilePreferences.performSelector")) return;
  const auto it = n.userInfo.find("selector");
  const std::string selector = it != n.userInfo.end() ? it->second.toString() : std::string();
  if (selector == "openAboutPanel:") return openAboutPanel();
  // A settings window that just opened asks which keys it must show as held.
  if (selector == settings::kReportHeldHotKeysSelector) return postHeldHotKeys(n.senderPid);
  if (selector == "checkForUpdates:") {
    if (env_.checkForUpdates) env_.checkForUpdates();
    else qCWarning(lcApp) << "the settings application asked for an update check, which this program cannot make";
  }
}

void OrvanAppDelegate::postHeldHotKeys(long pid) {
  if (pid < 1) return;
  const auto held = HotKeyRegistrar::heldHotKeys();
  std::string names;
  for (const auto& h : held) names += " " + h.identifier;
  qCDebug(lcApp).noquote() << "told the settings application of" << held.size() << ("held hot keys:" + names).c_str();
  platform::distributedCenter().post(settings::kHeldHotKeysNotification, std::to_string(pid),
                                     settings::heldHotKeysUserInfo(held), true);
}

void OrvanAppDelegate::heldHotKeysChanged() {
  // One message for the changes of a turn (every hot key's "initial" at start-up is one turn).
  if (heldHotKeysPostPending_) return;
  heldHotKeysPostPending_ = true;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive] {
    if (alive.expired()) return;
    heldHotKeysPostPending_ = false;
    const int pid = model_.orvanPreferencesPID.load();
    if (pid > 0 && platform::workspace().runningApplication(pid)) postHeldHotKeys(pid);
  });
}

void OrvanAppDelegate::preferencesShortcutRecorder(const platform::DistributedNotification& n) {
  if (!isMessageFromPreferences(n, "ZentilePreferences.shortcutRecorder")) return;
  const auto identifier = n.userInfo.find("identifier");
  if (identifier == n.userInfo.end()) return;
  // The settings application wrote the record before it posted; the file watch may not have
  // brought it in yet, and the registrar must read the new record, not the one it replaces.
  preferences_.store().reloadFromDisk();
  const auto command = n.userInfo.find("sender");
  updateControllerHotkey(command != n.userInfo.end() ? command->second.toString() : std::string(),
                         identifier->second.toString());
}

void OrvanAppDelegate::preferencesImportSettings(const platform::DistributedNotification& n) {
  // 1-2. A checked sender, a path, and a file that reads as a settings file; else nothing at all.
  if (!isMessageFromPreferences(n, "ZentilePreferences.importSettings")) return;
  if (importAlertOpen_) return platform::uiServices().beep();
  const auto pathIt = n.userInfo.find("path");
  if (pathIt == n.userInfo.end() || pathIt->second.toString().empty()) return;
  const std::string path = pathIt->second.toString();
  // The file is read on a background queue: a path the user picked may name a slow disk, a pipe
  // or a device, and the main thread must not wait on it.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInitiated, [this, alive, path] {
    auto file = readSettingsImportFile(path);
    platform::runtime().async([this, alive, path, file = std::move(file)] {
      if (!alive.expired()) importSettingsFile(path, file);
    });
  });
}

void OrvanAppDelegate::importSettingsFile(const std::string& path, const std::optional<SettingsImportFile>& file) {
  if (!file) {
    qCWarning(lcApp) << "the settings file" << path.c_str() << "is not one Zentile can import";
    return;
  }
  if (!file->droppedKeys.empty())
    qCWarning(lcApp) << "the settings file" << path.c_str() << "has" << file->droppedKeys.size()
                     << "values of the wrong kind; those settings return to their defaults";

  // One confirmation at a time: a request read while one was open is refused as the others are.
  if (importAlertOpen_) return platform::uiServices().beep();
  // A file in another form would reset every setting to its default and set none: it is refused,
  // and the user told why, rather than asked to import nothing.
  if (file->namesNoSettings) {
    qCWarning(lcApp) << "the settings file" << path.c_str() << "holds no settings of Zentile's";
    platform::AlertRequest refusal;
    refusal.messageText = core::localizedFormat(texts::kImportNoSettingsFormat, {path});
    refusal.informativeText = core::localizedString(texts::kImportNoSettingsInformative);
    refusal.escapeButton = 0;
    refusal.opensInFront = true;
    importAlertOpen_ = true;
    platform::uiServices().runModalAlert(refusal);
    importAlertOpen_ = false;
    return;
  }

  // 3. The confirmation names the whole path, so a file with a borrowed name is told apart.
  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(texts::kImportMessageFormat, {path});
  alert.informativeText = core::localizedString(texts::kImportInformative);
  alert.buttons = {core::localizedString(texts::kImportButton), core::localizedString(texts::kCancel)};
  alert.escapeButton = 1;
  // Every program the file would run is named, and stays off unless the user ticks the box: a file
  // from elsewhere must not choose what a double press or a favourite starts.
  if (!file->programs.empty()) {
    std::string list;
    for (const ImportedProgram& program : file->programs) list += "\n" + program.path;
    alert.informativeText += "\n\n" + core::localizedFormat(texts::kImportProgramsFormat, {list.substr(1)});
    alert.showsSuppressionButton = true;
    alert.suppressionTitle = core::localizedString(texts::kImportProgramsAllowed);
  }
  // The settings window the user just used has the focus: the answer is asked for in front of it.
  alert.opensInFront = true;
  auto& workspace = platform::workspace();
  workspace.activate(model_.orvanPID.load(), true);
  importAlertOpen_ = true;
  const platform::AlertResponse response = platform::uiServices().runModalAlert(alert);
  importAlertOpen_ = false;
  if (response.button != platform::kAlertFirstButtonReturn) {
    openPreferences();
    return;
  }
  const bool programsAllowed = !file->programs.empty() && response.suppressed;

  // 4. The settings application quits, so it does not write its own values over the imported ones.
  const int preferencesPid = model_.orvanPreferencesPID.load();
  const bool askedToQuit = preferencesPid > 0 && workspace.runningApplication(preferencesPid).has_value();
  if (askedToQuit) workspace.terminate(preferencesPid);

  // 5.
  closePanelsBeforeImport();
  // 6-7. A short pass, then up to half a second for the settings application to end.
  auto& rt = platform::runtime();
  rt.runFor(0.01);
  for (int i = 0; askedToQuit && i < 50; ++i) {
    const auto app = workspace.runningApplication(preferencesPid);
    if (!app || app->terminated) break;
    rt.runFor(0.01);
  }

  // 8-9.
  bool saved = true;
  if (file->zentile) {
    saved = applyImportedZentileSettings(
        preferences_.store(),
        programsAllowed ? *file->zentile : withoutPrograms(*file->zentile, preferences_.store().storedValues()));
    // What the controllers keep outside their bindings, then every hot key from the new values.
    auto& store = preferences_.store();
    if (auto* c = controllers_.windowListController) c->initializeUserDefaults(store);
    if (auto* c = controllers_.menuBarController) c->initializeUserDefaults(store);
    if (auto* c = controllers_.windowOperationController) c->initializeUserDefaults(store);
    if (auto* c = controllers_.applicationController) c->initializeUserDefaults(store);
    registerHotKeysAfterImport();
  }
  if (file->preferences) {
    if (auto domain = model_.orvanPreferencesUserDefaultsController.get())
      saved = applyImportedPreferencesSettings(*domain, *file->preferences) && saved;
  }
  // Confirmed, yet not on disk: the user learns it now, not from a log line when Zentile quits.
  if (!saved) {
    const std::string folder = std::filesystem::path(preferences_.store().filePath()).parent_path().string();
    qCWarning(lcApp) << "the imported settings could not be saved in" << folder.c_str()
                     << "- they are in use and Zentile keeps trying to save them";
    // This message is the one for the failure: no second one as the store reports it.
    if (unsavedSettingsAlerts_) unsavedSettingsAlerts_->failureTold();
    platform::AlertRequest notSaved;
    notSaved.messageText = core::localizedString(texts::kImportNotSaved);
    notSaved.informativeText = core::localizedFormat(texts::kImportNotSavedInformativeFormat, {folder});
    notSaved.opensInFront = true;
    importAlertOpen_ = true;
    platform::uiServices().runModalAlert(notSaved);
    importAlertOpen_ = false;
  }

  // 10. Started again; a launch that fails beeps.
  openPreferences();
}

void OrvanAppDelegate::closePanelsBeforeImport() {
  // A panel's own closing path runs, so nothing it would save on closing is written over the
  // imported values afterwards; a panel that is not on screen is closed through its handler.
  const auto closeByPanelRule = [](core::OwnWindow* panel, auto&& willClose) {
    if (!panel) return;
    if (panel->isVisible()) panel->close();
    else willClose(panel);
  };
  const auto closeIfVisible = [](core::OwnWindow* panel) {
    if (panel && panel->isVisible()) panel->close();
  };
  const auto& c = controllers_;
  if (c.applicationController) c.applicationController->closeApplicationToolWindows();
  if (c.menuBarController) c.menuBarController->closeEditFavoriteMenuBarItemPanel();
  if (c.windowOperationController) c.windowOperationController->closeEditWindowOperationPresetItemPanel();
  if (model_.runningOpenWindowList && c.windowListController) {
    auto* list = c.windowListController;
    const auto willClose = [list](core::OwnWindow* p) { list->windowWillClose(p, CloseReason::SelfWindowWillClose); };
    closeByPanelRule(list->windowListPanel(), willClose);
    closeByPanelRule(list->windowListPreviousWindowPanel(), willClose);
  }
  if (model_.runningHotKeyCycleWindows && c.desktopWindowsController) {
    auto* desktop = c.desktopWindowsController;
    closeByPanelRule(desktop->hotKeyCycleWindowsPanel(),
                     [desktop](core::OwnWindow* p) { desktop->windowWillClose(p, CloseReason::SelfWindowWillClose); });
  }
  if (model_.runningWindowOperationAssist && c.windowOperationAssistController) {
    auto* assist = c.windowOperationAssistController;
    closeByPanelRule(assist->windowOperationAssistPanel(),
                     [assist](core::OwnWindow* p) { assist->windowWillClose(p, CloseReason::SelfWindowWillClose); });
  }
  if (model_.runningStageManagerSwitchStage && c.stageManagerController) {
    auto* stage = c.stageManagerController;
    closeByPanelRule(stage->switchStagePanel(),
                     [stage](core::OwnWindow* p) { stage->windowWillClose(p, CloseReason::SelfWindowWillClose); });
  }
  if (c.windowOperationTweakController) closeIfVisible(c.windowOperationTweakController->windowOperationTweakPanel());
  if (c.warpMouseCursorController) closeIfVisible(c.warpMouseCursorController->warpMouseCursorPanel());
  if (c.mouseOperationController) closeIfVisible(c.mouseOperationController->mouseOperationBackgroundPanel());
  if (c.hotCornerController) closeIfVisible(c.hotCornerController->hotCornerBackgroundPanel());
}

void OrvanAppDelegate::registerHotKeysAfterImport() {
  const auto& identifiers = settings::MyUserRegistrationDefaults::hotKeyIdentifierArray();
  // Released first, so that a combination moved from one hot key to another is free when the
  // other registers it.
  for (const auto& identifier : identifiers) updateControllerHotkey("beginRecording", identifier);
  auto& hotKeys = platform::hotKeys();
  auto& presets = model_.windowOperationPresetHotKeyList();
  for (const auto& [identifier, combo] : presets) hotKeys.unregisterHotKey(identifier);
  presets.clear();
  for (const auto& identifier : identifiers) updateControllerHotkey("initial", identifier);
  if (auto* engine = controllers_.windowOperationController) engine->updateWindowOperationPresetHotKeyList();
}

void OrvanAppDelegate::openPreferences() { openPreferences(PreferencesNavigationRequest{}); }

void OrvanAppDelegate::openPreferences(const PreferencesNavigationRequest& request) {
  auto& workspace = platform::workspace();
  const int pid = model_.orvanPreferencesPID.load();
  if (pid > 0 && workspace.runningApplication(pid)) {
    platform::distributedCenter().post("Zentile.openPreferences", std::to_string(pid), request.userInfo(), true);
    workspace.activate(pid, true);
    return;
  }
  // Not running: the page is chosen through the selection keys it reads when its window shows.
  if (!request.preLaunchKeys.empty()) {
    if (auto domain = model_.orvanPreferencesUserDefaultsController.get()) {
      for (const auto& [key, value] : request.preLaunchKeys) domain->set(key, platform::PlistValue::integer32(value));
      domain->synchronize();
    }
  }
  std::weak_ptr<int> alive = alive_;
  // Started with its end of a private socket pair, over which it gives the key it signs with.
  platform::LaunchOptions options;
  platform::PeerLinkServer* link = env_.preferencesLink;
  options.inheritedDescriptor = link ? link->openLaunchChannel() : -1;
  const int childEnd = options.inheritedDescriptor;
  workspace.launchApplication(model_.orvanPreferencesPath.get(), options,
                              [this, alive, link, childEnd](const platform::LaunchResult& result) {
                                if (link) link->launchStarted(childEnd, result.ok ? result.pid : 0);
                                if (alive.expired()) return;
                                model_.orvanPreferencesPID = result.ok ? result.pid : 0;
                                if (!result.ok) {
                                  qCWarning(lcApp) << "the settings application did not start:" << result.error.c_str();
                                  platform::uiServices().beep();
                                }
                              });
}

}  // namespace app
