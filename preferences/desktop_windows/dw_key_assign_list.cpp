// dw_key_assign_list.cpp: see dw_key_assign_list.h.
#include "preferences/desktop_windows/dw_key_assign_list.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"

namespace preferences {

namespace {

QString dwKeyText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The keys the open grid keeps, and the row each one belongs to (switch, forward, close).
struct DWFixedKey {
  std::int32_t keyCode;
  int owner;
};
constexpr DWFixedKey kDWFixedKeys[] = {
    {platform::kVK_Return, 1}, {platform::kVK_ANSI_KeypadEnter, 1}, {platform::kVK_Tab, 2}, {platform::kVK_Escape, 0}};

// The groups of rows: title, first and last row, column (three columns, so the sheet fits a
// small screen without scrolling).
struct DWKeyAssignGroup {
  const core::TextKey* title;
  std::size_t first, last;
  int column;
};
const DWKeyAssignGroup kDWKeyAssignGroups[] = {
    {&texts::kDWKeyAssignGroupGrid, 0, 3, 0},         {&texts::kDWKeyAssignGroupSelection, 4, 11, 0},
    {&texts::kDWKeyAssignGroupWindow, 12, 16, 1},     {&texts::kDWKeyAssignGroupDisplays, 30, 35, 1},
    {&texts::kDWKeyAssignGroupOperations, 17, 29, 2},
};

}  // namespace

const std::array<std::string_view, kDWKeyAssignRowCount>& dwKeyAssignKeys() {
  static const std::array<std::string_view, kDWKeyAssignRowCount> keys = {
      settingName(Setting::HotKeyCycleWindowsCloseDesktopWindowsKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSwitchKeyAssign),
      settingName(Setting::HotKeyCycleWindowsForwardKeyAssign),
      settingName(Setting::HotKeyCycleWindowsBackKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectLeftKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectRightKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectUpKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectDownKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectFirstKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectLastKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectPreviousDisplayKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSelectNextDisplayKeyAssign),
      settingName(Setting::HotKeyCycleWindowsReorderKeyAssign),
      settingName(Setting::HotKeyCycleWindowsPreviewKeyAssign),
      settingName(Setting::HotKeyCycleWindowsSendToFrontKeyAssign),
      settingName(Setting::HotKeyCycleWindowsMinimizeKeyAssign),
      settingName(Setting::HotKeyCycleWindowsCloseKeyAssign),
      settingName(Setting::HotKeyCycleWindowsLeftTopKeyAssign),
      settingName(Setting::HotKeyCycleWindowsTopKeyAssign),
      settingName(Setting::HotKeyCycleWindowsRightTopKeyAssign),
      settingName(Setting::HotKeyCycleWindowsLeftKeyAssign),
      settingName(Setting::HotKeyCycleWindowsCustomizeKeyAssign),
      settingName(Setting::HotKeyCycleWindowsRightKeyAssign),
      settingName(Setting::HotKeyCycleWindowsLeftBottomKeyAssign),
      settingName(Setting::HotKeyCycleWindowsBottomKeyAssign),
      settingName(Setting::HotKeyCycleWindowsRightBottomKeyAssign),
      settingName(Setting::HotKeyCycleWindowsMaximizeKeyAssign),
      settingName(Setting::HotKeyCycleWindowsRestoreKeyAssign),
      settingName(Setting::HotKeyCycleWindowsTweakKeyAssign),
      settingName(Setting::HotKeyCycleWindowsGridKeyAssign),
      settingName(Setting::HotKeyCycleWindowsNextKeyAssign),
      settingName(Setting::HotKeyCycleWindowsPreviousKeyAssign),
      settingName(Setting::HotKeyCycleWindowsHereKeyAssign),
      settingName(Setting::HotKeyCycleWindowsNextMaximizeKeyAssign),
      settingName(Setting::HotKeyCycleWindowsPreviousMaximizeKeyAssign),
      settingName(Setting::HotKeyCycleWindowsHereMaximizeKeyAssign),
  };
  return keys;
}

DWKeyAssignConflict desktopWindowsKeyAssignConflict(std::size_t asking, std::int32_t keyCode,
                                                    const std::array<std::int32_t, kDWKeyAssignRowCount>& current) {
  if (keyCode < 0) return {};
  // Kept by the grid for every row, its owner's own included.
  for (const DWFixedKey& fixed : kDWFixedKeys)
    if (fixed.keyCode == keyCode) return {true, fixed.owner};
  for (std::size_t i = 0; i < current.size(); ++i)
    if (i != asking && current[i] == keyCode) return {false, static_cast<int>(i)};
  return {};
}

PDWKeyAssignListViewController::PDWKeyAssignListViewController(QWidget* parent)
    : PKeyAssignListViewController("PDWKeyAssignListViewController", QString(), parent) {
  keyAssignListName = dwKeyText(texts::kDesktopWindowsName);
  setDescription(dwKeyText(texts::kDWKeyAssignDescription));
  auto& store = pUDC();

  // The options above the rows.
  QGridLayout* optionGrid =
      addKeyAssignOptions(dwKeyText(texts::kDWKeyAssignModifierKeys),
                          settingName(Setting::FlagHotKeyCycleWindowsKeyAssignModifierKeysControl),
                          settingName(Setting::FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate),
                          settingName(Setting::FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand));
  QWidget* options = optionGrid->parentWidget();
  optionGrid->addWidget(new QLabel(dwKeyText(texts::kDWKeyAssignShortCutShift), options), 1, 0);
  hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton = new QComboBox(options);
  hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton->setObjectName(
      "hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton");
  // The values the open grid understands: 0 reverses, 1 moves by rows, 2 by displays, below 0 nothing.
  const std::pair<const core::TextKey*, int> shiftItems[] = {{&texts::kDWKeyAssignShortCutShiftBack, 0},
                                                             {&texts::kDWKeyAssignShortCutShiftRow, 1},
                                                             {&texts::kDWKeyAssignShortCutShiftDisplay, 2},
                                                             {&texts::kDWKeyAssignShortCutShiftNone, -1}};
  for (const auto& [title, tag] : shiftItems)
    hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton->addItem(dwKeyText(*title), tag);
  bindTagPopUp(hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton, store,
               Setting::TagHotKeyCycleWindowsKeyAssignShortCutShift);
  optionGrid->addWidget(hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton, 1, 1, Qt::AlignLeft);
  checkHotKeyCycleWindowsSendToFrontAfterResizeReposition =
      new QCheckBox(dwKeyText(texts::kDWKeyAssignSendToFrontAfterResizeReposition), options);
  checkHotKeyCycleWindowsSendToFrontAfterResizeReposition->setObjectName(
      "checkHotKeyCycleWindowsSendToFrontAfterResizeReposition");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsSendToFrontAfterResizeReposition, store,
                              Setting::FlagHotKeyCycleWindowsSendToFrontAfterResizeReposition);
  optionGrid->addWidget(checkHotKeyCycleWindowsSendToFrontAfterResizeReposition, 2, 0, 1, 2);
  checkHotKeyCycleWindowsSendToFrontAfterMove =
      new QCheckBox(dwKeyText(texts::kDWKeyAssignSendToFrontAfterMove), options);
  checkHotKeyCycleWindowsSendToFrontAfterMove->setObjectName("checkHotKeyCycleWindowsSendToFrontAfterMove");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsSendToFrontAfterMove, store,
                              Setting::FlagHotKeyCycleWindowsSendToFrontAfterMove);
  optionGrid->addWidget(checkHotKeyCycleWindowsSendToFrontAfterMove, 3, 0, 1, 2);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(12);
  QVBoxLayout* column[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
  // The groups sit a little closer from macOS 13 on, as the system's own sheets do.
  const int gap = MyMethod::systemVersion() >= MyMethod::kSystemVersion13 ? 8 : 10;
  for (QVBoxLayout* c : column) {
    c->setSpacing(gap);
    columns->addLayout(c, 1);
  }
  const auto& keys = dwKeyAssignKeys();
  for (const DWKeyAssignGroup& group : kDWKeyAssignGroups) {
    QGridLayout* grid = nullptr;
    QFrame* box = makeKeyAssignGroup(dwKeyText(*group.title), grid);
    int line = 1;
    for (std::size_t i = group.first; i <= group.last; ++i) {
      PKeyAssignView* view = makeKeyAssignField(box, keys[i], dwKeyText(texts::kDWKeyAssignTitles[i]));
      views_[i] = view;
      grid->addWidget(new QLabel(view->title, box), line, 0);
      grid->addWidget(view, line, 1);
      ++line;
    }
    grid->setColumnStretch(0, 1);
    column[group.column]->addWidget(box);
  }
  // The conflict search goes in the table's order, whatever the columns show.
  keyAssignViewList.assign(views_.begin(), views_.end());
  for (QVBoxLayout* c : column) c->addStretch(1);
  contentLayout()->insertLayout(contentLayout()->count() - 1, columns);

  // The buttons stay under the scrolling rows.
  addKeyAssignSheetButtons();
}

