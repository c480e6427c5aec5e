// application_controller.cpp: the controller's wake-up, its status-menu items and their
// validation, the quick-restart item's title, the panels' making, presentation and closing, and
// the settings it re-reads after an import. The tools themselves are in application_hide_show.cpp,
// application_quit_all.cpp and application_restart.cpp.
#include "features/app_tools/application_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/services/feature_callbacks.h"
#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/app_tools/panels/button_popup_location.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"

namespace app_tools {

namespace {

// The items, in menu order.
enum MenuItemIndex {
  kHideAllAppItem,
  kHideAllAppAllDesktopsItem,
  kShowAllAppAllDesktopsItem,
  kQuitAllAppItem,
  kQuitAllAppAlternateItem,
  kRelaunchAllAppItem,
  kRebootAppItem,
  kRebootAppQuicklyItem,
  kMenuItemCount,
};

}  // namespace

ApplicationController::ApplicationController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences) {
  // The items exist before the status menu is built, disabled until its first validation.
  const core::TextKey* titles[kMenuItemCount] = {
      &texts::kHideAllApp, &texts::kHideAllAppAllDesktops, &texts::kShowAllAppAllDesktops,
      &texts::kQuitAllApp, &texts::kQuitAllAppAlternate,   &texts::kRelaunchAllApp,
      &texts::kRebootApp,  &texts::kRebootAppQuicklyFormat};
  menuItems_.clear();
  for (int i = 0; i < kMenuItemCount; ++i) {
    auto action = std::make_unique<QAction>(QString::fromStdString(core::localizedString(*titles[i])));
    std::weak_ptr<int> alive = alive_;
    QObject::connect(action.get(), &QAction::triggered, [this, alive, i] {
      if (alive.expired()) return;
      switch (i) {
        case kHideAllAppItem: return hideAllApp();
        case kHideAllAppAllDesktopsItem: return hideAllAppAllSpaces();
        case kShowAllAppAllDesktopsItem: return showAllAppAllSpaces();
        case kQuitAllAppItem: return quitAllApp();
        case kQuitAllAppAlternateItem: return executeQuitAllApp(true);
        case kRelaunchAllAppItem: return relaunchAllApp();
        case kRebootAppItem: return rebootApp();
        case kRebootAppQuicklyItem: return executeRebootAppQuickly(true);
        default: return;
      }
    });
    action->setEnabled(false);
    if (i == kQuitAllAppAlternateItem || i == kRebootAppQuicklyItem) {
      // Each acts at once, with no question: shown in its item's place only while Alt is held
      // (the status menu follows the keys as the operations menu does).
      action->setProperty("zentileAlternate", true);
      action->setProperty("zentileModifiers", static_cast<qulonglong>(platform::kModifierOption));
      action->setVisible(false);
    }
    menuItems_.push_back(std::move(action));
  }
}

ApplicationController::~ApplicationController() {
  for (auto& t : rebootTimers_)
    if (t) t->invalidate();
  if (hideShowTimer_) hideShowTimer_->invalidate();
  // The sheets go first; their panels must not name them afterwards.
  for (AppToolPanel* panel : {quitAllAppWindow_.get(), rebootAppWindow_.get()})
    if (panel) panel->setSheet(nullptr);
}

void ApplicationController::awakeFromOrvan() {
  runningHideShowAllApp_ = false;
  runningRebootApp_ = false;
  relaunchAppListArray_.clear();
  applicationMenuWillOpen({}, 0);
  initializeUserDefaults(preferences_.store());
}

std::vector<QAction*> ApplicationController::statusMenuItems() const {
  std::vector<QAction*> out;
  for (const auto& a : menuItems_) out.push_back(a.get());
  return out;
}

