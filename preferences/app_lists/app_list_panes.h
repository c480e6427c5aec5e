// app_list_panes.h: the application-list pages over the list base (app_list_pane.h): Switch Active
// App (the applications Zentile does not bring forward after, "NotDeactivateAppList"), Hide/Show
// Dock ("AutoHideDockAppList", each entry with "on": 1 hides the Dock while that application is
// active, 0 shows it; a new entry gets the opposite of the default), and quitting applications
// whose last window closed (two lists as tabs, "NotTerminateAppList" and "AllowTerminateAppList",
// the second shown while "FlagTerminateAppEnableAllow" is on). Each list reloads when Zentile
// announces it changed the list itself; the list area shows while the page's switch is on.
#pragma once

#include <QCheckBox>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/numeric_controls.h"

namespace preferences {

// Shows `widgets` while the setting `key` is on, and `offNote` (when given) while it is off, so a
// page switched off still says what it offers; follows every change.
std::shared_ptr<platform::SettingsStore::Subscription> showWhileSettingOn(std::vector<QWidget*> widgets,
                                                                          const std::string& key,
                                                                          QWidget* offNote = nullptr);

class PDeactivateAppViewController : public PTableListViewController {
  Q_OBJECT

 public:
  // `className`: the page's address in the window ("PSwitchActiveAppViewController").
  PDeactivateAppViewController(std::string className, QString title, QWidget* parent = nullptr);

 private:
  std::shared_ptr<platform::SettingsStore::Subscription> listShown_;
};

class PHideShowDockViewController : public PTableListViewController {
  Q_OBJECT

 public:
  PHideShowDockViewController(QString title, QWidget* parent = nullptr);
  QCheckBox* checkDockDefaultAutomaticallyHide = nullptr;
  void additionalAppDict(platform::PlistDictionary& entry) override;
  // The per-row "on" check box's action.
  void pushAutoHideDockAppListOnButton() { updateDefaultList(); }
  void rowCheckChanged(int row) override {
    (void)row;
    pushAutoHideDockAppListOnButton();
  }

 private:
  std::shared_ptr<platform::SettingsStore::Subscription> listShown_;
};

// One of the two lists of the quitting page: a plain list with its own key and reload.
class PTerminateAppListViewController : public PTableListViewController {
  Q_OBJECT

 public:
  PTerminateAppListViewController(std::string className, std::string key, const std::string& reloadName,
                                  QWidget* parent = nullptr);
};

class PTerminateAppViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PTerminateAppViewController(QString title, QWidget* parent = nullptr);
  QTabWidget* listTabViewController = nullptr;
  PTerminateAppListViewController* exclusionList = nullptr;
  PTerminateAppListViewController* allowList = nullptr;
  PStepper* terminateAppDelayStepper = nullptr;
  QCheckBox* checkAllow = nullptr;

 private:
  std::shared_ptr<platform::SettingsStore::Subscription> tab_, listShown_;
};

}  // namespace preferences
