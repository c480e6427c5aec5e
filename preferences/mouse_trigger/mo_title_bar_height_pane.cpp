// mo_title_bar_height_pane.cpp: see mo_title_bar_height_pane.h.
#include "preferences/mouse_trigger/mo_title_bar_height_pane.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/mouse_trigger/mo_texts.h"
#include "preferences/preferences_log.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString heightPageText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr const char* kHeightListKey = "WindowsTitlebarManualHeightAppList";

// A stored height: a number, or a text that reads as one.
double heightPageNumber(const PlistValue& v) {
  if (v.kind() == PlistValue::Kind::String) return QString::fromStdString(v.toString()).toDouble();
  return v.toDouble(0);
}

std::string heightPageNameOf(const std::string& path) {
  std::string name = desktopReachable() ? platform::workspace().displayNameAtPath(path) : path;
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

PMOTitleBarHeightViewController::PMOTitleBarHeightViewController(QString title, QWidget* parent)
    : PTableListViewController("PMOTitleBarHeightViewController", std::move(title), parent) {
  setDescription(heightPageText(texts::kMOHeightDescription));
  canDragged = true;
  canDropped = true;
  listString = kHeightListKey;
  listArrayController->textColumns.push_back({"height", heightPageText(texts::kMOHeightColumn), true});
  tableListView->horizontalHeader()->setStretchLastSection(false);
  tableListView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  tableListView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  initialize();
  measureButton = new QPushButton(heightPageText(texts::kMOHeightMeasure), this);
  measureButton->setObjectName("measureButton");
  contentLayout()->insertWidget(contentLayout()->count() - 1, measureButton, 0, Qt::AlignLeft);
  connect(measureButton, &QPushButton::clicked, this, [this] { showSelectWindow(); });
  viewDidLoad();
  // The list is laid out only while the title-bar operations are on.
  QPointer<QTableView> table(tableListView);
  QPointer<QPushButton> button(measureButton);
  layoutBinding_ = pUDC().bind("values.FlagMouseGestureOnWindowsTitlebar", [table, button](const PlistValue& v) {
    const bool on = !v.isNumber() || v.toBool();
    if (table) table->setEnabled(on);
    if (button) button->setEnabled(on);
  });
}

PMOTitleBarHeightViewController::~PMOTitleBarHeightViewController() { closeTools(); }

void PMOTitleBarHeightViewController::initialize() {
  PTableListViewController::initialize();
  for (AppListRow& row : listArray()) {
    const auto it = row.entry.find("height");
    const double h = it == row.entry.end() ? 0 : heightPageNumber(it->second);
    row.entry["height2"] = PlistValue::real(static_cast<double>(static_cast<float>(h)));
    if (const auto name = row.entry.find("name"); name != row.entry.end())
      name->second = PlistValue::string(heightPageNameOf(row.entry["path"].toString()));
  }
}

void PMOTitleBarHeightViewController::additionalAppDict(platform::PlistDictionary& entry) {
  const double h = MyMethod::windowTitleBarHeight();
  entry["height"] = PlistValue::real(h);
  entry["height2"] = PlistValue::real(h);
}

void PMOTitleBarHeightViewController::updateDefaultList() {
  const std::string home = desktopReachable() ? platform::workspace().homeDirectory() : std::string();
  platform::PlistArray stored;
  for (const AppListRow& row : listArray()) {
    platform::PlistDictionary entry = row.entry;
    if (const auto path = entry.find("path"); path != entry.end())
      path->second = PlistValue::string(abbreviatedAppPath(path->second.toString(), home));
    for (const char* key : {"index", "icon", "name", "height2"}) entry.erase(key);
    stored.push_back(PlistValue::dictionary(std::move(entry)));
  }
  pUDC().set(listString, PlistValue::array(std::move(stored)));
  pUDC().synchronize();
}

QString PMOTitleBarHeightViewController::appListColumnText(const platform::PlistDictionary& entry,
                                                           const std::string& key) const {
  if (key != "height") return PTableListViewController::appListColumnText(entry, key);
  const auto it = entry.find("height");
  if (it == entry.end()) return {};
  return QString::number(heightPageNumber(it->second), 'g', 6);
}

void PMOTitleBarHeightViewController::appListColumnEdited(int row, const std::string& key, const QString& text) {
  if (key == "height") changeWindowsTitlebarManualHeightAppListHeight(row, text);
}

void PMOTitleBarHeightViewController::changeWindowsTitlebarManualHeightAppListHeight(int row, const QString& text) {
  if (row < 0 || row >= static_cast<int>(listArray().size())) return;
  platform::PlistDictionary& entry = listArray()[static_cast<std::size_t>(row)].entry;
  const QString typed = text.trimmed();
  if (typed.isEmpty()) {
    entry["height"] = PlistValue::real(static_cast<float>(entry["height2"].toDouble(0)));
  } else {
    bool ok = false;
    const double h = typed.toDouble(&ok);
    // A text that is no number counts as 0, as a number field reads it.
    entry["height"] = PlistValue::real(ok ? h : 0);
    entry["height2"] = PlistValue::real(static_cast<float>(entry["height"].toDouble(0)));
  }
  updateDefaultList();
}

// ---------------------------------------------------------------- measuring

bool PMOTitleBarHeightViewController::permissionAlert(bool accessibility) {
  AppDelegate* app = AppDelegate::shared();
  const char* suppressKey = accessibility ? "FlagAccessibilityAPIAlertAsk" : "FlagScreenCaptureAlertAsk";
  if (app->ownDefaults().boolForKey(suppressKey)) return true;
  const bool recent = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  platform::AlertRequest request;
  request.style = platform::AlertStyle::Critical;
  request.messageText =
      core::localizedString(accessibility ? texts::kMOAccessibilityAlertMessage : texts::kMOScreenCaptureAlertMessage);
  request.informativeText = core::localizedString(
      accessibility ? (recent ? texts::kMOAccessibilityAlertInformative1300 : texts::kMOAccessibilityAlertInformative)
                    : (recent ? texts::kMOScreenCaptureAlertInformative1300 : texts::kMOScreenCaptureAlertInformative));
  request.buttons = {core::localizedString(recent ? texts::kMOOpenSystemSettings : texts::kMOOpenSystemPreferences),
                     core::localizedString(texts::kMOHeightContinue)};
  request.showsSuppressionButton = true;
  const platform::AlertResponse answer = app->runModalAlert(request);
  if (answer.suppressed) {
    app->ownDefaults().set(suppressKey, PlistValue::boolean(true));
    app->ownDefaults().synchronize();
  }
  if (answer.button != platform::kAlertFirstButtonReturn) return true;
  if (platform::backend().permissions)
    platform::permissions().openPrivacySettings(accessibility ? platform::PrivacyPane::Accessibility
                                                              : platform::PrivacyPane::ScreenRecording);
  return false;
}

void PMOTitleBarHeightViewController::showSelectWindow() {
  accessibilityAPIEnabled = false;
  screenCaptureFlag = false;
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  const bool havePermissions = platform::backend().permissions != nullptr;
  accessibilityAPIEnabled = havePermissions ? platform::permissions().accessibilityTrusted(false) : true;
  if (!accessibilityAPIEnabled && !permissionAlert(true)) return;
  screenCaptureFlag = havePermissions ? platform::permissions().requestScreenRecording() : true;
  if (!screenCaptureFlag && !permissionAlert(false)) return;
  closeTools();
  settingsWindow_ = window();
  selectWindowWindowController_ = PSelectWindowWindowController::open(settingsWindow_, this, this, false);
  if (lcPreferences().isDebugEnabled()) {
    QPointer<PSelectWindowWindowController> picker = selectWindowWindowController_;
    platform::runtime().async([picker] {
      if (!picker) return;
      const QWidget* choose = picker->contentViewController()->selectWindowChooseButton;
      const QPoint at = choose->mapTo(picker, choose->rect().center());
      qCDebug(lcPreferences).nospace() << "title-bar height picker " << picker->winId() << " choose button at "
                                       << at.x() << " " << at.y();
    });
  }
}

void PMOTitleBarHeightViewController::choosedInPSelectWindowViewController(PSelectWindowViewController* controller) {
  if (PSelectWindowWindowController* picker = selectWindowWindowController_) {
    picker->showPreferencesWindowFlag = false;
    selectWindowWindowController_ = nullptr;
    picker->close();
  }
  measureHeight_.reset();
  auto tool = std::make_unique<PMOTitleBarMeasureHeightWindowController>();
  tool->delegate = this;
  tool->accessibilityAPIEnabled = accessibilityAPIEnabled;
  tool->screenCaptureFlag = screenCaptureFlag;
  tool->measureWindowID = static_cast<std::uint32_t>(controller->selectWindowID);
  tool->measureWindowRect = controller->selectWindowRect;
  tool->measureHeightApp = controller->selectApp;
  tool->measureHeightAppPath = controller->selectApp ? controller->selectApp->bundlePath : std::string();
  measureHeight_ = std::move(tool);
  measureHeight_->startMeasureHeight();
}

void PMOTitleBarHeightViewController::windowDidCloseInPSelectWindowWindowController(
    PSelectWindowWindowController* controller) {
  PSelectWindowWindowController::restoreSettingsWindow(controller, settingsWindow_);
  if (controller == selectWindowWindowController_) selectWindowWindowController_ = nullptr;
}

void PMOTitleBarHeightViewController::showSettingsWindow() {
  if (settingsWindow_) {
    settingsWindow_->show();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
  }
  AppDelegate::shared()->shouldTerminate = true;
}

void PMOTitleBarHeightViewController::closeMeasureHeightWindowInPMOTitleBarMeasureHeightWindowController(
    PMOTitleBarMeasureHeightWindowController* tool) {
  showSettingsWindow();
  // The result panel stays in front of the settings window with its add button.
  if (tool && tool->window() && tool->window()->isVisible()) tool->window()->orderFront();
}

void PMOTitleBarHeightViewController::addAppInPMOTitleBarMeasureHeightWindowController(
    PMOTitleBarMeasureHeightWindowController* tool) {
  if (!tool || tool != measureHeight_.get()) return;
  const std::string path = tool->measureHeightAppPath;
  if (path.empty() || !platform::workspace().fileExists(path)) return tool->close();
  const int h = std::clamp(tool->contentViewController()->heightTextField->text().toInt(), 0, 100);
  auto& rows = listArray();
  int at = -1;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].entry["path"].toString() == path) at = static_cast<int>(i);
  if (at >= 0) {
    rows[static_cast<std::size_t>(at)].entry["height"] = PlistValue::integer(h);
    listArrayController->reset(std::vector<AppListRow>(rows));
    selectRows({at});
    updateDefaultList();
  } else {
    AppListRow fresh;
    fresh.entry["name"] = PlistValue::string(heightPageNameOf(path));
    fresh.entry["path"] = PlistValue::string(path);
    fresh.entry["height"] = PlistValue::integer(h);
    fresh.entry["height2"] = PlistValue::integer(h);
    fresh.icon = platform::workspace().iconForFile(path);
    std::vector<AppListRow> next = rows;
    const std::optional<int> selected = selectionIndex();
    at = selected && *selected < static_cast<int>(next.size()) ? *selected : static_cast<int>(next.size());
    next.insert(next.begin() + at, std::move(fresh));
    listArrayController->reset(std::move(next));
    reorderList();
    selectRows({at});
  }
  tableListView->scrollTo(listArrayController->index(at, 0));
  tableListView->setFocus();
  qCInfo(lcPreferences) << "title-bar height" << h << "stored for" << QString::fromStdString(path);
  tool->close();
}

