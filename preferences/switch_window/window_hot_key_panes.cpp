// window_hot_key_panes.cpp: see window_hot_key_panes.h.
#include "preferences/switch_window/window_hot_key_panes.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>

#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "platform/keys.h"
#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/keep_delay_chain.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "preferences/switch_window/sw_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/hot_key_record.h"
#include "settings/preference_spec.h"

namespace preferences {

namespace {

QFrame* swGroup(QWidget* parent) {
  auto* group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  return group;
}

QComboBox* swTagPopUp(QWidget* parent, const SettingKey& key, const std::vector<std::pair<QString, int>>& items) {
  auto* popUp = new QComboBox(parent);
  popUp->setObjectName(QString::fromStdString(key.name()));
  for (const auto& [title, tag] : items) popUp->addItem(title, tag);
  bindTagPopUp(popUp, PViewController::pUDC(), key);
  return popUp;
}

}  // namespace

// PHotKeyRowsViewController

PHotKeyRowsViewController::PHotKeyRowsViewController(std::string className, QString title, QWidget* parent)
    : PShortCutViewController(std::move(className), std::move(title), parent) {}

QGridLayout* PHotKeyRowsViewController::addRows(const std::vector<HotKeyTableRow>& rows) {
  group_ = swGroup(this);
  auto* grid = new QGridLayout(group_);
  grid->setContentsMargins(16, 12, 16, 12);
  hotKeys_ = addHotKeyTable(*this, grid, group_, 0, rows);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group_);
  return grid;
}

QCheckBox* PHotKeyRowsViewController::addOption(QGridLayout* grid, int row, const QString& title, const SettingKey& key,
                                                int column) {
  auto* box = new QCheckBox(title, group_);
  box->setObjectName(QString::fromStdString(key.name()));
  SettingBinding::bindChecked(box, pUDC(), key);
  grid->addWidget(box, row, column, 1, 3 - column);
  return box;
}

bool PHotKeyRowsViewController::ownRecorder(const ui::ShortcutRecorder& recorder) const {
  for (const ui::ShortcutRecorder* r : hotKeys_.recorders)
    if (r == &recorder) return true;
  return false;
}

std::optional<bool> PHotKeyRowsViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                         std::int32_t keyCode,
                                                                         platform::ModifierFlags flags) {
  if (!ownRecorder(recorder) || flags != 0) return true;
  return keyCode >= 0 && functionKeyAllowsNoModifiers(keyCode, flags);
}

void PHotKeyRowsViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  std::vector<QWidget*> widgets(hotKeys_.recorders.begin(), hotKeys_.recorders.end());
  logControlPlaces(QString::fromStdString(className()), widgets);
}

// PPreviousWindowViewController

PPreviousWindowViewController::PPreviousWindowViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kPWDescription));
  addRows({{"hotKeyPreviousWindow", paneText(texts::kPWHotKey)}});
  hotKeyPreviousWindowHotKey = hotKeys_.recorders[0];
}

// PPreviousWindowThumbnailViewController

