#include "settings/settings_texts.h"

#include <set>
#include <string>

#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"
#include "settings/modifier_double_press_reset.h"

namespace settings::texts {

std::vector<TextKey> settingsTextKeys() {
  std::vector<TextKey> keys = {
      kPresetItemFormat,
      kPresetItem,
      kOtherHotKey,
      kTypedKey,
      kUsedFormat,
      kNone,
      kRestoreInitial,
      kRestoreDefault,
      kAlertShortcutMessage,
      kAlertMessage,
      kAlertShortcutMessageFormat,
      kAlertMessageFormat,
      kAlertInformativeFormat,
      kNoExistAlertMessageFormat,
      kDoublePressAlertInformativeFormat,
      kAdd,
  };
  // The display names are built from the rows, so the keys need storage that outlives the list.
  static const std::vector<std::string> displayNameKeys = [] {
    std::vector<std::string> out;
    for (std::string_view row : hotKeyDisplayNameRows())
      out.push_back(std::string(kHotKeyIdentifierPrefix) + std::string(row) +
                    std::string(kHotKeyNameLocalizationSuffix));
    return out;
  }();
  for (const std::string& key : displayNameKeys) keys.push_back({key});

  // Each key code with its own action and with its left twin's: every row the alert can name.
  std::set<std::string_view> keyNames;
  for (int code = 0; code < 128; ++code)
    for (std::int32_t rightHandAction : {0, -5})
      if (const auto row = doublePressResetRow(static_cast<std::uint16_t>(code), rightHandAction))
        keyNames.insert(row->keyNameKey);
  for (std::string_view key : keyNames) keys.push_back({key});
  return keys;
}

}  // namespace settings::texts
