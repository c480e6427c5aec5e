// preset_item_recorder_checks.cpp: the recorder's checks over the preset editor's rows.
#include "features/window_operation/preset_item_recorder_checks.h"

#include "core/localization.h"
#include "core/localized_format.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/key_display_notation.h"
#include "settings/settings_texts.h"

namespace WindowOperation {

namespace {

const platform::PlistValue* presetRowValue(const platform::PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it == row.end() ? nullptr : &it->second;
}

bool presetRowFlag(const platform::PlistDictionary& row, const char* key) {
  const auto* v = presetRowValue(row, key);
  return v && v->toBool();
}

std::string presetRowString(const platform::PlistDictionary& row, const char* key) {
  const auto* v = presetRowValue(row, key);
  return v && v->kind() == platform::PlistValue::Kind::String ? v->toString() : std::string();
}

}  // namespace

std::optional<std::size_t> conflictingPresetEditorRow(const std::vector<platform::PlistDictionary>& rows,
                                                      std::optional<std::size_t> rowUnderEdit, std::int64_t keyCode,
                                                      platform::ModifierFlags modifierFlags) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rowUnderEdit && *rowUnderEdit == i) continue;
    const auto& row = rows[i];
    const auto* hotkey = presetRowValue(row, "hotkey");
    if (!presetRowValue(row, "item") || !presetRowFlag(row, "all") || !presetRowFlag(row, "shortcut") || !hotkey ||
        hotkey->kind() != platform::PlistValue::Kind::Dictionary)
      continue;
    const auto& combo = hotkey->toDictionary();
    const auto code = combo.find("keyCode");
    const auto flags = combo.find("modifierFlags");
    if (code == combo.end() || flags == combo.end()) continue;
    if (code->second.toInt() == keyCode && static_cast<platform::ModifierFlags>(flags->second.toInt()) == modifierFlags)
      return i;
  }
  return std::nullopt;
}

std::string presetEditorConflictMessage(const platform::PlistDictionary& row) {
  std::string message;
  const std::string key = presetRowString(row, "hotkey2String");
  // Named as the platform names keys ("Ctrl+Alt+B" on Linux), as the editor's Hot Key column does.
  if (!key.empty())
    message = "\u201C" + platform::keyNotationForDisplay(presetRowString(row, "hotkey1String") + key) + "\u201D";
  else message = core::localizedString(settings::texts::kTypedKey);
  const std::string title = presetRowString(row, "item");
  message += title.empty() ? core::localizedString(texts::kPresetInUse)
                           : core::localizedFormat(texts::kPresetInUseFormat, {title});
  return message;
}

bool presetComboPassesModifierRule(std::int64_t keyCode, platform::ModifierFlags modifierFlags,
                                   const std::set<std::uint16_t>& functionKeyCodes) {
  if ((modifierFlags & platform::kModifierDeviceIndependentMask) != 0) return true;
  return keyCode >= 0 && keyCode <= 0xFFFF && functionKeyCodes.count(static_cast<std::uint16_t>(keyCode)) > 0;
}

bool presetItemShortCutFlagAfterRecording(bool flag, bool cancelled, bool recorderHoldsCombo, bool comboAvailable) {
  if (!cancelled && !flag && recorderHoldsCombo) flag = true;
  if (flag && (!recorderHoldsCombo || !comboAvailable)) flag = false;
  return flag;
}

}  // namespace WindowOperation
