// preferences_texts.h: the localisation keys the settings application looks up, as constants its
// code uses, and the list the string-table test checks against the settings application's table.
// Section and sub-page names are bare keys ending in "String"; a pane's own texts join a text name
// and the pane's class name with an underscore.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

// The application menu and the window.
inline constexpr TextKey kAboutZentile{"aboutZentileString"};
inline constexpr TextKey kQuitZentile{"quitZentileString"};
inline constexpr TextKey kQuitPreferences{"quitZentilePreferencesString"};
inline constexpr TextKey kGoBack{"goBackString"};
inline constexpr TextKey kApplicationMenu{"applicationMenuString"};
inline constexpr TextKey kNavigateMenu{"navigateMenuString"};
inline constexpr TextKey kGoBackPlace{"goBackPlaceFormatString", 2};
inline constexpr TextKey kStandIn{"standInDescriptionString_PViewController"};
// Under the rows that name minimized and hidden windows side by side.
inline constexpr TextKey kHiddenIsMinimizedNote{"hiddenIsMinimizedNoteString_PViewController"};
// The line on a trackpad page where the desktop reports no trackpad gestures (an X server without
// XInput 2.4), and on the trackpad's scroll settings (X11 scrolls a touchpad in wheel steps).
inline constexpr TextKey kNoTrackpadGestures{"noTrackpadGesturesString_PViewController"};
inline constexpr TextKey kNoTrackpadScrolling{"noTrackpadScrollingString_PAScrollAdjustViewController"};
// Zentile runs, but this program cannot make the link Zentile takes its requests over.
inline constexpr TextKey kZentileUnreachable{"zentileUnreachableMessageString"};
// The line `--help` says of what this program does.
inline constexpr TextKey kCommandLineDescription{"commandLineDescriptionString"};
inline constexpr TextKey kZentileUnreachableInformative{"zentileUnreachableInformativeString"};
// Changed settings the settings folder does not take (a full disk): while this program runs, and
// at quit.
inline constexpr TextKey kSettingsNotSaved{"settingsNotSavedMessageString"};
inline constexpr TextKey kSettingsNotSavedInformativeFormat{"settingsNotSavedInformativeFormatString", 1};
inline constexpr TextKey kSettingsNotSavedAtQuit{"settingsNotSavedAtQuitMessageString"};
inline constexpr TextKey kSettingsNotSavedAtQuitInformativeFormat{"settingsNotSavedAtQuitInformativeFormatString", 1};
inline constexpr TextKey kTryAgain{"tryAgainString"};
inline constexpr TextKey kQuitWithoutSaving{"quitWithoutSavingString"};

// Buttons of the settings application's alerts.
inline constexpr TextKey kEnable{"enableString"};
inline constexpr TextKey kOK{"okString"};
// Section names where a page names another section's items (the Modifier Key Twice page's menus).
inline constexpr TextKey kWindowManagerSection{"windowManagerString"};
inline constexpr TextKey kStageManagerSection{"stageManagerString"};

// The numeric controls' context menu.
inline constexpr TextKey kRestoreDefault{"restoreDefaultString"};
inline constexpr TextKey kSetFormat{"setFormatString", 1};
inline constexpr TextKey kSetRecordedValue{"setRecordedValueString"};
inline constexpr TextKey kRecordCurrentValue{"recordCurrentValueString"};
inline constexpr TextKey kClearRecordedValue{"clearRecordedValueString"};
inline constexpr TextKey kSeconds{"secString"};
inline constexpr TextKey kPoints{"pointsString"};
// Menus of actions and presets.
inline constexpr TextKey kEdit{"editString"};
inline constexpr TextKey kNoItem{"noItemString"};

// The shared tool tips of the pane base.
inline constexpr TextKey kAddAppTooltip{"addAppTooltipString_PViewController"};
inline constexpr TextKey kRemoveAppTooltip{"removeAppTooltipString_PViewController"};
inline constexpr TextKey kAddItemTooltip{"addItemTooltipString_PViewController"};
inline constexpr TextKey kRemoveItemTooltip{"removeItemTooltipString_PViewController"};
inline constexpr TextKey kItemUpTooltip{"itemUpTooltipString_PViewController"};
inline constexpr TextKey kItemDownTooltip{"itemDownTooltipString_PViewController"};
inline constexpr TextKey kMainDisplayTooltip1300{"mainDisplayTooltipString1300_PViewController"};
inline constexpr TextKey kMainDisplayTooltip{"mainDisplayTooltipString_PViewController"};
inline constexpr TextKey kPrimaryDisplayTooltip1300{"primaryDisplayTooltipString1300_PViewController"};
inline constexpr TextKey kPrimaryDisplayTooltip1200{"primaryDisplayTooltipString1200_PViewController"};
inline constexpr TextKey kPrimaryDisplayTooltip{"primaryDisplayTooltipString_PViewController"};
inline constexpr TextKey kOpenSettingTooltip{"openSettingTooltipString_PViewController"};

// The window manager's basic page: the margin around arranged windows.
inline constexpr TextKey kMarginDescription{"descriptionString_PWOBasicViewController"};
inline constexpr TextKey kMarginSwitch{"marginString_PWOBasicViewController"};
inline constexpr TextKey kMarginValue{"marginValueString_PWOBasicViewController"};
inline constexpr TextKey kMarginExcludingMaximize{"marginExcludingMaximizeString_PWOBasicViewController"};

// The thumbnail-limits popover.
inline constexpr TextKey kThumbnailCaption{"captionString_PThumbnailAdvancedViewController"};
// The aspect ratio the open preview uses (its figure).
inline constexpr TextKey kThumbnailAspectRatioNow{"aspectRatioNowFormatString_PThumbnailAdvancedViewController", 1};
inline constexpr TextKey kThumbnailCaption1{"captionString1_PThumbnailAdvancedViewController"};
inline constexpr TextKey kThumbnailCaption2{"captionString2_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumns{"minimumColumnsString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumns1{"minimumColumnsString1_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumns2{"minimumColumnsString2_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumnsDescription{"minimumColumnsDescriptionString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumnsDescription1{
    "minimumColumnsDescriptionString1_PThumbnailAdvancedViewController"};
inline constexpr TextKey kMinimumColumnsDescription2{
    "minimumColumnsDescriptionString2_PThumbnailAdvancedViewController"};
inline constexpr TextKey kAspectRatioMinimum{"aspectRatioMinimumString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kAspectRatioMaximum{"aspectRatioMaximumString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kLimitLength{"limitLengthString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kLimitHeight{"limitHeightString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kThumbnailsUnit{"thumbnailsUnitString_PThumbnailAdvancedViewController"};
inline constexpr TextKey kRowsUnit{"rowsUnitString_PThumbnailAdvancedViewController"};

// Every key above, the section and sub-page names of the window included.
std::vector<TextKey> preferencesTextKeys();

}  // namespace preferences::texts