PPreviousWindowThumbnailViewController::PPreviousWindowThumbnailViewController(std::string className, QString title,
                                                                               QWidget* parent)
    : PShortCutViewController(std::move(className), std::move(title), parent),
      chain_(std::make_unique<KeepDelayChain>()) {
  setDescription(paneText(texts::kPWTDescription));
  auto& store = pUDC();
  auto* group = swGroup(this);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  const HotKeyRows rows = addHotKeyRows(
      *this, grid, group,
      {"windowListPreviousWindowHotKey", "windowListPreviousWindow", "checkWindowListPreviousWindow",
       "windowListPreviousWindowDelayStepper", settingName(Setting::FlagWindowListPreviousWindowKeep),
       settingName(Setting::FlagWindowListPreviousWindowDelay), settingName(Setting::WindowListPreviousWindowDelay),
       settings::recordKeyOf(settings::PreferenceKey::WindowListPreviousWindowDelay), paneText(texts::kPWTHotKey),
       paneText(texts::kPWTKeep), paneText(texts::kPWTDelay), Qt::AlignLeft});
  windowListPreviousWindowHotKey = rows.recorder;
  checkWindowListPreviousWindowKeep = rows.keep;
  checkWindowListPreviousWindowDelay = rows.delay;
  windowListPreviousWindowDelayStepper = rows.delayValue;
  checkWindowListPreviousWindowShift = new QCheckBox(paneText(texts::kPWTShift), group);
  checkWindowListPreviousWindowShift->setObjectName("checkWindowListPreviousWindowShift");
  SettingBinding::bindChecked(checkWindowListPreviousWindowShift, store, Setting::FlagWindowListPreviousWindowShift);
  grid->addWidget(checkWindowListPreviousWindowShift, 3, 0, 1, 3);
  nextDescription = new QLabel(group);
  backDescription = new QLabel(group);
  closeDescription = new QLabel(paneText(texts::kPWTClose), group);
  grid->addWidget(nextDescription, 4, 0, 1, 3);
  grid->addWidget(backDescription, 5, 0, 1, 3);
  grid->addWidget(closeDescription, 6, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);

  chain_->follow(
      store,
      {"FlagWindowListPreviousWindowShortCut", "windowListPreviousWindowHotKey",
       settingName(Setting::FlagWindowListPreviousWindowKeep), settingName(Setting::FlagWindowListPreviousWindowDelay)},
      {checkWindowListPreviousWindowKeep, checkWindowListPreviousWindowDelay, windowListPreviousWindowDelayStepper,
       texts::kHotKeyKeepTooltip, texts::kTurnOnFormat});
  for (const char* key : {"FlagWindowListPreviousWindowShortCut", "windowListPreviousWindowHotKey",
                          settingName(Setting::FlagWindowListPreviousWindowShift)})
    follows_.push_back(store.observe(key, [this](const std::string&, const platform::PlistValue&) { recompute(); }));
  initializeShortcutRecorder(windowListPreviousWindowHotKey);
  recompute();
}

PPreviousWindowThumbnailViewController::~PPreviousWindowThumbnailViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
}

void PPreviousWindowThumbnailViewController::recompute() {
  auto& store = pUDC();
  const bool on = store.boolForKey("FlagWindowListPreviousWindowShortCut");
  const settings::HotKeyRecord record =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(store, "windowListPreviousWindowHotKey"));
  const bool withShift = record.hasKey && (record.modifierFlags & platform::kModifierShift);
  // Shift is the backwards step: a hot key holding it already leaves nothing to add.
  windowListPreviousWindowShiftEnableFlag = on && !withShift;
  windowListPreviousWindowShiftTooltip = on && withShift ? paneText(texts::kHotKeyShiftTooltip) : QString();
  checkWindowListPreviousWindowShift->setEnabled(windowListPreviousWindowShiftEnableFlag);
  checkWindowListPreviousWindowShift->setToolTip(windowListPreviousWindowShiftTooltip);
  const auto keyText = [&](platform::ModifierFlags flags) {
    return hotKeyStringForKeyCode(static_cast<std::uint16_t>(record.keyCode), flags);
  };
  const auto line = [](const core::TextKey& format, const QString& key) {
    return QString::fromStdString(core::localizedFormat(format, {key.toStdString()}));
  };
  const QString next =
      line(texts::kPWTNext, on && record.hasKey ? keyText(record.modifierFlags) : paneText(texts::kPWTHotKeyName));
  const bool backKey = on && store.boolForKey("FlagWindowListPreviousWindowShift") &&
                       windowListPreviousWindowShiftEnableFlag && record.hasKey;
  const QString back = line(texts::kPWTBack, backKey ? keyText(record.modifierFlags | platform::kModifierShift)
                                                     : paneText(texts::kPWTHotKeyName));
  // Without its key the line would tell of a step no key makes.
  backDescription->setVisible(backKey);
  windowListPreviousWindowShortcutNextDescriptionString = next;
  windowListPreviousWindowShortcutBackDescriptionString = back;
  nextDescription->setText(next);
  backDescription->setText(back);
}