bool PDWKeyAssignListViewController::shouldKeyAssign(PKeyAssignView* view, std::int32_t keyCode,
                                                     const std::string& keyString) {
  const auto asking = std::find(views_.begin(), views_.end(), view);
  if (asking == views_.end()) return false;
  std::array<std::int32_t, kDWKeyAssignRowCount> current{};
  for (std::size_t i = 0; i < views_.size(); ++i) current[i] = views_[i]->keyAssignCode();
  const DWKeyAssignConflict conflict =
      desktopWindowsKeyAssignConflict(static_cast<std::size_t>(asking - views_.begin()), keyCode, current);
  if (conflict.owner < 0) return true;
  PKeyAssignView* holder = views_[static_cast<std::size_t>(conflict.owner)];
  return alertKeyAssign(conflict.fixed ? nullptr : holder, keyString, holder->title.toStdString());
}

void PDWKeyAssignListViewController::restoreDefaultKeyAssignAdditionalValues() {
  restoreDefaultKeyAssignValue(hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton);
  restoreDefaultKeyAssignValue(checkHotKeyCycleWindowsSendToFrontAfterResizeReposition);
  restoreDefaultKeyAssignValue(checkHotKeyCycleWindowsSendToFrontAfterMove);
}

void beginDesktopWindowsKeyAssignSheet(QWidget* window) {
  beginKeyAssignListSheet(new PDWKeyAssignListViewController, window, "in-grid");
}

}  // namespace preferences
