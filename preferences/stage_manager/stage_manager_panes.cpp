// stage_manager_panes.cpp: see stage_manager_panes.h.
#include "preferences/stage_manager/stage_manager_panes.h"

#include "core/localized_format.h"
#include "platform/dock.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/switch_window/sw_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/hot_key_record.h"

namespace preferences {

bool switchStageHotKeyCanRecord(std::int32_t keyCode, platform::ModifierFlags flags) {
  switch (keyCode) {
    case platform::kVK_Return:
    case platform::kVK_Escape:
    case platform::kVK_ANSI_KeypadEnter:
    case platform::kVK_LeftArrow:
    case platform::kVK_RightArrow: return false;
    default: break;
  }
  if (flags != 0) return true;
  return keyCode >= 0 && PShortCutViewController::functionKeyAllowsNoModifiers(keyCode, flags);
}

PSMSwitchStageViewController::PSMSwitchStageViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kSMDescription));
  QGridLayout* grid = addRows({{"stageManagerSwitchStage", paneText(texts::kSMHotKey)}});
  stageManagerSwitchStageHotKey = hotKeys_.recorders[0];
  stageManagerSwitchStageHotKey->setForbiddenKeysText(core::localizedString(texts::kSMForbidden));
  int row = grid->rowCount();
  keepCheckBox = addOption(grid, row++, paneText(texts::kSMKeep), Setting::FlagStageManagerSwitchStageKeep);
  shiftCheckBox = addOption(grid, row++, paneText(texts::kSMShift), Setting::FlagStageManagerSwitchStageShift);
  addOption(grid, row++, paneText(texts::kSMShowNumber), SettingKey::named("FlagStageManagerSwitchStageShowNumber"));
  addOption(grid, row++, paneText(texts::kSMSwitchNumber), Setting::FlagStageManagerSwitchStageSwitchNumber);
  addOption(grid, row++, paneText(texts::kSMSwitchNumberShift), Setting::FlagStageManagerSwitchStageSwitchNumberShift,
            1);
  addOption(grid, row++, paneText(texts::kSMAddKeep), Setting::FlagStageManagerSwitchStageAddKeep);
  moveMouseCursorSwitchCheckBox =
      addOption(grid, row++, QString(), Setting::FlagStageManagerSwitchStageMoveMouseCursorSwitch);
  for (QLabel** label : {&forwardDescription, &backDescription, &addDescription, &closeDescription}) {
    *label = new QLabel(group_);
    grid->addWidget(*label, row++, 0, 1, 3);
  }
  auto& store = pUDC();
  for (const char* key : {"FlagStageManagerSwitchStageShortCut", "stageManagerSwitchStageHotKey",
                          settingName(Setting::FlagStageManagerSwitchStageShift),
                          settingName(Setting::FlagStageManagerSwitchStageSwitchNumber),
                          settingName(Setting::FlagStageManagerSwitchStageAddKeep)})
    follows_.push_back(store.observe(key, [this](const std::string&, const platform::PlistValue&) { recompute(); }));
  recompute();
  updateAddCloseDescriptions();
}

PSMSwitchStageViewController::~PSMSwitchStageViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
}

