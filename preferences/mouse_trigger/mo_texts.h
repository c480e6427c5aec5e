// mo_texts.h: the texts of the Mouse Trigger section's pages (title bar, title-bar heights with the
// measuring tool and its magnifier, control buttons, tab bar, menu bar), as constants their code
// uses, and their list for the string-table test.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

// The title-bar page.
inline constexpr TextKey kMOTitleBarDescription{"descriptionString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarEnable{"enableString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarScrollUp{"scrollWheelUpString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarScrollDown{"scrollWheelDownString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarMaximize{"maximizeString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarRestore{"restoreString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarCustomize{"customizeString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarMaximizeVertical{"maximizeVerticalString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarMaximizeHorizontal{"maximizeHorizontalString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarMaximizeSlim{"maximizeSlimString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarDoubleClick{"doubleClickString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarDoubleClickDescription{"doubleClickDescriptionString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarShowTooltip{"showTooltipString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarTooltipDelay{"tooltipDelayString_PMOTitleBarViewController"};
inline constexpr TextKey kMOTitleBarHeightButton{"heightButtonString_PMOTitleBarViewController"};
inline constexpr TextKey kMOMinimizeAlertMessage1300{"minimizeAlertMessage1300_PMOTitleBarViewController"};
inline constexpr TextKey kMOMinimizeAlertInformative1300{"minimizeAlertInformative1300_PMOTitleBarViewController"};
inline constexpr TextKey kMOMinimizeAlertMessage{"minimizeAlertMessage_PMOTitleBarViewController"};
inline constexpr TextKey kMOMinimizeAlertInformative1100{"minimizeAlertInformative1100_PMOTitleBarViewController"};
inline constexpr TextKey kMOMinimizeAlertInformative{"minimizeAlertInformative_PMOTitleBarViewController"};
inline constexpr TextKey kMOMaximizeAlertMessage1300{"maximizeAlertMessage1300_PMOTitleBarViewController"};
inline constexpr TextKey kMOMaximizeAlertInformative1300{"maximizeAlertInformative1300_PMOTitleBarViewController"};
inline constexpr TextKey kMOMaximizeAlertMessage{"maximizeAlertMessage_PMOTitleBarViewController"};
inline constexpr TextKey kMOMaximizeAlertInformative1100{"maximizeAlertInformative1100_PMOTitleBarViewController"};
inline constexpr TextKey kMOMaximizeAlertInformative{"maximizeAlertInformative_PMOTitleBarViewController"};

// The title-bar height page.
inline constexpr TextKey kMOHeightDescription{"descriptionString_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOHeightColumn{"heightColumnString_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOHeightMeasure{"measureString_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOAccessibilityAlertMessage{"accessibilityAPIAlertMessage_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOAccessibilityAlertInformative1300{
    "accessibilityAPIAlertInformative1300_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOAccessibilityAlertInformative{
    "accessibilityAPIAlertInformative_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOScreenCaptureAlertMessage{"screenCaptureAlertMessage_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOScreenCaptureAlertInformative1300{
    "screenCaptureAlertInformative1300_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOScreenCaptureAlertInformative{
    "screenCaptureAlertInformative_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOHeightContinue{"continueString_PMOTitleBarHeightViewController"};
inline constexpr TextKey kMOOpenSystemSettings{"openSystemSettingsString"};
inline constexpr TextKey kMOOpenSystemPreferences{"openSystemPreferencesString"};

// The measuring tool's result panel and its magnifier.
inline constexpr TextKey kMOMeasureAdd{"addString_PMOTitleBarMeasureHeightViewController"};
inline constexpr TextKey kMOMeasurePoints{"pointsString_PMOTitleBarMeasureHeightViewController"};
inline constexpr TextKey kMOMagnifierScreenCapture{
    "screenCaptureString_PMOTitleBarMeasureHeightMagnifierViewController"};
inline constexpr TextKey kMOMagnifierShortcuts{"shortcutString_PMOTitleBarMeasureHeightMagnifierViewController"};
inline constexpr TextKey kMOMagnifierScale{"scaleFormatString_PMOTitleBarMeasureHeightMagnifierViewController", 1};

// The control-button page.
inline constexpr TextKey kMOControlDescription{"descriptionString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlScrollUp{"scrollWheelUpString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlScrollDown{"scrollWheelDownString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlRightClick{"rightMouseClickString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlIncludeBlank{"includeBlankString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlIncludeMargin{"includeMarginString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlRed{"redButtonString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlYellow{"yellowButtonString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlGreen{"greenButtonString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlNone{"noneString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMenuBar{"menuBarString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMenuBarFavorites{"menuBarFavoritesString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlOperationsMenu{"operationsMenuString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlPresetsMenu{"presetsMenuString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlHide{"hideString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlQuit{"quitString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMaximize{"maximizeString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlZoom{"zoomString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlTweak{"tweakString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlTweakGrid{"tweakGridString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlCustomize{"customizeString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlCustomizeSize{"customizeSizeString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMaximizeVertical{"maximizeVerticalString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMaximizeHorizontal{"maximizeHorizontalString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlMaximizeSlim{"maximizeSlimString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlSplitAssist{"splitAssistString_PMOControlButtonViewController"};
inline constexpr TextKey kMOControlNote{"noteString_PMOControlButtonViewController"};

// The tab-bar and menu-bar pages.
inline constexpr TextKey kMOTabBarDescription{"descriptionString_PMOTabBarViewController"};
inline constexpr TextKey kMOTabBarEnable{"enableString_PMOTabBarViewController"};
inline constexpr TextKey kMOTabBarNote{"noteString_PMOTabBarViewController"};
inline constexpr TextKey kMOMenuBarDescription{"descriptionString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarScroll{"scrollWheelString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarWindowList{"windowListString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarDesktopWindows{"desktopWindowsString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarSwitchSpace{"switchSpaceString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarCycle{"switchSpaceCycleString_PMOMenuBarViewController"};
inline constexpr TextKey kMOMenuBarNote{"noteString_PMOMenuBarViewController"};

std::vector<TextKey> mouseTriggerPaneTextKeys();

}  // namespace preferences::texts