QAction* ApplicationController::menuItem(int index) const {
  return index >= 0 && index < static_cast<int>(menuItems_.size()) ? menuItems_[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

void ApplicationController::validateStatusMenuItems() {
  if (menuItems_.size() != kMenuItemCount) return;
  const bool launched = model_.orvanLaunched;
  const bool hub = launched && (!shell_ || shell_->application.applicationControllerValidateMenuItem());
  const bool relaunchVisible = relaunchAllAppWindow_ && relaunchAllAppWindow_->isVisible();
  const bool quitVisible = quitAllAppWindow_ && quitAllAppWindow_->isVisible();
  const bool quickTarget =
      rebootAppQuicklyPID_ && *rebootAppQuicklyPID_ >= 1 && *rebootAppQuicklyPID_ != model_.orvanPID.load();
  const bool enabled[kMenuItemCount] = {
      hub && !runningHideShowAllApp_, hub && !runningHideShowAllApp_,
      hub && !runningHideShowAllApp_, hub && !relaunchVisible,
      hub && !relaunchVisible,        hub && !quitVisible && !relaunchAppListArray_.empty(),
      hub && !runningRebootApp_,      hub && quickTarget && !runningRebootApp_,
  };
  for (int i = 0; i < kMenuItemCount; ++i) menuItems_[static_cast<std::size_t>(i)]->setEnabled(enabled[i]);
}

void ApplicationController::applicationMenuWillOpen(const std::string& name, int pid) {
  applicationDidActivateApp(name);
  rebootAppQuicklyPID_ = pid >= 1 ? std::optional<int>(pid) : std::nullopt;
}

void ApplicationController::applicationDidActivateApp(const std::string& name) {
  QAction* item = menuItem(kRebootAppQuicklyItem);
  if (!item) return;
  const std::string shown = name.empty() ? core::localizedString(texts::kAppString) : name;
  item->setText(QString::fromStdString(core::localizedFormat(texts::kRebootAppQuicklyFormat, {shown})));
}

void ApplicationController::initializeUserDefaults(platform::SettingsStore& store) {
  const platform::PlistValue sort = store.object("RebootAppSortDict");
  if (sort.kind() != platform::PlistValue::Kind::Dictionary) return;
  const platform::PlistValue& key = sort["key"];
  if (key.kind() != platform::PlistValue::Kind::String) return;
  const std::string k = key.toString();
  if (k != "name" && k != "cpu" && k != "memory" && k != "activate") return;
  rebootSortKey_ = k;
  rebootSortAscending_ = sort["ascending"].toBool();
}

void ApplicationController::closeApplicationToolWindows() {
  closeOffListOfQuitAllApp();
  closeHiddenListOfRebootApp();
  for (AppToolPanel* panel : {quitAllAppWindow_.get(), relaunchAllAppWindow_.get(), rebootAppWindow_.get()})
    if (panel && panel->isVisible()) panel->close();
}

std::vector<core::OwnWindow*> ApplicationController::ownWindows() const {
  std::vector<core::OwnWindow*> out;
  for (AppToolPanel* panel : {quitAllAppWindow_.get(), relaunchAllAppWindow_.get(), rebootAppWindow_.get()})
    if (panel) out.push_back(panel);
  return out;
}

void ApplicationController::makePanels() {
  if (quitAllAppWindow_) return;
  const auto text = [](const core::TextKey& key) { return core::localizedString(key); };
  AppToolPanel::Spec quit;
  quit.title = text(texts::kQuitAllAppTitle);
  quit.checkColumn = quit.threeStates = true;
  quit.okTitle = text(texts::kQuitButton);
  quit.cancelTitle = text(texts::kCancel);
  quit.nameTitle = text(texts::kNameColumn);
  quitAllAppWindow_ = std::make_unique<AppToolPanel>(quit);
  quitAllAppWindow_->onCheck = [this](int row, int check) { pushQuitAllAppQuitButton(row, check); };
  quitAllAppWindow_->onOK = [this] { pushQuitAllAppOKButton(); };
  quitAllAppWindow_->onCancel = [this] { pushQuitAllAppCancelButton(); };
  quitAllAppWindow_->onWillClose = [this] { panelWillClose(quitAllAppWindow_.get()); };
  auto* offList = new QPushButton(QString::fromStdString(text(texts::kOffListButton)), quitAllAppWindow_->dialog());
  offList->setAutoDefault(false);
  quitAllAppWindow_->optionsRow()->addWidget(offList);
  QObject::connect(offList, &QPushButton::clicked, [this] { openOffListOfQuitAllApp(); });
  offListSheet_ = std::make_unique<AppListSheet>(quitAllAppWindow_->dialog(), notQuitAllAppListTable_.get(),
                                                 text(texts::kAddRunningApp));
  offListSheet_->onExtra = [this] { addNotQuitAllAppRunningApp(); };
  offListSheet_->setSheetParent(quitAllAppWindow_.get());
  quitAllAppWindow_->setSheet(offListSheet_.get());
  quitAllAppWindow_->contextMenuForRow = [this](int row) -> QMenu* {
    if (row < 0 || row >= static_cast<int>(quitAllAppRows_.size())) return nullptr;
    auto* menu = new QMenu;
    QAction* add = menu->addAction(QString::fromStdString(core::localizedString(texts::kAddToOffList)));
    QObject::connect(add, &QAction::triggered, [this, row] {
      if (row >= static_cast<int>(quitAllAppRows_.size()) || quitAllAppRows_[std::size_t(row)].path.empty())
        return platform::uiServices().beep();
      const QuitAllAppRow& r = quitAllAppRows_[std::size_t(row)];
      notQuitAllAppListTable_->addAppPath(r.path, r.name, std::nullopt);
    });
    return menu;
  };

  AppToolPanel::Spec relaunch;
  relaunch.title = text(texts::kRelaunchAllAppTitle);
  relaunch.checkColumn = true;
  relaunch.okTitle = text(texts::kLaunchButton);
  relaunch.cancelTitle = text(texts::kCancel);
  relaunch.nameTitle = text(texts::kNameColumn);
  relaunchAllAppWindow_ = std::make_unique<AppToolPanel>(relaunch);
  relaunchAllAppWindow_->onCheck = [this](int row, int check) { pushRelaunchAllAppLaunchButton(row, check); };
  relaunchAllAppWindow_->onOK = [this] { pushRelaunchAllAppOKButton(); };
  relaunchAllAppWindow_->onCancel = [this] { pushRelaunchAllAppCancelButton(); };
  relaunchAllAppWindow_->onWillClose = [this] { panelWillClose(relaunchAllAppWindow_.get()); };

  AppToolPanel::Spec reboot;
  reboot.title = text(texts::kRebootAppTitle);
  reboot.selectable = true;
  reboot.figureColumns = {text(texts::kCpuColumn), text(texts::kMemoryColumn), text(texts::kActivateColumn)};
  reboot.okTitle = text(texts::kRebootButton);
  reboot.cancelTitle = text(texts::kCancel);
  reboot.nameTitle = text(texts::kNameColumn);
  reboot.nameMargin = 33;  // its name cell indents the icon further
  rebootAppWindow_ = std::make_unique<AppToolPanel>(reboot);
  rebootAppWindow_->onOK = [this] { pushRebootAppRebootButton(); };
  rebootAppWindow_->onCancel = [this] { pushRebootAppCancelButton(); };
  rebootAppWindow_->onWillClose = [this] { panelWillClose(rebootAppWindow_.get()); };
  auto* hiddenList =
      new QPushButton(QString::fromStdString(text(texts::kHiddenListButton)), rebootAppWindow_->dialog());
  hiddenList->setAutoDefault(false);
  QObject::connect(hiddenList, &QPushButton::clicked, [this] { openHiddenListOfRebootApp(); });
  hiddenListSheet_ = std::make_unique<AppListSheet>(rebootAppWindow_->dialog(), hiddenRebootAppListTable_.get(),
                                                    text(texts::kAddSelectedApp));
  hiddenListSheet_->onExtra = [this] { addHiddenRebootAppSelectedApp(); };
  hiddenListSheet_->setSheetParent(rebootAppWindow_.get());
  rebootAppWindow_->setSheet(hiddenListSheet_.get());
  // The list may have changed while the sheet showed.
  hiddenListSheet_->onEnd = [this] {
    rebootAppHiddenPathArray_.clear();
    for (const auto& hidden : model_.hiddenRebootAppList()) {
      const auto p = hidden.entry.find("path");
      if (p != hidden.entry.end()) rebootAppHiddenPathArray_.push_back(p->second.toString());
    }
    if (rebootAppWindow_->isVisible()) rebootAppChangeList(true, false);
  };
  // A column's title sorts by it; a second click turns the order round. The order is stored as
  // the panel closes.
  rebootAppWindow_->onColumnClicked = [this](int column) {
    static const char* const keys[] = {"name", "cpu", "memory", "activate"};
    if (column < 0 || column > 3) return;
    const std::string key = keys[column];
    rebootSortAscending_ = key == rebootSortKey_ ? !rebootSortAscending_ : key == "name";
    rebootSortKey_ = key;
    rebootAppChangeList(true, false);
  };
  for (AppToolPanel* panel : {quitAllAppWindow_.get(), relaunchAllAppWindow_.get(), rebootAppWindow_.get()})
    connectPanelDelegate(panel);
  rebootAppWindow_->onSelectionChanged = [this] {
    rebootAppWindow_->setOKEnabled(!rebootAppWindow_->selectedRows().empty());
  };
  rebootAppWindow_->contextMenuForRow = [this](int row) -> QMenu* {
    if (row < 0 || row >= static_cast<int>(rebootAppRows_.size())) return nullptr;
    auto* menu = new QMenu;
    QAction* add = menu->addAction(QString::fromStdString(core::localizedString(texts::kAddToHiddenList)));
    QObject::connect(add, &QAction::triggered, [this, row] {
      if (row >= static_cast<int>(rebootAppRows_.size())) return platform::uiServices().beep();
      const RebootAppRecord r = rebootAppRows_[std::size_t(row)];
      hiddenRebootAppListTable_->addAppPath(r.path, r.name, std::nullopt);
      rebootAppHiddenPathArray_.push_back(r.path);
      rebootAppChangeList(true, false);
    });
    return menu;
  };
  // The two filters, each bound to its setting.
  checkRebootAppOnlyDock_ = new QCheckBox(QString::fromStdString(text(texts::kOnlyDock)), rebootAppWindow_->dialog());
  checkRebootAppOnlyApplications_ =
      new QCheckBox(QString::fromStdString(text(texts::kOnlyApplications)), rebootAppWindow_->dialog());
  rebootAppWindow_->optionsRow()->addWidget(checkRebootAppOnlyDock_);
  rebootAppWindow_->optionsRow()->addWidget(checkRebootAppOnlyApplications_);
  rebootAppWindow_->optionsRow()->addWidget(hiddenList);
  // Holding the Command key (Super) down through a restart is kept off: the box stays hidden and
  // disabled, and only its clearing is ever asked of it.
  checkRebootHoldCommandKey_ =
      new QCheckBox(QString::fromStdString(text(texts::kHoldCommandKey)), rebootAppWindow_->dialog());
  checkRebootHoldCommandKey_->setEnabled(false);
  checkRebootHoldCommandKey_->hide();
  rebootAppWindow_->optionsRow()->addWidget(checkRebootHoldCommandKey_);
  QObject::connect(checkRebootHoldCommandKey_, &QCheckBox::toggled, [this](bool) { rebootAppHoldCommandKey(); });
  for (auto [box, key] : {std::pair{checkRebootAppOnlyDock_, "FlagRebootAppOnlyDock"},
                          std::pair{checkRebootAppOnlyApplications_, "FlagRebootAppOnlyApplications"}}) {
    const std::string k = key;
    QObject::connect(box, &QCheckBox::toggled, [this, k](bool on) {
      preferences_.store().set(k, platform::PlistValue::boolean(on));
      rebootAppChangeList(true, false);
    });
  }
}

void ApplicationController::rebootAppHoldCommandKey() {
  const bool hold =
      checkRebootHoldCommandKey_ && checkRebootHoldCommandKey_->isEnabled() && checkRebootHoldCommandKey_->isChecked();
  if (shell_) shell_->application.applicationControllerReboot(hold);
}

void ApplicationController::setCheckRebootHoldCommandKeyState(int state) {
  if (!checkRebootHoldCommandKey_) return;
  // The shell sets it when it lets a held key go, so nothing is reported back.
  const QSignalBlocker quiet(checkRebootHoldCommandKey_);
  checkRebootHoldCommandKey_->setChecked(state != 0);
}

void ApplicationController::connectPanelDelegate(AppToolPanel* panel) {
  panel->zoomFitsTable = [this] { return model_.orvanLaunched.load(); };
  panel->onDidBecomeKey = [this, panel] {
    if (!model_.orvanLaunched) return;
    if (core::KeyPanel* key = model_.orvanKeyPanel(); key && key->isVisible() && !model_.runningShowPopupContextMenu)
      key->close();
    if (!model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows && shell_)
      shell_->ownWindows.orvanWindowDidBecomeKey(panel);
  };
  panel->onDidMiniaturize = [this, panel] {
    if (model_.orvanLaunched && shell_) shell_->application.applicationControllerWindowDidMiniaturize(panel);
  };
  panel->onDidDeminiaturize = [this, panel] {
    if (model_.orvanLaunched && shell_) shell_->application.applicationControllerWindowDidDeminiaturize(panel);
  };
}

platform::Rect ApplicationController::presentationFrame() const {
  const auto main = platform::screens().mainScreen();
  if (!main) return {};
  platform::Rect visible = main->visibleFrame;
  if (!preferences_.store().boolForKey("FlagWindowOperationStageManagerMarginFixCenter")) {
    const double m = preferences_.stageManagerMargin(main->frame);
    if (m > 0) {
      visible.origin.x += m;
      visible.size.width -= m;
    } else if (m < 0) {
      visible.size.width += m;
    }
  }
  return visible;
}

void ApplicationController::panelWillClose(AppToolPanel* panel) {
  if (!model_.orvanLaunched || !panel) return;
  if (panel == quitAllAppWindow_.get()) {
    closeOffListOfQuitAllApp();
    quitAllAppRows_.clear();
    panel->setRows({});
  } else if (panel == relaunchAllAppWindow_.get()) {
    relaunchAllAppRows_.clear();
    panel->setRows({});
  } else if (panel == rebootAppWindow_.get()) {
    closeHiddenListOfRebootApp();
    rebootAppRows_.clear();
    panel->setRows({});
    rebootAppRunningAppArray_.clear();
    rebootAppHiddenPathArray_.clear();
    storeRebootAppSort();
  }
  if (shell_) shell_->application.applicationControllerWindowWillClose(panel);
  if (!model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows) {
    auto& own = model_.orvanWindowListArray();
    for (auto it = own.begin(); it != own.end(); ++it)
      if (it->orvanWindow == panel) {
        own.erase(it);
        break;
      }
  }
}

}  // namespace app_tools

namespace app_tools {

void ApplicationController::openOffListOfQuitAllApp() {
  if (offListSheet_) offListSheet_->begin();
}

void ApplicationController::addNotQuitAllAppRunningApp() {
  if (quitAllAppRows_.empty()) return platform::uiServices().beep();
  QMenu menu;
  for (const QuitAllAppRow& row : quitAllAppRows_) {
    if (row.name.empty() || row.path.empty()) continue;
    QAction* item = menu.addAction(QString::fromStdString(row.name));
    if (!row.icon.isNull()) item->setIcon(QIcon(QPixmap::fromImage(row.icon.scaled(16, 16, Qt::KeepAspectRatio))));
    const std::string path = row.path, name = row.name;
    QObject::connect(item, &QAction::triggered,
                     [this, path, name] { notQuitAllAppListTable_->addAppPath(path, name, std::nullopt); });
  }
  if (menu.isEmpty()) return platform::uiServices().beep();
  QPushButton* button = offListSheet_ ? offListSheet_->extraButton() : nullptr;
  if (!button) return void(menu.exec(QCursor::pos()));
  // Just below the button, or above it when the menu would pass the bottom of the screen.
  const platform::Point at = popUpMenuTopLeft(*button, menu, PopUpNearButton{-1, 4, 5, 88});
  menu.exec(QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
}

void ApplicationController::closeOffListOfQuitAllApp() {
  if (offListSheet_) offListSheet_->end();
}

void ApplicationController::openHiddenListOfRebootApp() {
  if (!hiddenListSheet_) return;
  hiddenListSheet_->extraButton()->setEnabled(!rebootAppWindow_->selectedRows().empty());
  hiddenListSheet_->begin();
}

void ApplicationController::addHiddenRebootAppSelectedApp() {
  const auto selected = rebootAppWindow_ ? rebootAppWindow_->selectedRows() : std::set<int>();
  if (selected.empty()) platform::uiServices().beep();
  for (int row : selected)
    if (row < static_cast<int>(rebootAppRows_.size()))
      hiddenRebootAppListTable_->addAppPath(rebootAppRows_[std::size_t(row)].path,
                                            rebootAppRows_[std::size_t(row)].name, std::nullopt);
  if (hiddenListSheet_) hiddenListSheet_->extraButton()->setEnabled(false);
}

void ApplicationController::closeHiddenListOfRebootApp() {
  if (hiddenListSheet_) hiddenListSheet_->end();
}

}  // namespace app_tools
