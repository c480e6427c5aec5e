#include "preferences/window_manager/window_operation_hot_key_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <string>

#include "core/localization.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/preferences_log.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString hotKeyListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

const std::vector<std::vector<std::string_view>>& windowOperationHotKeyListGroups() {
  static const std::vector<std::vector<std::string_view>> groups = {
      {"Maximize", "MaximizeSlim", "MaximizeVertical", "MaximizeHorizontal", "MaximizeProportionally",
       "MaximizeSlimProportionally", "Customize", "Zoom", "Restore", "Tweak", "Grid", "Preset"},
      {"Left", "Right", "Top", "Bottom", "MoveLeft", "MoveRight", "MoveTop", "MoveBottom", "LeftProportionally",
       "RightProportionally", "TopProportionally", "BottomProportionally", "LeftRight", "TopBottom", "MoveLeftRight",
       "MoveTopBottom"},
      {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "MoveTopLeft", "MoveTopRight", "MoveBottomLeft",
       "MoveBottomRight", "TopLeftProportionally", "TopRightProportionally", "BottomLeftProportionally",
       "BottomRightProportionally"},
      {"LeftThird", "LeftTwoThirds", "CenterThird", "RightThird", "RightTwoThirds"},
      {"TopLeftThird", "TopLeftTwoThirds", "TopCenterThird", "TopRightThird", "TopRightTwoThirds", "BottomLeftThird",
       "BottomLeftTwoThirds", "BottomCenterThird", "BottomRightThird", "BottomRightTwoThirds"},
      {"MoveCenter", "MoveCenterVertical", "MoveCenterHorizontal", "MoveLeftEdge", "MoveRightEdge", "MoveTopEdge",
       "MoveBottomEdge", "MoveTopLeftCorner", "MoveTopRightCorner", "MoveBottomLeftCorner", "MoveBottomRightCorner"},
      {"Next", "NextMaximize", "NextMoveCenter", "Previous", "PreviousMaximize", "PreviousMoveCenter"},
  };
  return groups;
}

