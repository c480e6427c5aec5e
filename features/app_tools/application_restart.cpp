// application_restart.cpp: the restart panel (the running applications with their processor and
// memory use and the time since each was last active, filtered and sorted), restarting the chosen
// applications after a confirmation, and the quick restart of the frontmost one. A restart asks the
// application to quit (or forces it: SIGTERM on X11), waits on a 0.5 s timer until its process has
// gone (about 100 s at most) and starts it again as it was started.
#include <QCheckBox>
#include <QString>
#include <algorithm>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/app_tools/app_identifiers.h"
#include "features/app_tools/app_tools_log.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/app_tools/application_controller.h"
#include "features/app_tools/figures/app_tool_figures.h"
#include "features/app_tools/same_named_applications.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"

namespace app_tools {

namespace {

constexpr double kRebootTick = 0.5;
constexpr int kRebootTickLimit = 199;
constexpr double kRebootSettle = 2.0;

}  // namespace

void ApplicationController::gatherRebootApps() {
  auto& workspace = platform::workspace();
  const auto usage = workspace.processUsage();
  const double now = platform::runtime().wallClock();
  const auto folders = workspace.applicationFolders();
  const std::string own = model_.orvanIdentifier.get();
  rebootAppRunningAppArray_.clear();
  for (const auto& a : workspace.runningApplications()) {
    if (a.bundlePath.empty() || a.pid < 1) continue;
    if (a.pid == model_.orvanPID.load() || (!own.empty() && a.bundleIdentifier == own)) continue;
    RebootAppRecord r;
    r.path = a.bundlePath;
    r.name = nameWithoutExtension(workspace.displayNameAtPath(a.bundlePath));
    if (r.name.empty()) r.name = a.localizedName;
    if (r.name.empty()) continue;
    r.pid = a.pid;
    if (auto u = usage.find(a.pid); u != usage.end()) {
      r.cpu = u->second.cpu;
      r.memory = u->second.residentKilobytes;
    }
    std::optional<double> activated;
    {
      core::SemaphoreLock lock(model_.semaphore_appActivateDateDict());
      auto d = model_.appActivateDateDict().find(std::to_string(a.pid));
      if (d != model_.appActivateDateDict().end()) activated = d->second;
    }
    const std::optional<double> launched = a.launchDate > 0 ? std::optional<double>(a.launchDate) : std::nullopt;
    if (activated && launched) r.activate = *activated > *launched ? *activated : *launched;
    else r.activate = activated ? activated : launched;
    r.activateString = r.activate ? activateStringFromTimeInterval(now - *r.activate) : "-";
    r.inDock = a.activationPolicy == platform::ActivationPolicy::Regular;
    r.inApplications = inApplicationsFolder(r.path, folders);
    r.icon = workspace.iconForFile(r.path);
    if (r.icon.isNull()) r.icon = workspace.applicationIcon(a.pid);
    rebootAppRunningAppArray_.push_back(std::move(r));
  }
  nameApartSameNamedRows(rebootAppRunningAppArray_);
  rebootAppHiddenPathArray_.clear();
  for (const auto& hidden : model_.hiddenRebootAppList()) {
    const auto p = hidden.entry.find("path");
    if (p != hidden.entry.end()) rebootAppHiddenPathArray_.push_back(p->second.toString());
  }
}

void ApplicationController::rebootApp() {
  if (runningRebootApp_) return;
  makePanels();
  gatherRebootApps();
  {
    // The filters show the settings without writing them back.
    const QSignalBlocker dock(checkRebootAppOnlyDock_), apps(checkRebootAppOnlyApplications_);
    checkRebootAppOnlyDock_->setChecked(preferences_.store().boolForKey("FlagRebootAppOnlyDock"));
    checkRebootAppOnlyApplications_->setChecked(preferences_.store().boolForKey("FlagRebootAppOnlyApplications"));
  }
  rebootAppChangeList(false, true);
  setCheckRebootHoldCommandKeyState(0);
  if (shell_) shell_->application.applicationControllerReboot(false);
  rebootAppWindow_->present(presentationFrame());
}

void ApplicationController::rebootAppChangeList(bool keepSelection, bool selectFront) {
  if (!rebootAppWindow_) return;
  std::set<int> keptPids;
  if (keepSelection)
    for (int row : rebootAppWindow_->selectedRows())
      if (row < static_cast<int>(rebootAppRows_.size())) keptPids.insert(rebootAppRows_[std::size_t(row)].pid);
  const bool onlyDock = checkRebootAppOnlyDock_ && checkRebootAppOnlyDock_->isChecked();
  const bool onlyApplications = checkRebootAppOnlyApplications_ && checkRebootAppOnlyApplications_->isChecked();
  rebootAppRows_.clear();
  for (const auto& r : rebootAppRunningAppArray_) {
    if (onlyDock && !r.inDock) continue;
    if (onlyApplications && !r.inApplications) continue;
    if (std::find(rebootAppHiddenPathArray_.begin(), rebootAppHiddenPathArray_.end(), r.path) !=
        rebootAppHiddenPathArray_.end())
      continue;
    rebootAppRows_.push_back(r);
  }
  const std::string key = rebootSortKey_;
  const bool ascending = rebootSortAscending_;
  std::stable_sort(rebootAppRows_.begin(), rebootAppRows_.end(),
                   [&key, ascending](const RebootAppRecord& a, const RebootAppRecord& b) {
                     int order = 0;
                     if (key == "name") {
                       order =
                           QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive);
                     } else {
                       const double x = key == "cpu" ? a.cpu : key == "memory" ? a.memory : a.activate.value_or(-1);
                       const double y = key == "cpu" ? b.cpu : key == "memory" ? b.memory : b.activate.value_or(-1);
                       order = x < y ? -1 : x > y ? 1 : 0;
                     }
                     return ascending ? order < 0 : order > 0;
                   });
  std::vector<AppToolPanelRow> rows;
  for (const auto& r : rebootAppRows_) {
    rows.push_back({r.name,
                    r.icon,
                    0,
                    {},
                    {r.cpu < 0 ? "-" : cpuString(r.cpu), r.memory < 0 ? "-" : memoryString(r.memory), r.activateString},
                    false,
                    false});
  }
  rebootAppWindow_->setRows(rows);
  std::set<int> select;
  if (keepSelection) {
    for (std::size_t i = 0; i < rebootAppRows_.size(); ++i)
      if (keptPids.count(rebootAppRows_[i].pid)) select.insert(static_cast<int>(i));
  } else if (selectFront) {
    if (const auto front = platform::workspace().frontmostApplication())
      for (std::size_t i = 0; i < rebootAppRows_.size(); ++i)
        if (rebootAppRows_[i].pid == front->pid) select.insert(static_cast<int>(i));
  }
  rebootAppWindow_->selectRows(select);
  rebootAppWindow_->setOKEnabled(!rebootAppWindow_->selectedRows().empty());
}

