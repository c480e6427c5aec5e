#include "preferences/switch_window/favorite_window_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPixmap>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/accessibility.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/switch_window/sw_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString favoriteText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr const char* kFavoriteKey = "FavoriteWindowDict";
constexpr const char* kFavoriteUntitled = "(Untitled)";
constexpr const char* kFavoriteNullTitle = "(null)";

// The accessibility window of `pid` with window number `number`.
platform::AXElement favoriteWindowElement(int pid, std::uint32_t number) {
  auto& ax = platform::accessibility();
  const platform::AXElement app = ax.createApplication(pid);
  platform::AXValue windows;
  if (ax.copyAttributeValue(app, "AXWindows", windows) == platform::AXError::Success) {
    for (const platform::AXElement& w : windows.elements().value_or(std::vector<platform::AXElement>{})) {
      std::uint32_t id = 0;
      if (ax.getWindow(w, id) == platform::AXError::Success && id == number) return w;
    }
  }
  platform::AXValue focused;
  if (ax.copyAttributeValue(app, "AXFocusedWindow", focused) == platform::AXError::Success && focused.element()) {
    std::uint32_t id = 0;
    if (ax.getWindow(*focused.element(), id) == platform::AXError::Success && id == number) return *focused.element();
  }
  return {};
}

}  // namespace