PWOShortCutListViewController::PWOShortCutListViewController(QWidget* parent)
    : PShortCutViewController("PWOShortCutListViewController", QString(), parent) {
  setDescription(hotKeyListText(texts::kShortCutListDescription));
  QWidget* lastInChain = nullptr;
  for (const auto& group : windowOperationHotKeyListGroups()) {
    auto* box = new QFrame(this);
    box->setObjectName("settingsGroup");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (std::string_view name : group) {
      const std::string n(name);
      const std::string hotKey = "windowOperation" + n;
      const std::string identifier = settings::hotKeyIdentifier(hotKey);
      auto* recorder = makeHotKeyRecorder(box, settings::hotKeySettingsKey(hotKey).c_str(), hotKey);
      initializeShortcutRecorder(recorder);
      const QString title = QString::fromStdString(settings::shortCutHotKeyNameForIdentifier(identifier).value_or(n));
      auto* check = makeShortCutCheckBox(recorder, title, box);
      // Tab goes down the rows: each switch, then its recorder.
      if (lastInChain) QWidget::setTabOrder(lastInChain, check);
      QWidget::setTabOrder(check, recorder);
      lastInChain = recorder;
      grid->addWidget(check, row, 0);
      grid->addWidget(recorder, row, 1);
      recorders_.push_back(recorder);
      ++row;
    }
    grid->setColumnStretch(0, 1);
    contentLayout()->insertWidget(contentLayout()->count() - 1, box);
  }
  // The bulk actions and the close button stay under the scrolling rows.
  auto* buttonRow = new QWidget(this);
  buttonRow->setObjectName("allShortCutButtonRow");
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(20, 8, 20, 12);
  buttons->setSpacing(8);
  allShortCutTextField = new QLabel(hotKeyListText(texts::kAllShortCutLabel), buttonRow);
  allShortCutEnableButton = new QPushButton(hotKeyListText(texts::kEnableAllShortCut), buttonRow);
  allShortCutEnableButton->setObjectName("allShortCutEnableButton");
  allShortCutDisableButton = new QPushButton(hotKeyListText(texts::kDisableAllShortCut), buttonRow);
  allShortCutDisableButton->setObjectName("allShortCutDisableButton");
  restoreDefaultsButton = new QPushButton(hotKeyListText(texts::kRestoreDefaults), buttonRow);
  restoreDefaultsButton->setObjectName("restoreDefaultsButton");
  closeButton = new QPushButton(hotKeyListText(texts::kDone), buttonRow);
  closeButton->setObjectName("closeSheetButton");
  buttons->addWidget(allShortCutTextField);
  buttons->addWidget(allShortCutEnableButton);
  buttons->addWidget(allShortCutDisableButton);
  buttons->addStretch(1);
  buttons->addWidget(restoreDefaultsButton);
  buttons->addWidget(closeButton);
  for (QPushButton* b : {allShortCutEnableButton, allShortCutDisableButton, restoreDefaultsButton, closeButton}) {
    b->setAutoDefault(false);
    // After the rows, in reading order.
    if (lastInChain) QWidget::setTabOrder(lastInChain, b);
    lastInChain = b;
  }
  static_cast<QVBoxLayout*>(layout())->addWidget(buttonRow);
  connect(allShortCutEnableButton, &QPushButton::clicked, this, [this] { enableAllShortCut(); });
  connect(allShortCutDisableButton, &QPushButton::clicked, this, [this] { disableAllShortCut(); });
  connect(restoreDefaultsButton, &QPushButton::clicked, this, [this] { restoreDefaultsShortCutList(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
}

ui::ShortcutRecorder* PWOShortCutListViewController::recorder(std::string_view name) const {
  const std::string wanted = settings::hotKeySettingsKey("windowOperation" + std::string(name));
  for (ui::ShortcutRecorder* r : recorders_)
    if (r->settingsKey() == wanted) return r;
  return nullptr;
}

std::optional<bool> PWOShortCutListViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder&,
                                                                             std::int32_t keyCode,
                                                                             platform::ModifierFlags flags) {
  // Without modifier keys only a function key: a plain letter would fire while typing.
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOShortCutListViewController::enableAllShortCut() {
  auto& store = pUDC();
  for (ui::ShortcutRecorder* r : recorders_)
    if (!r->enableKey().empty() && !r->value().isEmpty()) store.set(r->enableKey(), PlistValue::boolean(true));
  postWindowOperationRequest("enableWindowOperationAllHotKey:", {{"register", PlistValue::boolean(true)}});
}

void PWOShortCutListViewController::disableAllShortCut() {
  auto& store = pUDC();
  for (ui::ShortcutRecorder* r : recorders_)
    if (!r->enableKey().empty()) store.set(r->enableKey(), PlistValue::boolean(false));
  postWindowOperationRequest("disableWindowOperationAllHotKey:");
}

void PWOShortCutListViewController::restoreDefaultsShortCutList() {
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kShortCutListRestoreMessage);
  alert.buttons = {core::localizedString(texts::kRestoreDefaults), core::localizedString(texts::kCancel)};
  if (delegate->runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;
  auto& store = pUDC();
  for (ui::ShortcutRecorder* r : recorders_) {
    if (!r->settingsKey().empty()) store.remove(r->settingsKey());
    if (!r->enableKey().empty()) store.remove(r->enableKey());
  }
  store.synchronize();
  // The recorders show the registered defaults (also where an unreadable record read as the
  // default, so no notice comes); the switches follow their keys by their bindings.
  for (ui::ShortcutRecorder* r : recorders_)
    if (!r->settingsKey().empty()) initializeShortcutRecorder(r);
  postWindowOperationRequest("restoreDefaultsWindowOperationAllHotKey:");
}

void PWOShortCutListViewController::postWindowOperationRequest(const char* selector, platform::PlistDictionary extra) {
  auto& store = pUDC();
  // Zentile reads the store when it acts, so the file is written before the request leaves.
  if (!store.synchronize())
    qCWarning(lcPreferences) << "the hot-key switches could not be written before asking Zentile to" << selector;
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  extra["selector"] = PlistValue::string(selector);
  extra["sender"] = PlistValue::string("ZentilePreferences");
  delegate->center().post("ZentilePreferences.performSelectorInWindowOperationController",
                          std::to_string(delegate->orvanPreferencesPID()), extra, true);
}

void PWOShortCutListViewController::beginSheet(QWidget* window) {
  auto* sheet = new QDialog(window);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setWindowTitle(hotKeyListText(texts::kShortCutListTitle));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  if (window) sheet->resize(std::max(560, window->width() - 80), std::max(420, window->height() - 60));
  sheet_ = sheet;
  if (AppDelegate* delegate = AppDelegate::shared()) {
    delegate->preferencesWindowAttachSheet = true;
    connect(sheet, &QDialog::finished, delegate, [delegate] { delegate->preferencesWindowAttachSheet = false; });
  }
  sheet->open();
  viewWillAppear();
  // The first row's switch takes the keyboard, so the rows are reached with Tab in table order.
  if (!recorders_.empty()) {
    if (QWidget* first = recorders_.front()->parentWidget()->findChild<PShortCutCheckBox*>()) first->setFocus();
  }
}

void PWOShortCutListViewController::closeSheetWindow() {
  if (sheet_) sheet_->done(QDialog::Rejected);
}

std::vector<core::TextKey> windowOperationHotKeyListTextKeys() {
  // The keys are built from the rows, so they need storage that outlives the list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& group : windowOperationHotKeyListGroups())
      for (std::string_view name : group)
        all.push_back(settings::hotKeyIdentifier("windowOperation" + std::string(name)) +
                      std::string(settings::kHotKeyNameLocalizationSuffix));
    return all;
  }();
  std::vector<core::TextKey> keys;
  for (const auto& name : names) keys.push_back(core::TextKey{name, 0});
  return keys;
}

}  // namespace preferences