void PSMSwitchStageViewController::recompute() {
  auto& store = pUDC();
  const bool on = store.boolForKey("FlagStageManagerSwitchStageShortCut");
  const settings::HotKeyRecord record =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(store, "stageManagerSwitchStageHotKey"));
  const platform::ModifierFlags flags = record.hasKey ? record.modifierFlags : 0;
  // A hot key without modifier keys leaves the panel open anyway; one with Shift has no Shift to add.
  stageManagerSwitchStageKeepEnableFlag = on && flags != 0;
  stageManagerSwitchStageKeepTooltip = on && flags == 0 ? paneText(texts::kHotKeyKeepTooltip) : QString();
  stageManagerSwitchStageShiftEnableFlag = on && !(flags & platform::kModifierShift);
  stageManagerSwitchStageShiftTooltip =
      on && (flags & platform::kModifierShift) ? paneText(texts::kHotKeyShiftTooltip) : QString();
  const auto keyText = [&](platform::ModifierFlags f) {
    return hotKeyStringForKeyCode(static_cast<std::uint16_t>(record.keyCode), f) + ", ";
  };
  stageManagerSwitchStageShortcutForwardDescriptionString =
      (on && record.hasKey ? keyText(flags) : QString()) + paneText(texts::kSMForward);
  const bool numbers = store.boolForKey("FlagStageManagerSwitchStageSwitchNumber");
  stageManagerSwitchStageShortcutBackDescriptionString =
      (on && store.boolForKey("FlagStageManagerSwitchStageShift") && stageManagerSwitchStageShiftEnableFlag &&
               record.hasKey
           ? keyText(flags | platform::kModifierShift)
           : QString()) +
      paneText(numbers ? texts::kSMBack2 : texts::kSMBack1);
  stageManagerSwitchStageMoveMouseCursorSwitchTitle =
      paneText(store.boolForKey("FlagStageManagerSwitchStageAddKeep") ? texts::kSMMove1 : texts::kSMMove2);
  keepCheckBox->setEnabled(stageManagerSwitchStageKeepEnableFlag);
  keepCheckBox->setToolTip(stageManagerSwitchStageKeepTooltip);
  shiftCheckBox->setEnabled(stageManagerSwitchStageShiftEnableFlag);
  shiftCheckBox->setToolTip(stageManagerSwitchStageShiftTooltip);
  moveMouseCursorSwitchCheckBox->setText(stageManagerSwitchStageMoveMouseCursorSwitchTitle);
  forwardDescription->setText(stageManagerSwitchStageShortcutForwardDescriptionString);
  backDescription->setText(stageManagerSwitchStageShortcutBackDescriptionString);
}

void PSMSwitchStageViewController::viewWillAppear() {
  PHotKeyRowsViewController::viewWillAppear();
  updateAddCloseDescriptions();
}

void PSMSwitchStageViewController::updateAddCloseDescriptions() {
  // The strip is at the right while the Dock is at the left: the arrows' meanings swap.
  const bool dockLeft = platform::backend().dock && platform::dock().orientation() == platform::DockOrientation::Left;
  stageManagerSwitchStageShortcutAddDescriptionString = paneText(dockLeft ? texts::kSMAdd2 : texts::kSMAdd1);
  stageManagerSwitchStageShortcutCloseDescriptionString = paneText(dockLeft ? texts::kSMClose2 : texts::kSMClose1);
  addDescription->setText(stageManagerSwitchStageShortcutAddDescriptionString);
  closeDescription->setText(stageManagerSwitchStageShortcutCloseDescriptionString);
}

std::optional<bool> PSMSwitchStageViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                            std::int32_t keyCode,
                                                                            platform::ModifierFlags flags) {
  if (&recorder != stageManagerSwitchStageHotKey) return true;
  return switchStageHotKeyCanRecord(keyCode, flags);
}

PSMNumberStageViewController::PSMNumberStageViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kSMNDescription));
  std::vector<HotKeyTableRow> rows;
  for (int add = 0; add < 2; ++add)
    for (int n = 1; n <= 6; ++n)
      rows.push_back({std::string(add ? "stageManagerAddStageNumber" : "stageManagerStageNumber") + std::to_string(n),
                      QString::fromStdString(
                          core::localizedFormat(add ? texts::kSMNAdd : texts::kSMNStage, {std::to_string(n)}))});
  addRows(rows);
}

PSMPreviousStageViewController::PSMPreviousStageViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kSMPDescription));
  addRows({{"stageManagerPreviousStage", paneText(texts::kSMPPrevious)},
           {"stageManagerPreviousStageAdd", paneText(texts::kSMPPreviousAdd)}});
}

}  // namespace preferences