void ApplicationController::pushRebootAppRebootButton() {
  if (shell_) shell_->application.applicationControllerReboot(false);
  setCheckRebootHoldCommandKeyState(0);
  if (!rebootAppWindow_) return;
  std::vector<RebootAppRecord> records;
  for (int row : rebootAppWindow_->selectedRows())
    if (row < static_cast<int>(rebootAppRows_.size())) records.push_back(rebootAppRows_[std::size_t(row)]);
  if (records.empty()) {
    platform::uiServices().beep();
    rebootAppWindow_->setOKEnabled(false);
    return;
  }
  platform::AlertRequest alert;
  const std::size_t n = records.size();
  const std::string others = std::to_string(n - 1);
  alert.messageText = n >= 3 ? core::localizedFormat(rebootMessageKey(n), {records.front().name, others})
                             : core::localizedFormat(rebootMessageKey(n), {records.front().name});
  std::string rest;
  for (std::size_t i = 1; i < n; ++i) rest += (i > 1 ? ", " : "") + records[i].name;
  alert.informativeText = rest;
  alert.buttons = {core::localizedString(texts::kRebootString), core::localizedString(texts::kCancel),
                   core::localizedString(texts::kQuitOnlyString)};
  alert.escapeButton = 1;
  alert.showsSuppressionButton = true;
  alert.suppressionTitle = core::localizedString(texts::kForceQuitString);
  const platform::AlertResponse response = platform::uiServices().runModalAlert(alert);
  const int button = response.button - platform::kAlertFirstButtonReturn;
  if (button != 0 && button != 2) return;
  const bool relaunchThem = button == 0;
  if (relaunchThem) runningRebootApp_ = true;
  restartRecords(records, relaunchThem, response.suppressed);
  rebootAppWindow_->close();
  if (relaunchThem) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(kRebootSettle, [this, alive] {
      if (!alive.expired()) runningRebootApp_ = false;
    });
  }
}

void ApplicationController::pushRebootAppCancelButton() {
  if (rebootAppWindow_) rebootAppWindow_->close();
}