std::optional<bool> PPreviousWindowThumbnailViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                                      std::int32_t keyCode,
                                                                                      platform::ModifierFlags flags) {
  if (&recorder != windowListPreviousWindowHotKey) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

// PRecentlyMinimizedWindowViewController

PRecentlyMinimizedWindowViewController::PRecentlyMinimizedWindowViewController(std::string className, QString title,
                                                                               QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kRMDescription));
  QGridLayout* grid = addRows({{"recentlyMinimizedWindow", paneText(texts::kRMHotKey)},
                               {"recentlyMinimizedWindowMenu", paneText(texts::kRMMenuHotKey)}});
  // Below the hot keys' rows, however many there are.
  int row = grid->rowCount();
  grid->addWidget(new QLabel(paneText(texts::kRMSpace), group_), row, 0);
  grid->addWidget(swTagPopUp(group_, Setting::TagRecentlyMinimizedWindowConditionActiveSpace,
                             {{paneText(texts::kRMAllSpaces), 0}, {paneText(texts::kRMActiveSpace), 1}}),
                  row++, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(paneText(texts::kRMApp), group_), row, 0);
  grid->addWidget(swTagPopUp(group_, Setting::TagRecentlyMinimizedWindowConditionActiveApp,
                             {{paneText(texts::kRMAllApps), 0}, {paneText(texts::kRMActiveApp), 1}}),
                  row++, 1, Qt::AlignLeft);
  showAllCheckBox =
      addOption(grid, row++, paneText(texts::kRMShowAll), Setting::FlagRecentlyMinimizedWindowMenuShowAll, 1);
  // The menu cuts titles wider than this (Zentile applies 100 px and more).
  limitTitleLengthCheckBox = new QCheckBox(paneText(texts::kRMLimitTitleLength), group_);
  limitTitleLengthCheckBox->setObjectName(settingName(Setting::FlagRecentlyMinimizedWindowMenuLimitTitleLength));
  SettingBinding::bindChecked(limitTitleLengthCheckBox, pUDC(),
                              Setting::FlagRecentlyMinimizedWindowMenuLimitTitleLength);
  grid->addWidget(limitTitleLengthCheckBox, row, 0);
  limitTitleLengthStepper = new PStepper(group_);
  limitTitleLengthStepper->setObjectName(settingName(Setting::RecentlyMinimizedWindowMenuLimitTitleLengthMaximum));
  limitTitleLengthStepper->setDecimals(0);
  limitTitleLengthStepper->setDefaultIncrement(10);
  limitTitleLengthStepper->setSuffix(QStringLiteral(" ") + paneText(texts::kRMLimitTitleLengthUnit));
  SettingBinding::bindValue(limitTitleLengthStepper, pUDC(),
                            Setting::RecentlyMinimizedWindowMenuLimitTitleLengthMaximum);
  SettingBinding::bindEnabled(limitTitleLengthStepper, pUDC(),
                              Setting::FlagRecentlyMinimizedWindowMenuLimitTitleLength);
  grid->addWidget(limitTitleLengthStepper, row++, 1, Qt::AlignLeft);
  auto* menuBar = addOption(grid, row, paneText(texts::kRMShowInMenuBar),
                            SettingKey::named("FlagRecentlyMinimizedWindowMenuShowInMenuBar"));
  // The picture of a menu bar's menu has no counterpart in a tray: kept for its state, never shown.
  showInMenuBarImageView = new QLabel(group_);
  showInMenuBarImageView->setGraphicsEffect(new QGraphicsOpacityEffect(showInMenuBarImageView));
  showInMenuBarImageView->hide();
  grid->addWidget(menuBar, row++, 0, 1, 3);
  grid->addWidget(new QLabel(paneText(texts::kRMPosition), group_), row, 0);
  grid->addWidget(
      swTagPopUp(
          group_, Setting::TagRecentlyMinimizedWindowMenuDisplayPosition,
          {{paneText(texts::kRMAtPointer), 0}, {paneText(texts::kRMCentred), 1}, {paneText(texts::kRMTopLeft), 2}}),
      row++, 1, Qt::AlignLeft);
  displayPositionDisplayTextField = new QLabel(paneText(texts::kRMDisplay), group_);
  displayPositionDisplayPopUpButton = swTagPopUp(group_, Setting::TagRecentlyMinimizedWindowMenuDisplayPositionDisplay,
                                                 {{paneText(texts::kRMMainDisplay), 1},
                                                  {paneText(texts::kRMPointerDisplay), 2},
                                                  {paneText(texts::kRMPrimaryDisplay), 3}});
  displayPositionDisplayPopUpButton->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  displayPositionDisplayPopUpButton->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  grid->addWidget(displayPositionDisplayTextField, row, 0, Qt::AlignRight);
  grid->addWidget(displayPositionDisplayPopUpButton, row++, 1, Qt::AlignLeft);
  auto& store = pUDC();
  for (const char* key : {settingName(Setting::TagRecentlyMinimizedWindowConditionActiveSpace),
                          settingName(Setting::TagRecentlyMinimizedWindowConditionActiveApp),
                          "FlagRecentlyMinimizedWindowMenuShowInMenuBar",
                          settingName(Setting::TagRecentlyMinimizedWindowMenuDisplayPosition)})
    follows_.push_back(store.observe(key, [this](const std::string&, const platform::PlistValue&) { follow(); }));
  follow();
}

