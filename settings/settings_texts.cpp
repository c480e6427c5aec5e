#include "settings/settings_texts.h"

namespace settings::texts {

std::vector<TextKey> settingsTextKeys() {
  return {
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
      kAlertHeldElsewhereInformative,
      kAlertNoSuchKeyInformative,
      kNoExistAlertMessageFormat,
      kDoublePressAlertInformativeFormat,
  };
}

}  // namespace settings::texts
