// app_list_panes.cpp: see app_list_panes.h.
#include "preferences/app_lists/app_list_panes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>

#include "core/localization.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString listPaneText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The table and its buttons.
std::vector<QWidget*> listAreaOf(PTableListViewController& pane) {
  return {pane.tableListView, pane.addButton->parentWidget()};
}

}  // namespace

std::shared_ptr<platform::SettingsStore::Subscription> showWhileSettingOn(std::vector<QWidget*> widgets,
                                                                          const std::string& key, QWidget* offNote) {
  std::vector<QPointer<QWidget>> guarded(widgets.begin(), widgets.end());
  const QPointer<QWidget> note(offNote);
  const auto show = [guarded, note](bool on) {
    for (const auto& w : guarded)
      if (w) w->setVisible(on);
    if (note) note->setVisible(!on);
  };
  show(PViewController::pUDC().boolForKey(key));
  return PViewController::pUDC().observe(key, [show](const std::string&, const PlistValue& v) { show(v.toBool()); });
}

// ---------------------------------------------------------------- Switch Active App

PDeactivateAppViewController::PDeactivateAppViewController(std::string className, QString title, QWidget* parent)
    : PTableListViewController(std::move(className), std::move(title), parent) {
  setDescription(listPaneText(texts::kDeactivateDescription));
  addEnableSwitch(listPaneText(texts::kDeactivateSwitch), "FlagDeactivateApp");
  canDragged = true;
  canDropped = true;
  listString = "NotDeactivateAppList";
  initialize();
  observeReload("Zentile.reinitializeInDeactivateApp");
  viewDidLoad();
  auto* caption = new QLabel(listPaneText(texts::kDeactivateList), this);
  contentLayout()->insertWidget(0, caption);
  QLabel* off = makePageNote(listPaneText(texts::kDeactivateOff));
  off->setObjectName("offNote");
  contentLayout()->insertWidget(0, off);
  auto area = listAreaOf(*this);
  area.push_back(caption);
  listShown_ = showWhileSettingOn(area, "FlagDeactivateApp", off);
}

// ---------------------------------------------------------------- Hide/Show Dock

PHideShowDockViewController::PHideShowDockViewController(QString title, QWidget* parent)
    : PTableListViewController("PHideShowDockViewController", std::move(title), parent) {
  setDescription(listPaneText(texts::kDockDescription));
  addEnableSwitch(listPaneText(texts::kDockSwitch), "FlagDock");
  canDragged = true;
  canDropped = true;
  listString = "AutoHideDockAppList";
  listArrayController->checkKey = "on";
  listArrayController->checkTitle = listPaneText(texts::kDockOnColumn);
  listArrayController->checkAsInteger = true;
  initialize();
  observeReload("Zentile.reinitializeInHideShowDock");
  viewDidLoad();
  tableListView->horizontalHeader()->setStretchLastSection(false);
  tableListView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  tableListView->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  checkDockDefaultAutomaticallyHide = new QCheckBox(listPaneText(texts::kDockDefaultHide), this);
  checkDockDefaultAutomaticallyHide->setObjectName("checkDockDefaultAutomaticallyHide");
  SettingBinding::bindChecked(checkDockDefaultAutomaticallyHide, pUDC(), Setting::FlagDefaultAutomaticallyHideTheDock);
  contentLayout()->insertWidget(0, checkDockDefaultAutomaticallyHide);
  auto area = listAreaOf(*this);
  area.push_back(checkDockDefaultAutomaticallyHide);
  listShown_ = showWhileSettingOn(area, "FlagDock");
}

void PHideShowDockViewController::additionalAppDict(platform::PlistDictionary& entry) {
  // A new application gets the opposite of what unlisted ones get.
  entry["on"] = PlistValue::integer32(checkDockDefaultAutomaticallyHide->isChecked() ? 0 : 1);
}

// ---------------------------------------------------------------- quitting applications

PTerminateAppListViewController::PTerminateAppListViewController(std::string className, std::string key,
                                                                 const std::string& reloadName, QWidget* parent)
    : PTableListViewController(std::move(className), QString(), parent) {
  canDragged = true;
  canDropped = true;
  listString = std::move(key);
  initialize();
  observeReload(reloadName);
  viewDidLoad();
}

PTerminateAppViewController::PTerminateAppViewController(QString title, QWidget* parent)
    : PViewController("PTerminateAppViewController", std::move(title), parent) {
  addEnableSwitch(listPaneText(texts::kTerminateSwitch), "FlagTerminateApp");
  auto& store = pUDC();
  auto* delay = new QWidget(this);
  auto* row = new QHBoxLayout(delay);
  row->setContentsMargins(0, 0, 0, 0);
  terminateAppDelayStepper = new PStepper(delay);
  terminateAppDelayStepper->setObjectName("terminateAppDelayStepper");
  terminateAppDelayStepper->setRange(0, 60);
  terminateAppDelayStepper->setDecimals(1);
  terminateAppDelayStepper->setDefaultIncrement(0.5);
  terminateAppDelayStepper->setSuffix(QStringLiteral(" ") + listPaneText(texts::kSeconds));
  SettingBinding::bindValue(terminateAppDelayStepper, store, Setting::DelayTerminateApp);
  row->addWidget(new QLabel(listPaneText(texts::kTerminateDelay), delay));
  row->addWidget(terminateAppDelayStepper);
  row->addStretch(1);
  checkAllow = new QCheckBox(listPaneText(texts::kTerminateAllowSwitch), this);
  checkAllow->setObjectName("checkTerminateAppEnableAllow");
  SettingBinding::bindChecked(checkAllow, store, Setting::FlagTerminateAppEnableAllow);
  listTabViewController = new QTabWidget(this);
  exclusionList = new PTerminateAppListViewController("PTerminateAppExclusionViewController", "NotTerminateAppList",
                                                      "Zentile.reinitializeInTerminateAppExclusion");
  allowList = new PTerminateAppListViewController("PTerminateAppAllowViewController", "AllowTerminateAppList",
                                                  "Zentile.reinitializeInTerminateAppAllow");
  listTabViewController->addTab(exclusionList, listPaneText(texts::kTerminateExclusionTab));
  listTabViewController->addTab(allowList, listPaneText(texts::kTerminateAllowTab));
  listTabViewController->setMinimumHeight(300);
  contentLayout()->insertWidget(0, delay);
  contentLayout()->insertWidget(1, checkAllow);
  contentLayout()->insertWidget(2, listTabViewController, 1);
  // Off shows the excluded applications, on the allowed ones: the list Zentile would use.
  QPointer<QTabWidget> tabs(listTabViewController);
  const auto select = [tabs](const PlistValue& v) {
    if (tabs) tabs->setCurrentIndex(v.toBool() ? 1 : 0);
  };
  select(store.object("FlagTerminateAppEnableAllow"));
  tab_ = store.observe("FlagTerminateAppEnableAllow", [select](const std::string&, const PlistValue& v) { select(v); });
  listShown_ = showWhileSettingOn({delay, checkAllow, listTabViewController}, "FlagTerminateApp");
}

}  // namespace preferences