PRecentlyMinimizedWindowViewController::~PRecentlyMinimizedWindowViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
}

void PRecentlyMinimizedWindowViewController::follow() {
  auto& store = pUDC();
  recentlyMinimizedWindowMenuShowAllEnableFlag =
      store.integerForKey("TagRecentlyMinimizedWindowConditionActiveSpace") == 1 ||
      store.integerForKey("TagRecentlyMinimizedWindowConditionActiveApp") == 1;
  showAllCheckBox->setEnabled(recentlyMinimizedWindowMenuShowAllEnableFlag);
  static_cast<QGraphicsOpacityEffect*>(showInMenuBarImageView->graphicsEffect())
      ->setOpacity(store.boolForKey("FlagRecentlyMinimizedWindowMenuShowInMenuBar") ? 1.0 : 0.25);
  // The display choice belongs to the two positions on a display.
  const std::int64_t position = store.integerForKey("TagRecentlyMinimizedWindowMenuDisplayPosition");
  const bool onDisplay = position == 1 || position == 2;
  displayPositionDisplayTextField->setVisible(onDisplay);
  displayPositionDisplayPopUpButton->setVisible(onDisplay);
}

// PSendWindowToBackViewController

PSendWindowToBackViewController::PSendWindowToBackViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kSBDescription));
  addRows({{"sendWindowToBack", paneText(texts::kSBHotKey)}});
}

// PFocusWindowViewController

PFocusWindowViewController::PFocusWindowViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kFWDescription));
  QGridLayout* grid = addRows({{"focusWindowLeft", paneText(texts::kFWLeft)},
                               {"focusWindowRight", paneText(texts::kFWRight)},
                               {"focusWindowTop", paneText(texts::kFWTop)},
                               {"focusWindowBottom", paneText(texts::kFWBottom)},
                               {"focusWindowBack", paneText(texts::kFWBack)}});
  int row = grid->rowCount();
  addOption(grid, row++, paneText(texts::kFWCycle), Setting::FlagFocusWindowCycleLeftRight);
  addOption(grid, row, paneText(texts::kFWMovePointer), Setting::FlagFocusWindowMoveMouseCursor);
}

// PFocusWindowDisplayViewController

PFocusWindowDisplayViewController::PFocusWindowDisplayViewController(std::string className, QString title,
                                                                     QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kFDDescription));
  QGridLayout* grid = addRows({{"focusWindowDisplayLeft", paneText(texts::kFDLeft)},
                               {"focusWindowDisplayRight", paneText(texts::kFDRight)},
                               {"focusWindowDisplayTop", paneText(texts::kFDTop)},
                               {"focusWindowDisplayBottom", paneText(texts::kFDBottom)},
                               {"focusWindowDisplayPrimary", paneText(texts::kFDPrimary)}});
  addOption(grid, grid->rowCount(), paneText(texts::kFDCycle), Setting::FlagFocusWindowDisplayCycleLeftRight);
}

}  // namespace preferences
