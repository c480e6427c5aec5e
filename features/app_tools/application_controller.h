// application_controller.h: ApplicationController, the application tools: hiding the other
// applications and showing them again (application_hide_show.cpp), quitting all applications and
// relaunching those it quit (application_quit_all.cpp), and restarting chosen applications
// (application_restart.cpp), with their three panels and the status menu's eight items, whose
// enabled states it keeps. It implements the shell's app::ApplicationController and reaches the
// shell only through the delegate. Main thread only: actions, timers and delayed steps.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/application.h"
#include "features/app_tools/panels/app_list_sheet.h"
#include "features/app_tools/panels/app_list_table_model.h"
#include "features/app_tools/panels/app_tool_panel.h"
#include "features/window_list/list_peers.h"
#include "platform/accessibility.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

class QAction;
class QCheckBox;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace app_tools {

// One application the last quit-all terminated, and how to start it again.
struct RelaunchAppEntry {
  std::string name;
  std::string path;  // the bundle path (on X11 the executable)
  std::optional<platform::LaunchRecord> record;
};

// One running application as the restart panel gathered it.
struct RebootAppRecord {
  std::string path, name;
  int pid = 0;
  double cpu = -1, memory = -1;
  std::string activateString;
  bool inDock = false, inApplications = false;
  QImage icon;
  std::optional<double> activate;  // the reference date, seconds since 1970
};

class ApplicationController : public app::ApplicationController, public window_list::ApplicationHiding {
 public:
  ApplicationController(core::Model& model, settings::PreferencesController& preferences);
  ~ApplicationController() override;

  // ---- app::FeatureController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  app::HotKeyClaims hotKeyClaims() override { return {}; }

  // ---- app::ApplicationController
  bool runningRebootApp() const override { return runningRebootApp_; }
  bool runningHideShowAllApp() const override { return runningHideShowAllApp_; }
  void initializeUserDefaults(platform::SettingsStore& store) override;
  const core::OwnWindow* rebootAppWindow() const override { return rebootAppWindow_.get(); }
  void applicationMenuWillOpen(const std::string& name, int pid) override;
  void applicationDidActivateApp(const std::string& name) override;
  void closeApplicationToolWindows() override;
  void setCheckRebootHoldCommandKeyState(int state) override;
  std::vector<QAction*> statusMenuItems() const override;
  void validateStatusMenuItems() override;
  std::vector<core::OwnWindow*> ownWindows() const override;

  // ---- the status menu's actions
  void hideAllApp() override;
  void hideAllAppAllSpaces();
  void showAllAppAllSpaces();
  void quitAllApp();
  // `fromMenu`: the alternate item, which quits at once without the panel.
  void executeQuitAllApp(bool fromMenu);
  void relaunchAllApp();
  void rebootApp();
  void executeRebootAppQuickly(bool fromMenuItem);

  // ---- the panels' buttons (the window list's controls press them too)
  void pushQuitAllAppQuitButton(int row, int check);
  void pushQuitAllAppOKButton();
  void pushQuitAllAppCancelButton();
  void pushRelaunchAllAppLaunchButton(int row, int check);
  void pushRelaunchAllAppOKButton();
  void pushRelaunchAllAppCancelButton();
  void pushRebootAppRebootButton();
  void pushRebootAppCancelButton();
  // The hold-Command box's action: reports whether the key is to be held through a restart.
  void rebootAppHoldCommandKey();
  void rebootAppChangeList(bool keepSelection, bool selectFront);
  // The keep-running list's sheet on the quit panel and the hidden list's on the restart panel.
  void openOffListOfQuitAllApp();
  void addNotQuitAllAppRunningApp();
  void closeOffListOfQuitAllApp();
  void openHiddenListOfRebootApp();
  void addHiddenRebootAppSelectedApp();
  void closeHiddenListOfRebootApp();
  AppListSheet* offListOfQuitAllAppWindow() const { return offListSheet_.get(); }
  AppListSheet* hiddenListOfRebootAppWindow() const { return hiddenListSheet_.get(); }

  // ---- for tests and the shell
  AppToolPanel* quitAllAppWindow() const { return quitAllAppWindow_.get(); }
  AppToolPanel* relaunchAllAppWindow() const { return relaunchAllAppWindow_.get(); }
  AppToolPanel* rebootAppPanel() const { return rebootAppWindow_.get(); }
  const std::vector<RelaunchAppEntry>& relaunchAppListArray() const { return relaunchAppListArray_; }
  QAction* menuItem(int index) const;  // in the order of statusMenuItems()
  const std::vector<RebootAppRecord>& rebootAppRows() const { return rebootAppRows_; }
  QCheckBox* checkRebootAppOnlyDock() const { return checkRebootAppOnlyDock_; }
  QCheckBox* checkRebootAppOnlyApplications() const { return checkRebootAppOnlyApplications_; }
  QCheckBox* checkRebootHoldCommandKey() const { return checkRebootHoldCommandKey_; }

