// dw_texts.h: the texts of the Desktop Windows section's pages (the basic page, its alternative
// hot-key popovers, the in-grid key sheet, the gesture and exclusion pages), as constants their
// code uses, and their list for the string-table test.
#pragma once

#include <array>
#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

inline constexpr TextKey kDWBasicDescription{"descriptionString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicHotKey{"hotKeyString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicKeep{"keepString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicDelay{"delayString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicAlternatives{"alternativeHotKeysString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicAlternativeButton{"alternativeButtonFormatString_PDWBasicViewController", 1};
inline constexpr TextKey kDWBasicKeyAssignList{"keyAssignListString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicDisplay{"displayString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicMainDisplay{"mainDisplayString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicPointerDisplay{"pointerDisplayString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicPrimaryDisplay{"primaryDisplayString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicPreviewFront{"previewFrontString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicLongPress{"longPressString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicModifierKeys{"modifierKeysString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicReorder{"reorderAfterActionString_PDWBasicViewController"};
inline constexpr TextKey kDWBasicReorderButton{"reorderActionsString_PDWBasicViewController"};
inline constexpr TextKey kDWBringWindowToFront{"bringWindowToFrontString"};
inline constexpr TextKey kDWReorderResizeReposition{"resizeRepositionWindowString_PDWBasicViewController"};
inline constexpr TextKey kDWReorderMoveDisplay{"moveWindowBetweenDisplaysString_PDWBasicViewController"};
inline constexpr TextKey kDWMinimizeWindow{"minimizeWindowString"};
inline constexpr TextKey kDWDeminimizeWindow{"deminimizeWindowString_PDWBasicViewController"};
inline constexpr TextKey kDWAltShortCut{"shortCutString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWAltSelectItem{"selectItemString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWAltExclusion{"exclusionString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWSelectItemFirst{"selectItemFirstString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWSelectItemSecond{"selectItemSecondString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWSelectItemActive{"selectItemActiveString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWSelectItemNext{"selectItemNextString_PDWAlternativeHotKeyViewController"};
inline constexpr TextKey kDWExclusionDescription{"descriptionString_PDWExclusionViewController"};
inline constexpr TextKey kDWOnlyActiveAppWindow{"onlyActiveAppWindowString_PDWExclusionViewController"};
inline constexpr TextKey kDWOnlyNormalWindow{"onlyNormalWindowString_PDWExclusionViewController"};
inline constexpr TextKey kDWExcludeChildWindow{"excludeChildWindowString_PDWExclusionViewController"};
inline constexpr TextKey kDWExcludeMinimizedOrHiddenWindow{
    "excludeMinimizedOrHiddenWindowString_PDWExclusionViewController"};
inline constexpr TextKey kDWExcludeWindowOnOtherDisplay{"excludeWindowOnOtherDisplayString_PDWExclusionViewController"};
inline constexpr TextKey kDWOnlyWindowOnCenterStage{"onlyWindowOnCenterStageString_PDWExclusionViewController"};
inline constexpr TextKey kDWKeyAssignDescription{"descriptionString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignModifierKeys{"modifierKeysString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignShortCutShift{"shortCutShiftString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignShortCutShiftBack{"shortCutShiftBackString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignShortCutShiftRow{"shortCutShiftRowString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignShortCutShiftDisplay{"shortCutShiftDisplayString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignShortCutShiftNone{"shortCutShiftNoneString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignSendToFrontAfterResizeReposition{
    "sendToFrontAfterResizeRepositionString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignSendToFrontAfterMove{"sendToFrontAfterMoveString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignGroupGrid{"gridGroupString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignGroupSelection{"selectionGroupString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignGroupWindow{"windowGroupString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignGroupOperations{"operationsGroupString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDWKeyAssignGroupDisplays{"displaysGroupString_PDWKeyAssignListViewController"};
inline constexpr TextKey kDesktopWindowsName{"desktopWindowsString"};
inline constexpr TextKey kDWMouseDescription{"descriptionString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseEnable{"enableString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseOff{"offNoteString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseShowTooltip{"showTooltipString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseRightClick{"rightClickString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseRightClickFront{"rightClickTag0String_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseRightClickMenu{"rightClickTag1String_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseScroll{"scrollString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseScrollNothing{"scrollTag0String_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseScrollRows{"scrollTag1String_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseScrollDisplays{"scrollTag2String_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseMoveCursor{"moveMouseCursorString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseGestureColumn{"gestureColumnString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseActionColumn{"actionColumnString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseLrMenu{"lrGestureString_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseC1{"cGestureString1_PDWMouseGestureViewController"};
inline constexpr TextKey kDWMouseC2{"cGestureString2_PDWMouseGestureViewController"};
inline constexpr TextKey kDWTrackpadDescription{"descriptionString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadEnable{"enableString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadZoomInOut{"zoomInOutString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadRotate{"rotateString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadSwipeUp{"swipeUpString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadSwipeDown{"swipeDownString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadSwipeLeft{"swipeLeftString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadSwipeRight{"swipeRightString_PDWTrackpadGestureViewController"};
inline constexpr TextKey kDWTrackpadSystemSettingsAbsent{"systemSettingsAbsentString_PDWTrackpadGestureViewController"};

// The appearance page.
inline constexpr TextKey kDWAppearanceDescription{"descriptionString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearancePreview{"previewString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearancePreviewCaption{"previewCaptionString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceLook{"lookString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceLookSystem{"lookSystemString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceLookLight{"lookLightString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceLookDark{"lookDarkString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceLookDarkest{"lookDarkestString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceThumbnailSize{"thumbnailSizeString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceAdvanced{"advancedString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceVerticalPosition{"verticalPositionString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceAppIconSize{"appIconSizeString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowAppIcon{"showAppIconString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowMinimizedIcon{"showMinimizedIconString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowOtherDisplayIcon{"showOtherDisplayIconString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowDisplayNumber{"showDisplayNumberString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowCloseButton{"showCloseButtonString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceShowTitle{"showTitleString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceDarkBackground{"darkBackgroundString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceBlurBackground{"blurBackgroundString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceBlurNote{"blurBackgroundNoteString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearancePreviewOpacity{"previewOpacityString_PDWAppearanceViewController"};
inline constexpr TextKey kDWAppearanceRefresh{"refreshString_PDWAppearanceViewController"};

// The in-grid key sheet's row titles, in the order of its rows.
inline constexpr std::array<TextKey, 36> kDWKeyAssignTitles = {{
    {"closeDesktopWindowsString_PDWKeyAssignListViewController"},
    {"switchWindowString_PDWKeyAssignListViewController"},
    {"forwardString_PDWKeyAssignListViewController"},
    {"backString_PDWKeyAssignListViewController"},
    {"selectLeftString_PDWKeyAssignListViewController"},
    {"selectRightString_PDWKeyAssignListViewController"},
    {"selectUpString_PDWKeyAssignListViewController"},
    {"selectDownString_PDWKeyAssignListViewController"},
    {"selectFirstString_PDWKeyAssignListViewController"},
    {"selectLastString_PDWKeyAssignListViewController"},
    {"selectPreviousDisplayString_PDWKeyAssignListViewController"},
    {"selectNextDisplayString_PDWKeyAssignListViewController"},
    {"reorderString_PDWKeyAssignListViewController"},
    {"previewFrontString_PDWKeyAssignListViewController"},
    {"sendToFrontString_PDWKeyAssignListViewController"},
    {"minimizeString_PDWKeyAssignListViewController"},
    {"closeString_PDWKeyAssignListViewController"},
    {"leftTopString_PDWKeyAssignListViewController"},
    {"topString_PDWKeyAssignListViewController"},
    {"rightTopString_PDWKeyAssignListViewController"},
    {"leftString_PDWKeyAssignListViewController"},
    {"customizeString_PDWKeyAssignListViewController"},
    {"rightString_PDWKeyAssignListViewController"},
    {"leftBottomString_PDWKeyAssignListViewController"},
    {"bottomString_PDWKeyAssignListViewController"},
    {"rightBottomString_PDWKeyAssignListViewController"},
    {"maximizeString_PDWKeyAssignListViewController"},
    {"restoreString_PDWKeyAssignListViewController"},
    {"tweakString_PDWKeyAssignListViewController"},
    {"gridString_PDWKeyAssignListViewController"},
    {"nextString_PDWKeyAssignListViewController"},
    {"previousString_PDWKeyAssignListViewController"},
    {"currentString_PDWKeyAssignListViewController"},
    {"nextMaximizeString_PDWKeyAssignListViewController"},
    {"previousMaximizeString_PDWKeyAssignListViewController"},
    {"currentMaximizeString_PDWKeyAssignListViewController"},
}};

// The mouse-gesture table's texts, by row; rows 12 and 20 depend on a setting (empty here).
inline constexpr std::array<TextKey, 34> kDWMouseGestureRowTexts = {{
    {"uGestureString_PDWMouseGestureViewController"},
    {"dGestureString_PDWMouseGestureViewController"},
    {"lGestureString_PDWMouseGestureViewController"},
    {"rGestureString_PDWMouseGestureViewController"},
    {"udGestureString_PDWMouseGestureViewController"},
    {"ulGestureString_PDWMouseGestureViewController"},
    {"urGestureString_PDWMouseGestureViewController"},
    {"duGestureString_PDWMouseGestureViewController"},
    {"dlGestureString_PDWMouseGestureViewController"},
    {"drGestureString_PDWMouseGestureViewController"},
    {"luGestureString_PDWMouseGestureViewController"},
    {"ldGestureString_PDWMouseGestureViewController"},
    {""},
    {"ruGestureString_PDWMouseGestureViewController"},
    {"rdGestureString_PDWMouseGestureViewController"},
    {"rlGestureString_PDWMouseGestureViewController"},
    {"uduGestureString_PDWMouseGestureViewController"},
    {"dudGestureString_PDWMouseGestureViewController"},
    {"druGestureString_PDWMouseGestureViewController"},
    {"rlrGestureString_PDWMouseGestureViewController"},
    {""},
    {"ucGestureString_PDWMouseGestureViewController"},
    {"dcGestureString_PDWMouseGestureViewController"},
    {"lcGestureString_PDWMouseGestureViewController"},
    {"rcGestureString_PDWMouseGestureViewController"},
    {"udcGestureString_PDWMouseGestureViewController"},
    {"ulcGestureString_PDWMouseGestureViewController"},
    {"urcGestureString_PDWMouseGestureViewController"},
    {"dlcGestureString_PDWMouseGestureViewController"},
    {"drcGestureString_PDWMouseGestureViewController"},
    {"lucGestureString_PDWMouseGestureViewController"},
    {"rucGestureString_PDWMouseGestureViewController"},
    {"uducGestureString_PDWMouseGestureViewController"},
    {"dudcGestureString_PDWMouseGestureViewController"},
}};

std::vector<TextKey> desktopWindowsPaneTextKeys();

}  // namespace preferences::texts
