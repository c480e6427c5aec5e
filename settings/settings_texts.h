// settings_texts.h: the localisation keys the settings object looks up (hot-key names, the words of
// the shortcut tooltip that Zentile's recording feedback shares, conflict reports, the double-press
// alert), as constants its code uses, and the list the string-table test checks against Zentile's table.
// A settings function that looks a new text up adds its key here and to settingsTextKeys().
#pragma once

#include <vector>

#include "core/localization.h"

namespace settings::texts {

using core::TextKey;

// Owner names and the already-used sentence of a hot key.
inline constexpr TextKey kPresetItemFormat{"presetItemFormatString_shortCutRegisterHotKeyError_PreferencesController",
                                           1};
inline constexpr TextKey kPresetItem{"presetItemString_shortCutRegisterHotKeyError_PreferencesController"};
inline constexpr TextKey kOtherHotKey{"otherHotKeyString_shortCutRegisterHotKeyError_PreferencesController"};
inline constexpr TextKey kTypedKey{"typedKeyString_shortCutIsRecordingHotKey_PreferencesController"};
inline constexpr TextKey kUsedFormat{"usedFormatString_shortCutIsRecordingHotKey_PreferencesController", 1};

// The shortcut tooltip while recording in Zentile (app/settings_link/hot_key_recording_feedback.h).
inline constexpr TextKey kNone{"noneString"};
inline constexpr TextKey kRestoreInitial{"restoreInitialString"};
inline constexpr TextKey kRestoreDefault{"restoreDefaultString"};

// The conflict report sent to the settings application.
inline constexpr TextKey kAlertShortcutMessage{
    "alertShortcutMessage_shortCutRegisterHotKeyError_PreferencesController"};
inline constexpr TextKey kAlertMessage{"alertMessage_shortCutRegisterHotKeyError_PreferencesController"};
inline constexpr TextKey kAlertShortcutMessageFormat{
    "alertShortcutMessageFormatString_shortCutRegisterHotKeyError_PreferencesController", 1};
inline constexpr TextKey kAlertMessageFormat{
    "alertMessageFormatString_shortCutRegisterHotKeyError_PreferencesController", 1};
inline constexpr TextKey kAlertInformativeFormat{
    "alertInformativeFormatString_shortCutRegisterHotKeyError_PreferencesController", 1};
// No Zentile key holds it: another program does (a passive grab of its own, most often the
// window manager's binding), which the settings application's held-key mark says alike.
inline constexpr TextKey kAlertHeldElsewhereInformative{
    "heldElsewhereInformativeString_shortCutRegisterHotKeyError_PreferencesController"};
// The stored key code names no key of this keyboard (a record made on another keyboard, edited or
// imported): nobody holds it, and only another key helps.
inline constexpr TextKey kAlertNoSuchKeyInformative{
    "noSuchKeyInformativeString_shortCutRegisterHotKeyError_PreferencesController"};

// The double-press alert for a missing file: the file's name; the key's name and the path. The key
// names are the rows' own keys (doublePressResetRow).
inline constexpr TextKey kNoExistAlertMessageFormat{"noExistAlertMessageFormatString", 1};
inline constexpr TextKey kDoublePressAlertInformativeFormat{
    "alertInformativeFormatString_resetModifierFlagDoublePress_PreferencesController", 2};

// Every key above. The hot-key display names and the double-press key names are listed beside
// their tables (hotKeyDisplayNameTextKeys(), doublePressKeyNameTextKeys()).
std::vector<TextKey> settingsTextKeys();

}  // namespace settings::texts
