// application_quit_all.cpp: the quit-all panel, quitting (from the panel or at once from the
// status menu's alternate item) and the relaunch panel. Quitting remembers how each application it
// asked to quit was started, so the relaunch panel starts it again the same way. The file viewer
// and the Dock are restarted by the system after their fixed restart command, which exists only
// where they do (not on X11).
#include <QString>
#include <algorithm>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "features/app_tools/app_identifiers.h"
#include "features/app_tools/app_tools_log.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/app_tools/application_controller.h"
#include "features/app_tools/figures/app_tool_figures.h"
#include "features/app_tools/same_named_applications.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/scripts.h"
#include "platform/ui_services.h"

namespace app_tools {

namespace {

bool caseInsensitiveLess(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
}

}  // namespace

std::vector<ApplicationController::QuitAllAppRow> ApplicationController::gatherQuitRows(bool sorted) {
  auto& workspace = platform::workspace();
  std::vector<QuitAllAppRow> rows;
  std::optional<QuitAllAppRow> finder;
  for (const auto& a : workspace.runningApplications()) {
    if (a.activationPolicy != platform::ActivationPolicy::Regular) continue;
    QuitAllAppRow row;
    row.path = a.bundlePath;
    row.name = row.path.empty() ? std::string() : nameWithoutExtension(workspace.displayNameAtPath(row.path));
    if (row.name.empty()) row.name = a.localizedName;
    if (row.name.empty()) continue;
    row.pid = a.pid;
    row.identifier = a.bundleIdentifier;
    row.quit = 1;
    for (const auto& kept : model_.notQuitAllAppList()) {
      const auto p = kept.entry.find("path");
      if (!row.path.empty() && p != kept.entry.end() && p->second.toString() == row.path) row.quit = 0;
    }
    if (sorted) row.icon = row.path.empty() ? workspace.applicationIcon(a.pid) : workspace.iconForFile(row.path);
    // A program file with no icon of its own (X11's executables): the icon its windows show.
    if (sorted && row.icon.isNull()) row.icon = workspace.applicationIcon(a.pid);
    if (a.bundleIdentifier == kFinderIdentifier && sorted) {
      row.finder = true;
      row.name = "Finder";
      finder = row;
      continue;
    }
    rows.push_back(std::move(row));
  }
  if (sorted) {
    nameApartSameNamedRows(rows);
    std::stable_sort(rows.begin(), rows.end(), [](const QuitAllAppRow& a, const QuitAllAppRow& b) {
      return caseInsensitiveLess(a.name, b.name);
    });
    if (finder) rows.push_back(*finder);
  }
  return rows;
}

void ApplicationController::quitAllApp() {
  makePanels();
  quitAllAppRows_ = gatherQuitRows(true);
  refreshQuitAllAppPanel();
  quitAllAppWindow_->present(presentationFrame());
}

void ApplicationController::refreshQuitAllAppPanel() {
  std::vector<int> choices;
  int finderRow = -1;
  for (std::size_t i = 0; i < quitAllAppRows_.size(); ++i) {
    choices.push_back(quitAllAppRows_[i].quit);
    if (quitAllAppRows_[i].finder) finderRow = static_cast<int>(i);
  }
  int count = 0;
  const auto indexes = orderIndexes(choices, finderRow, &count);
  std::vector<AppToolPanelRow> rows;
  for (std::size_t i = 0; i < quitAllAppRows_.size(); ++i) {
    const QuitAllAppRow& r = quitAllAppRows_[i];
    rows.push_back({r.name, r.icon, r.quit, indexes[i], {}, r.quit == 0, r.quit == -1});
  }
  quitAllAppWindow_->setRows(rows);
  quitAllAppWindow_->setOKEnabled(count > 0);
  if (finderRow >= 0) {
    const int quit = quitAllAppRows_[std::size_t(finderRow)].quit;
    quitAllAppWindow_->setNote(core::localizedString(quit == -1 ? texts::kFinderText2 : texts::kFinderText1),
                               quit == -1, true);
  } else {
    quitAllAppWindow_->setNote({}, false, false);
  }
}

void ApplicationController::pushQuitAllAppQuitButton(int row, int check) {
  if (row < 0 || row >= static_cast<int>(quitAllAppRows_.size())) return;
  quitAllAppRows_[std::size_t(row)].quit = check;
  refreshQuitAllAppPanel();
}

void ApplicationController::pushQuitAllAppOKButton() {
  executeQuitAllApp(false);
  if (quitAllAppWindow_) quitAllAppWindow_->close();
}

void ApplicationController::pushQuitAllAppCancelButton() {
  if (quitAllAppWindow_) quitAllAppWindow_->close();
}

void ApplicationController::executeQuitAllApp(bool fromMenu) {
  std::vector<QuitAllAppRow> rows = fromMenu ? gatherQuitRows(false) : quitAllAppRows_;
  relaunchAppListArray_.clear();
  auto& workspace = platform::workspace();
  int finderPID = 0;
  const std::string own = model_.orvanIdentifier.get();
  for (const QuitAllAppRow& row : rows) {
    if (row.quit == 0) continue;
    if (row.identifier == kFinderIdentifier) {
      if (row.quit == 1) finderPID = row.pid;
      else restartSystemApp(kFinderIdentifier);
      continue;
    }
    if (row.identifier == kDockIdentifier) {
      restartSystemApp(kDockIdentifier);
      continue;
    }
    if (row.pid == model_.orvanPID.load() || (!own.empty() && row.identifier == own)) continue;
    // Read before the request: a process that has gone can no longer say how it was started.
    auto record = workspace.launchRecord(row.pid);
    const bool accepted = row.quit == -1 ? workspace.forceTerminate(row.pid) : workspace.terminate(row.pid);
    if (!accepted) {
      qCDebug(lcAppTools) << "quitting" << row.name.c_str() << "was refused";
      continue;
    }
    if (!row.name.empty() && !row.path.empty()) relaunchAppListArray_.push_back({row.name, row.path, record});
  }
  if (finderPID > 0) closeFinderWindows(finderPID);
  if (!fromMenu) return;
  // A quit panel still open keeps no row of what was just quit, to be quit again.
  quitAllAppRows_.clear();
  if (quitAllAppWindow_) refreshQuitAllAppPanel();
  if (shell_) shell_->application.applicationControllerQuitAll();
}

void ApplicationController::closeFinderWindows(int pid) {
  auto& ax = platform::accessibility();
  core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
  for (const auto& entry : model_.mutableWindowListArray()) {
    if (entry.pid != pid || !entry.element) continue;
    std::string role;
    if (platform::axCopyString(ax, entry.element, "AXRole", role) == platform::AXError::InvalidUIElement) continue;
    platform::AXElement button;
    if (platform::axCopyElement(ax, entry.element, "AXCloseButton", button) != platform::AXError::Success || !button)
      continue;
    bool enabled = false, edited = false;
    platform::axCopyBool(ax, button, "AXEnabled", enabled);
    platform::axCopyBool(ax, entry.element, "AXEdited", edited);
    if (enabled && !edited) ax.performAction(button, "AXPress");
  }
}

void ApplicationController::restartSystemApp(const std::string& identifier) {
  // A fixed program and argument, started without a shell; the system starts the application again.
  const char* name = identifier == kFinderIdentifier ? "Finder" : "Dock";
  platform::scripts().runProcess({"/usr/bin/killall", name}, nullptr);
}

void ApplicationController::relaunchAllApp() {
  makePanels();
  relaunchAllAppRows_.clear();
  for (const auto& entry : relaunchAppListArray_)
    if (!entry.name.empty() && !entry.path.empty()) relaunchAllAppRows_.push_back({entry, true});
  if (relaunchAllAppRows_.empty()) {
    platform::uiServices().beep();
    return;
  }
  std::stable_sort(relaunchAllAppRows_.begin(), relaunchAllAppRows_.end(),
                   [](const RelaunchAllAppRow& a, const RelaunchAllAppRow& b) {
                     return caseInsensitiveLess(a.entry.name, b.entry.name);
                   });
  refreshRelaunchAllAppPanel();
  relaunchAllAppWindow_->present(presentationFrame());
}

void ApplicationController::refreshRelaunchAllAppPanel() {
  std::vector<int> choices;
  for (const auto& r : relaunchAllAppRows_) choices.push_back(r.launch ? 1 : 0);
  int count = 0;
  const auto indexes = orderIndexes(choices, -1, &count);
  std::vector<AppToolPanelRow> rows;
  auto& workspace = platform::workspace();
  for (std::size_t i = 0; i < relaunchAllAppRows_.size(); ++i) {
    const auto& r = relaunchAllAppRows_[i];
    rows.push_back(
        {r.entry.name, workspace.iconForFile(r.entry.path), r.launch ? 1 : 0, indexes[i], {}, !r.launch, false});
  }
  relaunchAllAppWindow_->setRows(rows);
  relaunchAllAppWindow_->setOKEnabled(count > 0);
}

void ApplicationController::pushRelaunchAllAppLaunchButton(int row, int check) {
  if (row < 0 || row >= static_cast<int>(relaunchAllAppRows_.size())) return;
  relaunchAllAppRows_[std::size_t(row)].launch = check != 0;
  refreshRelaunchAllAppPanel();
}

void ApplicationController::pushRelaunchAllAppOKButton() {
  for (const auto& r : relaunchAllAppRows_)
    if (r.launch) relaunch(r.entry.path, r.entry.record);
  relaunchAppListArray_.clear();
  if (relaunchAllAppWindow_) relaunchAllAppWindow_->close();
}

void ApplicationController::pushRelaunchAllAppCancelButton() {
  if (relaunchAllAppWindow_) relaunchAllAppWindow_->close();
}

void ApplicationController::relaunch(const std::string& path, const std::optional<platform::LaunchRecord>& record) {
  platform::LaunchOptions options;
  // The application was asked to quit: a copy still running of the same program is another one.
  options.newInstance = true;
  std::string program = path;
  if (record && !record->program.empty()) {
    program = record->program;
    options.arguments = record->arguments;
    options.workingDirectory = record->workingDirectory;
  }
  qCDebug(lcAppTools) << "starting" << program.c_str() << "again with" << options.arguments.size() << "arguments";
  platform::workspace().launchApplication(program, options, [program](const platform::LaunchResult& r) {
    if (!r.ok) qCWarning(lcAppTools) << "could not start" << program.c_str() << "again:" << r.error.c_str();
  });
}

}  // namespace app_tools