void ApplicationController::restartRecords(const std::vector<RebootAppRecord>& records, bool relaunchThem, bool force) {
  auto& workspace = platform::workspace();
  const std::string own = model_.orvanIdentifier.get();
  for (const RebootAppRecord& r : records) {
    const auto app = workspace.runningApplication(r.pid);
    const std::string identifier = app ? app->bundleIdentifier : std::string();
    if (identifier == kFinderIdentifier || identifier == kDockIdentifier) {
      restartSystemApp(identifier);
      continue;
    }
    if (r.pid == model_.orvanPID.load() || (!own.empty() && identifier == own)) continue;
    RebootAppRecord withRecord = r;
    if (!app) {
      if (relaunchThem) startRelaunchTimer(withRecord);
      continue;
    }
    auto ask = [force, &workspace](int pid) {
      return force ? workspace.forceTerminate(pid) : workspace.terminate(pid);
    };
    const auto record = workspace.launchRecord(r.pid);
    qCDebug(lcAppTools) << "restarting" << r.name.c_str() << "pid" << r.pid << (record ? "recorded" : "not recorded");
    if (ask(r.pid)) {
      if (relaunchThem) {
        startRelaunchTimer(withRecord);
        pendingRecords_[r.pid] = record;
      }
      continue;
    }
    // Refused: once more half a second later, then given up.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(kRebootTick, [this, alive, withRecord, record, relaunchThem, force] {
      if (alive.expired()) return;
      auto& ws = platform::workspace();
      const bool gone = !ws.runningApplication(withRecord.pid);
      const bool accepted = gone || (force ? ws.forceTerminate(withRecord.pid) : ws.terminate(withRecord.pid));
      if (!accepted) {
        qCDebug(lcAppTools) << "restarting" << withRecord.name.c_str() << "was refused twice";
        return;
      }
      if (relaunchThem) {
        pendingRecords_[withRecord.pid] = record;
        startRelaunchTimer(withRecord);
      }
    });
  }
}

void ApplicationController::startRelaunchTimer(const RebootAppRecord& record) {
  struct Info {
    int count = 0;
    bool execute = false;
  };
  auto info = std::make_shared<Info>();
  std::weak_ptr<int> alive = alive_;
  const std::string path = record.path;
  const int pid = record.pid;
  auto timer = platform::runtime().scheduleTimer(
      {kRebootTick, true, 0, platform::RunLoopMode::Default}, [this, alive, info, path, pid](platform::Timer& t) {
        if (alive.expired()) return;
        if (info->execute) {
          t.invalidate();
          std::optional<platform::LaunchRecord> launch;
          if (auto it = pendingRecords_.find(pid); it != pendingRecords_.end()) {
            launch = it->second;
            pendingRecords_.erase(it);
          }
          relaunch(path, launch);
          return;
        }
        if (platform::workspace().runningApplication(pid)) {
          if (info->count >= kRebootTickLimit) {
            t.invalidate();
            pendingRecords_.erase(pid);
            qCWarning(lcAppTools) << "the application at" << path.c_str() << "did not quit; it is not started again";
          } else {
            ++info->count;
          }
          return;
        }
        info->execute = true;
      });
  rebootTimers_.push_back(timer);
  // Timers that have stopped are let go as new ones come.
  rebootTimers_.erase(std::remove_if(rebootTimers_.begin(), rebootTimers_.end(),
                                     [](const std::shared_ptr<platform::Timer>& t) { return !t || !t->isValid(); }),
                      rebootTimers_.end());
}

void ApplicationController::executeRebootAppQuickly(bool fromMenuItem) {
  if (runningRebootApp_) return;
  auto& workspace = platform::workspace();
  std::optional<platform::RunningApplication> app;
  if (fromMenuItem) {
    if (!rebootAppQuicklyPID_) return platform::uiServices().beep();
    app = workspace.runningApplication(*rebootAppQuicklyPID_);
  } else {
    app = workspace.frontmostApplication();
  }
  if (!app) return platform::uiServices().beep();
  runningRebootApp_ = true;
  RebootAppRecord r;
  r.pid = app->pid;
  r.path = app->bundlePath;
  r.name = app->localizedName;
  for (const auto& other : workspace.runningApplications())
    if (other.pid != r.pid && sameNameKey(other.localizedName) == sameNameKey(r.name)) {
      r.name = nameToldApart(r.name, r.pid);
      break;
    }
  restartRecords({r}, true, false);
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(kRebootSettle, [this, alive] {
    if (!alive.expired()) runningRebootApp_ = false;
  });
}

void ApplicationController::storeRebootAppSort() {
  auto& store = preferences_.store();
  if (rebootSortKey_ == "activate" && !rebootSortAscending_) {
    store.remove("RebootAppSortDict");
    return;
  }
  store.set("RebootAppSortDict",
            platform::PlistValue::dictionary({{"key", platform::PlistValue::string(rebootSortKey_)},
                                              {"ascending", platform::PlistValue::boolean(rebootSortAscending_)}}));
}

}  // namespace app_tools