PFavoriteWindowViewController::PFavoriteWindowViewController(QString title, QWidget* parent)
    : PShortCutViewController("PSWFavoriteWindowViewController", std::move(title), parent) {
  setDescription(favoriteText(texts::kFavoriteDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  favoriteWindowHotKey = new ui::ShortcutRecorder(group);
  favoriteWindowHotKey->setObjectName("favoriteWindowHotKey");
  tieToHotKeyRow(favoriteWindowHotKey, "favoriteWindow");
  favoriteWindowHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  favoriteWindowHotKey->setMinimumWidth(160);
  initializeShortcutRecorder(favoriteWindowHotKey);
  auto* check = makeShortCutCheckBox(favoriteWindowHotKey, favoriteText(texts::kFavoriteHotKey), group);
  grid->addWidget(check, 0, 0);
  grid->addWidget(favoriteWindowHotKey, 0, 1);

  auto* choice = new QWidget(group);
  auto* row = new QHBoxLayout(choice);
  row->setContentsMargins(0, 0, 0, 0);
  favoriteWindowAppIconImageView = new QLabel(choice);
  favoriteWindowAppIconImageView->setFixedSize(32, 32);
  favoriteWindowTitleTextField = new QLabel(choice);
  favoriteWindowTitleTextField->setObjectName("favoriteWindowTitleTextField");
  favoriteWindowTitleTextField->setTextFormat(Qt::PlainText);
  selectButton = new QPushButton(favoriteText(texts::kFavoriteSelect), choice);
  selectButton->setObjectName("selectFavoriteWindowButton");
  clearButton = new QPushButton(favoriteText(texts::kFavoriteClear), choice);
  clearButton->setObjectName("clearFavoriteWindowButton");
  row->addWidget(favoriteWindowAppIconImageView);
  row->addWidget(favoriteWindowTitleTextField, 1);
  row->addWidget(selectButton);
  row->addWidget(clearButton);
  grid->addWidget(choice, 1, 0, 1, 2);
  auto* moveActiveSpace = new QCheckBox(favoriteText(texts::kFavoriteMoveActiveSpace), group);
  moveActiveSpace->setObjectName(settingName(Setting::FlagFavoriteWindowMoveActiveSpace));
  SettingBinding::bindChecked(moveActiveSpace, pUDC(), Setting::FlagFavoriteWindowMoveActiveSpace);
  grid->addWidget(moveActiveSpace, 2, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  // Tab goes through the row as it reads: switch, recorder, choose, clear.
  QWidget::setTabOrder(check, favoriteWindowHotKey);
  QWidget::setTabOrder(favoriteWindowHotKey, selectButton);
  QWidget::setTabOrder(selectButton, clearButton);
  contentLayout()->insertWidget(0, group);
  connect(selectButton, &QPushButton::clicked, this, [this] { selectFavoriteWindow(); });
  connect(clearButton, &QPushButton::clicked, this, [this] { clearFavoriteWindow(); });

  setFavoriteWindowDict(pUDC().object(kFavoriteKey));
  QPointer<PFavoriteWindowViewController> alive(this);
  binding_ = pUDC().observe(kFavoriteKey, [alive](const std::string&, const PlistValue& value) {
    if (alive) alive->setFavoriteWindowDict(value);
  });
}

PFavoriteWindowViewController::~PFavoriteWindowViewController() {
  if (picker_) {
    picker_->showPreferencesWindowFlag = false;
    picker_->delegate = nullptr;
    picker_->contentViewController()->delegate = nullptr;
    picker_->close();
  }
}

void PFavoriteWindowViewController::setFavoriteWindowDict(const PlistValue& value) {
  if (value == shown_ && !shown_.isNone()) return;
  shown_ = value;
  const std::string title = value["title"].toString();
  QImage icon;
  QString appName, shownTitle;
  if (!desktopReachable()) {
    shownTitle = QString::fromStdString(title);
  } else if (auto& workspace = platform::workspace();
             !value["path"].toString().empty() && !title.empty() &&
             workspace.fileExists(expandedAppPath(value["path"].toString(), workspace.homeDirectory()))) {
    const std::string path = expandedAppPath(value["path"].toString(), workspace.homeDirectory());
    icon = workspace.iconForFile(path);
    appName = QString::fromStdString(workspace.displayNameAtPath(path));
    shownTitle = QString::fromStdString(title);
  }
  favoriteWindowAppIconImageView->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon.scaled(32, 32)));
  favoriteWindowAppIconImageView->setToolTip(appName);
  if (!shownTitle.isEmpty()) {
    const bool placeholder = title == kFavoriteUntitled || title == kFavoriteNullTitle;
    favoriteWindowTitleTextField->setText(placeholder && !appName.isEmpty() ? appName + " - " + shownTitle
                                                                            : shownTitle);
    favoriteWindowEnableFlag = true;
  } else {
    favoriteWindowTitleTextField->setText(QString());
    favoriteWindowEnableFlag = false;
  }
  clearButton->setEnabled(favoriteWindowEnableFlag);
}

void PFavoriteWindowViewController::hideEvent(QHideEvent* event) {
  PShortCutViewController::hideEvent(event);
  // Hidden with its window (the picker ordered the settings window out) the page stays; left for
  // another page, it takes its picker along.
  if (picker_ && window() != this && !isVisibleTo(window())) {
    picker_->close();
    picker_ = nullptr;
  }
}

void PFavoriteWindowViewController::post(const platform::PlistDictionary& userInfo) {
  auto* delegate = AppDelegate::shared();
  delegate->center().post("ZentilePreferences.updateFavoriteWindowDict",
                          std::to_string(delegate->orvanPreferencesPID()), userInfo, true);
}

void PFavoriteWindowViewController::clearFavoriteWindow() {
  pUDC().remove(kFavoriteKey);
  pUDC().synchronize();
  post({{"sender", PlistValue::string("clearFavoriteWindow")}});
}

void PFavoriteWindowViewController::selectFavoriteWindow() {
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  if (!platform::accessibility().isProcessTrusted(false)) {
    platform::AlertRequest alert;
    alert.style = platform::AlertStyle::Critical;
    const bool settingsApp = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
    alert.messageText = core::localizedString(texts::kFavoriteAlertMessage);
    alert.informativeText =
        core::localizedString(settingsApp ? texts::kFavoriteAlertInformative1300 : texts::kFavoriteAlertInformative);
    alert.buttons = {core::localizedString(settingsApp ? texts::kOpenSystemSettings : texts::kOpenSystemPreferences),
                     core::localizedString(texts::kCancel)};
    alert.escapeButton = 1;
    // The first button leads to the list where the access is granted; the picker is not shown.
    if (AppDelegate::shared()->runModalAlert(alert).button == platform::kAlertFirstButtonReturn &&
        platform::backend().permissions)
      platform::permissions().openPrivacySettings(platform::PrivacyPane::Accessibility);
    return;
  }
  if (picker_) {
    picker_->showPreferencesWindowFlag = false;
    picker_->close();
  }
  settingsWindow_ = window();
  picker_ = PSelectWindowWindowController::open(window(), this, this, true);
}

void PFavoriteWindowViewController::windowDidCloseInPSelectWindowWindowController(PSelectWindowWindowController* c) {
  PSelectWindowWindowController::restoreSettingsWindow(c, settingsWindow_);
  if (c == picker_) picker_ = nullptr;
}

void PFavoriteWindowViewController::choosedInPSelectWindowViewController(PSelectWindowViewController* c) {
  auto* delegate = AppDelegate::shared();
  const int pid = c->selectApp ? c->selectApp->pid : 0;
  std::uint32_t number = c->selectWindowID > 0 ? static_cast<std::uint32_t>(c->selectWindowID) : 0;
  if (pid < 1 || number < 1) return delegate->beep();
  auto& server = platform::windowServer();
  // The favourite is always a top-level window: a sheet gives its parent.
  if (PlistValue parent;
      server.copyWindowProperty(number, "kCGSMovementParent", parent) == platform::CGError::Success &&
      parent.toInt() > 0)
    number = static_cast<std::uint32_t>(parent.toInt());
  auto& ax = platform::accessibility();
  const platform::AXElement window = favoriteWindowElement(pid, number);
  platform::AXValue role;
  if (!window || ax.copyAttributeValue(window, "AXRole", role) != platform::AXError::Success ||
      role.string().value_or("") != "AXWindow")
    return delegate->beep();
  std::optional<std::string> name;
  for (const platform::WindowInfo& w :
       server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number))
    if (w.number == number) name = w.name;
  if (!name) {
    if (PlistValue t; server.copyWindowProperty(number, "kCGSWindowTitle", t) == platform::CGError::Success &&
                      t.kind() == PlistValue::Kind::String)
      name = t.toString();
  }
  std::string title = !name ? kFavoriteNullTitle : (name->empty() ? kFavoriteUntitled : *name);
  if (title == kFavoriteNullTitle || title == kFavoriteUntitled) {
    platform::AXValue axTitle;
    if (ax.copyAttributeValue(window, "AXTitle", axTitle) == platform::AXError::Success &&
        !axTitle.string().value_or("").empty())
      title = *axTitle.string();
  }
  const std::string path = c->selectApp->bundlePath;
  if (path.empty() || title.empty()) return delegate->beep();
  if (picker_) {
    picker_->close();
    picker_ = nullptr;
  }
  const std::string home = platform::workspace().homeDirectory();
  pUDC().set(kFavoriteKey, PlistValue::dictionary({{"path", PlistValue::string(abbreviatedAppPath(path, home))},
                                                   {"title", PlistValue::string(title)}}));
  pUDC().synchronize();
  // Zentile takes the window only once the stored favourite names it.
  post({{"sender", PlistValue::string("setFavoriteWindow")},
        {"path", PlistValue::string(path)},
        {"title", PlistValue::string(title)},
        {"pid", PlistValue::integer(pid)},
        {"windowID", PlistValue::integer(number)}});
}

std::optional<bool> PFavoriteWindowViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                             std::int32_t keyCode,
                                                                             platform::ModifierFlags flags) {
  if (&recorder != favoriteWindowHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

}  // namespace preferences
