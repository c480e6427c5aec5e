// app_texts.h: the texts the application shell's status menu and settings import look up; the
// string-table test checks each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace app::texts {

using core::TextKey;

inline constexpr TextKey kAppString{"appString"};
inline constexpr TextKey kNotSet{"notSetString"};
inline constexpr TextKey kAddExclusionFormat{"addExclusionFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kRemoveExclusionFormat{"removeExclusionFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kAddOnListFormat{"addONListFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kAddOffListFormat{"addOFFListFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kRemoveOnListFormat{"removeONListFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kRemoveOffListFormat{"removeOFFListFormatString_validateMenuItem_OrvanAppDelegate", 1};
inline constexpr TextKey kImportMessageFormat{"alertMessageFormatString_preferencesImportSettings_OrvanAppDelegate", 1};
inline constexpr TextKey kImportInformative{"alertInformative_preferencesImportSettings_OrvanAppDelegate"};
inline constexpr TextKey kImportButton{"importString_preferencesImportSettings_OrvanAppDelegate"};
inline constexpr TextKey kImportProgramsFormat{"alertProgramsFormatString_preferencesImportSettings_OrvanAppDelegate",
                                               1};
inline constexpr TextKey kImportProgramsAllowed{"allowProgramsString_preferencesImportSettings_OrvanAppDelegate"};
inline constexpr TextKey kImportNoSettingsFormat{
    "alertNoSettingsFormatString_preferencesImportSettings_OrvanAppDelegate", 1};
inline constexpr TextKey kImportNoSettingsInformative{
    "alertNoSettingsInformative_preferencesImportSettings_OrvanAppDelegate"};
inline constexpr TextKey kImportNotSaved{"alertNotSavedString_preferencesImportSettings_OrvanAppDelegate"};
inline constexpr TextKey kImportNotSavedInformativeFormat{
    "alertNotSavedInformativeFormatString_preferencesImportSettings_OrvanAppDelegate", 1};
// Changed settings the settings folder does not take (a full disk): while Zentile runs, and at quit.
inline constexpr TextKey kSettingsNotSaved{"alertNotSavedString_userDefaultsDidFailToSave_OrvanAppDelegate"};
inline constexpr TextKey kSettingsNotSavedInformativeFormat{
    "alertNotSavedInformativeFormatString_userDefaultsDidFailToSave_OrvanAppDelegate", 1};
inline constexpr TextKey kSettingsNotSavedAtQuit{"alertNotSavedString_applicationWillTerminate_OrvanAppDelegate"};
inline constexpr TextKey kSettingsNotSavedAtQuitInformativeFormat{
    "alertNotSavedInformativeFormatString_applicationWillTerminate_OrvanAppDelegate", 1};
inline constexpr TextKey kTryAgain{"tryAgainString"};
inline constexpr TextKey kQuitWithoutSaving{"quitWithoutSavingString"};
inline constexpr TextKey kCancel{"cancelString"};
inline constexpr TextKey kMenuWindowList{"windowListMenuItemTitle"};
inline constexpr TextKey kMenuDesktopWindows{"desktopWindowsMenuItemTitle"};
inline constexpr TextKey kMenuSplitAssist{"windowOperationAssistMenuItemTitle"};
inline constexpr TextKey kMenuFavoriteWindow{"favoriteWindowSuperMenuItemTitle"};
inline constexpr TextKey kMenuFavoriteReplace{"favoriteWindowReplaceMenuItemTitle"};
inline constexpr TextKey kMenuFavoriteClear{"favoriteWindowClearMenuItemTitle"};
inline constexpr TextKey kMenuScreenshot{"screenshotMenuItemTitle"};
inline constexpr TextKey kMenuScreenshotWithShadow{"screenshotWithShadowMenuItemTitle"};
inline constexpr TextKey kMenuPreferences{"preferencesMenuItemTitle"};
inline constexpr TextKey kMenuQuit{"quitMenuItemTitle"};
inline constexpr TextKey kMenuDeactivateApp{"deactivateAppMenuItemTitle"};
inline constexpr TextKey kMenuDock{"dockMenuItemTitle"};
inline constexpr TextKey kMenuAutoResizeReposition{"autoResizeRepositionMenuItemTitle"};
inline constexpr TextKey kMenuRecentlyMinimizedWindow{"recentlyMinimizedWindowMenuItemTitle"};
inline constexpr TextKey kMenuSendWindowToBack{"sendWindowToBackMenuItemTitle"};
inline constexpr TextKey kMenuAbout{"aboutMenuItemTitle"};
inline constexpr TextKey kAboutFrameworks{"frameworksHeading_openAboutPanel_OrvanAppDelegate"};
// The libraries Zentile is built on, each with what it gives and its licence.
inline constexpr TextKey kAboutQtName{"qtName_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutQtCredit{"qtCredit_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutXcbName{"xcbName_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutXcbCredit{"xcbCredit_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutAtspiName{"atspiName_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutAtspiCredit{"atspiCredit_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutIcuName{"icuName_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutIcuCredit{"icuCredit_openAboutPanel_OrvanAppDelegate"};
// The package's copyright line (packaging/copyright).
inline constexpr TextKey kAboutRights{"rightsNotice_openAboutPanel_OrvanAppDelegate"};
inline constexpr TextKey kAboutVersionFormat{"versionFormatString_openAboutPanel_OrvanAppDelegate", 1};
inline constexpr TextKey kAboutClose{"closeString_openAboutPanel_OrvanAppDelegate"};
// The accessibility alert of start-up and the screen-recording alert.
inline constexpr TextKey kAccessibilityMessage{
    "accessibilityAlertMessage_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kAccessibilityInformative{
    "accessibilityAlertInformative_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kAccessibilityInformative1300{
    "accessibilityAlertInformative1300_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kScreenCaptureMessage{
    "screenCaptureAlertMessage_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kScreenCaptureInformative{
    "screenCaptureAlertInformative_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kScreenCaptureInformative1300{
    "screenCaptureAlertInformative1300_applicationDidFinishLaunching_OrvanAppDelegate"};
inline constexpr TextKey kOpenSystemSettings{"openSystemSettingsString"};
inline constexpr TextKey kOpenSystemPreferences{"openSystemPreferencesString"};
inline constexpr TextKey kClose{"closeString"};
inline constexpr TextKey kQuit{"quitString"};
inline constexpr TextKey kContinue{"continueString"};
inline constexpr TextKey kRefusedHotKeysMessage{"refusedHotKeysAlertMessage_reportRefusedHotKeys_OrvanAppDelegate"};
inline constexpr TextKey kRefusedHotKeysInformativeFormat{
    "refusedHotKeysAlertInformativeFormatString_reportRefusedHotKeys_OrvanAppDelegate", 1};
// Appended to them: the stock window managers' bindings are listed, with where to free each.
inline constexpr TextKey kRefusedHotKeysManagerNote{"refusedHotKeysManagerNote_reportRefusedHotKeys_OrvanAppDelegate"};
// When some were refused for another reason than another program: each reason in its own part.
inline constexpr TextKey kUnusableHotKeysMessage{"unusableHotKeysAlertMessage_reportRefusedHotKeys_OrvanAppDelegate"};
inline constexpr TextKey kSharedHotKeysInformativeFormat{
    "sharedHotKeysInformativeFormatString_reportRefusedHotKeys_OrvanAppDelegate", 1};
inline constexpr TextKey kSharedHotKeyLineFormat{"sharedHotKeyLineFormatString_reportRefusedHotKeys_OrvanAppDelegate",
                                                 3};
inline constexpr TextKey kNoSuchKeyInformativeFormat{
    "noSuchKeyInformativeFormatString_reportRefusedHotKeys_OrvanAppDelegate", 1};
inline constexpr TextKey kNoSuchKeyLineFormat{"noSuchKeyLineFormatString_reportRefusedHotKeys_OrvanAppDelegate", 2};

// The line `--help` says of what this program does.
inline constexpr TextKey kCommandLineDescription{"commandLineDescriptionString"};

inline std::vector<TextKey> appTextKeys() {
  return {kAppString,
          kCommandLineDescription,
          kNotSet,
          kAddExclusionFormat,
          kRemoveExclusionFormat,
          kAddOnListFormat,
          kAddOffListFormat,
          kRemoveOnListFormat,
          kRemoveOffListFormat,
          kImportMessageFormat,
          kImportInformative,
          kImportButton,
          kImportProgramsFormat,
          kImportProgramsAllowed,
          kImportNoSettingsFormat,
          kImportNoSettingsInformative,
          kImportNotSaved,
          kImportNotSavedInformativeFormat,
          kSettingsNotSaved,
          kSettingsNotSavedInformativeFormat,
          kSettingsNotSavedAtQuit,
          kSettingsNotSavedAtQuitInformativeFormat,
          kTryAgain,
          kQuitWithoutSaving,
          kCancel,
          kMenuWindowList,
          kMenuDesktopWindows,
          kMenuSplitAssist,
          kMenuFavoriteWindow,
          kMenuFavoriteReplace,
          kMenuFavoriteClear,
          kMenuScreenshot,
          kMenuScreenshotWithShadow,
          kMenuPreferences,
          kMenuQuit,
          kMenuDeactivateApp,
          kMenuDock,
          kMenuAutoResizeReposition,
          kMenuRecentlyMinimizedWindow,
          kMenuSendWindowToBack,
          kMenuAbout,
          kRefusedHotKeysMessage,
          kRefusedHotKeysInformativeFormat,
          kRefusedHotKeysManagerNote,
          kUnusableHotKeysMessage,
          kSharedHotKeysInformativeFormat,
          kSharedHotKeyLineFormat,
          kNoSuchKeyInformativeFormat,
          kNoSuchKeyLineFormat,
          kAboutFrameworks,
          kAboutQtName,
          kAboutQtCredit,
          kAboutXcbName,
          kAboutXcbCredit,
          kAboutAtspiName,
          kAboutAtspiCredit,
          kAboutIcuName,
          kAboutIcuCredit,
          kAboutRights,
          kAboutVersionFormat,
          kAboutClose,
          kAccessibilityMessage,
          kAccessibilityInformative,
          kAccessibilityInformative1300,
          kScreenCaptureMessage,
          kScreenCaptureInformative,
          kScreenCaptureInformative1300,
          kOpenSystemSettings,
          kOpenSystemPreferences,
          kClose,
          kQuit,
          kContinue};
}

}  // namespace app::texts