void PMOTitleBarHeightViewController::windowDidCloseInPMOTitleBarMeasureHeightWindowController(
    PMOTitleBarMeasureHeightWindowController* tool) {
  if (!settingsWindow_ || !settingsWindow_->isVisible()) showSettingsWindow();
  if (tool == measureHeight_.get()) {
    // Released after its own close has returned.
    platform::runtime().async([alive = QPointer<PMOTitleBarHeightViewController>(this), tool] {
      if (alive && alive->measureHeight_.get() == tool) alive->measureHeight_.reset();
    });
  }
}

void PMOTitleBarHeightViewController::closeTools() {
  if (PSelectWindowWindowController* picker = selectWindowWindowController_) {
    picker->showPreferencesWindowFlag = false;
    picker->delegate = nullptr;
    picker->contentViewController()->delegate = nullptr;
    selectWindowWindowController_ = nullptr;
    picker->close();
  }
  if (measureHeight_) {
    measureHeight_->delegate = nullptr;
    measureHeight_->close();
    measureHeight_.reset();
  }
}

void PMOTitleBarHeightViewController::showEvent(QShowEvent* event) {
  PTableListViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PMOTitleBarHeightViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QPoint at =
        alive->measureButton->mapTo(alive->measureButton->window(), alive->measureButton->rect().center());
    qCDebug(lcPreferences).nospace() << "title-bar height measureButton in window at " << at.x() << " " << at.y();
  });
}

void PMOTitleBarHeightViewController::hideEvent(QHideEvent* event) {
  PTableListViewController::hideEvent(event);
  // Another page took this one's place: the picker and the tool go. Hiding the settings window for
  // them is no such change.
  if (!event->spontaneous() && settingsWindow_ && settingsWindow_->isVisible()) closeTools();
}

}  // namespace preferences