  struct QuitAllAppRow {
    std::string name, path, identifier;
    int pid = 0;
    int quit = 1;
    QImage icon;
    bool finder = false;
  };
  const std::vector<QuitAllAppRow>& quitAllAppRows() const { return quitAllAppRows_; }

 private:
  struct HideAllAppTimerInfo {
    int count = 0;
    int activateAppPID = 0;
    bool keeperIsFileViewer = false;
    std::set<std::int64_t> fsWidSet;
  };
  enum class HideRun { CurrentSpace, AllSpaces };
  void startHideRun(HideRun run);
  // Whether the expected application is frontmost; counts a tick and stops the run when not.
  bool waitedForFront(platform::Timer& timer, int& count, int expected);
  void timerHideAllApp(platform::Timer& timer, HideAllAppTimerInfo& info);
  void timerHideAllAppAllSpaces(platform::Timer& timer, HideAllAppTimerInfo& info);
  void timerShowAllAppAllSpaces(platform::Timer& timer, int& count);
  void minimizeCandidates(std::vector<std::pair<platform::AXElement, int>> candidates);
  void endHideShowRunLater(std::uint32_t code);
  // Zentile's own windows the own-window list records, in its order.
  std::vector<core::OwnWindow*> listedOwnWindows() const;

  std::vector<QuitAllAppRow> gatherQuitRows(bool sorted);
  void refreshQuitAllAppPanel();
  void refreshRelaunchAllAppPanel();
  void restartSystemApp(const std::string& identifier);
  void closeFinderWindows(int pid);

  void gatherRebootApps();
  void restartRecords(const std::vector<RebootAppRecord>& records, bool relaunch, bool force);
  void startRelaunchTimer(const RebootAppRecord& record);
  void relaunch(const std::string& path, const std::optional<platform::LaunchRecord>& record);
  void storeRebootAppSort();
  void panelWillClose(AppToolPanel* panel);
  // The window delegate's key and minimise steps of a panel.
  void connectPanelDelegate(AppToolPanel* panel);
  platform::Rect presentationFrame() const;
  void makePanels();

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  bool runningHideShowAllApp_ = false;
  bool runningRebootApp_ = false;
  std::shared_ptr<platform::Timer> hideShowTimer_;
  // The person's window when Show All began: the restores leave the keyboard with it.
  struct ShowAllKeptWindow {
    platform::AXElement element;
    platform::RunningApplication app;
  };
  std::optional<ShowAllKeptWindow> showAllKeptWindow_;
  void giveShowAllKeptWindowBack();
  std::vector<std::shared_ptr<platform::Timer>> rebootTimers_;

  std::vector<RelaunchAppEntry> relaunchAppListArray_;
  std::vector<QuitAllAppRow> quitAllAppRows_;
  struct RelaunchAllAppRow {
    RelaunchAppEntry entry;
    bool launch = true;
  };
  std::vector<RelaunchAllAppRow> relaunchAllAppRows_;
  std::vector<RebootAppRecord> rebootAppRunningAppArray_;
  std::vector<RebootAppRecord> rebootAppRows_;
  std::vector<std::string> rebootAppHiddenPathArray_;
  std::string rebootSortKey_ = "activate";
  bool rebootSortAscending_ = false;

  // The two application lists as tables over Model's working copies; the sheets show them.
  std::unique_ptr<AppListTableModel> notQuitAllAppListTable_ = AppListTableModel::notQuitAllApps(model_);
  std::unique_ptr<AppListTableModel> hiddenRebootAppListTable_ = AppListTableModel::hiddenRebootApps(model_);
  std::unique_ptr<AppToolPanel> quitAllAppWindow_, relaunchAllAppWindow_, rebootAppWindow_;
  // Declared after the panels, so that each sheet goes before the panel it is a child window of.
  std::unique_ptr<AppListSheet> offListSheet_, hiddenListSheet_;
  QCheckBox* checkRebootAppOnlyDock_ = nullptr;
  QCheckBox* checkRebootAppOnlyApplications_ = nullptr;
  QCheckBox* checkRebootHoldCommandKey_ = nullptr;
  std::vector<std::unique_ptr<QAction>> menuItems_;
  std::optional<int> rebootAppQuicklyPID_;
  // How each application being restarted was started, read before it was asked to quit.
  std::map<int, std::optional<platform::LaunchRecord>> pendingRecords_;
};

}  // namespace app_tools
