// hc_texts.h: the texts of the Hot Corner section's pages, as constants their code uses, and their
// list for the string-table test.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

inline constexpr TextKey kHCBasicDescription{"descriptionString_PHCBasicViewController"};
inline constexpr TextKey kHCBasicEnable{"enableString_PHCBasicViewController"};
inline constexpr TextKey kHCNoAction{"noActionString_PHCBasicViewController"};
// The corner pop-ups' actions, in the pop-ups' sentence case (the sidebar titles its pages apart).
inline constexpr TextKey kHCSwitchSpaceItem{"switchSpaceItemString_PHCBasicViewController"};
inline constexpr TextKey kHCWindowListItem{"windowListItemString_PHCBasicViewController"};
inline constexpr TextKey kHCDesktopWindowsItem{"desktopWindowsItemString_PHCBasicViewController"};
inline constexpr TextKey kHCWithModifier{"withModifierFormatString_PHCBasicViewController", 2};
inline constexpr TextKey kHCOpenSetting{"openSettingString_PHCBasicViewController"};
inline constexpr TextKey kHCTopLeft{"topLeftString_PHCBasicViewController"};
inline constexpr TextKey kHCTopRight{"topRightString_PHCBasicViewController"};
inline constexpr TextKey kHCBottomLeft{"bottomLeftString_PHCBasicViewController"};
inline constexpr TextKey kHCBottomRight{"bottomRightString_PHCBasicViewController"};
inline constexpr TextKey kHCBasicNote{"noteString_PHCBasicViewController"};
inline constexpr TextKey kHCSpaceDescription{"descriptionString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceCycle{"cycleDesktopString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceCursorMove{"mouseCursorMoveString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceHolding{"holdingString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceHoldingNothing{"holdingNothingString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceHoldingJump{"holdingJumpString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceHoldingStrip{"holdingStripString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceInterval{"intervalString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceMeasure{"measureString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceClickHere{"clickHereString_PHCSpaceChangeHoldingClickMeasureButton"};
inline constexpr TextKey kHCSpaceMeasureDescription{"measureDescriptionString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceJump{"jumpString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceJumpDesktopsFormat{"jumpDesktopsFormatString_PHCSpaceChangeViewController", 1};
inline constexpr TextKey kHCSpaceJumpToEnd{"jumpToEndString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceStripScroll{"stripScrollString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceStripFocus{"stripFocusString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceStripKeep{"stripKeepString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceStripAutoMove{"stripAutoMoveString_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceScroll1{
    "desktopWindowsMouseOperationScrollDescriptionString1_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCSpaceScroll2{
    "desktopWindowsMouseOperationScrollDescriptionString2_PHCSpaceChangeViewController"};
inline constexpr TextKey kHCDWClick1{"mouseOperationClickDescriptionString1_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWClick2{"mouseOperationClickDescriptionString2_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWTrace1{"mouseOperationMouseCursorTraceString1_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWTrace2{"mouseOperationMouseCursorTraceString2_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWScroll1{"mouseOperationScrollDescriptionString1_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWScroll2{"mouseOperationScrollDescriptionString2_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCAppearanceDescription{"descriptionString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCAppearance{"appearanceString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCAppearanceSystem{"appearanceSystemString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCAppearanceLight{"appearanceLightString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCAppearanceDark{"appearanceDarkString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCAppearanceUltraDark{"appearanceUltraDarkString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCSize{"sizeString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCWeight{"weightString_PHCSpaceChangeAppearanceViewController"};
inline constexpr TextKey kHCPreview{"previewString_PHCBasicViewController"};
inline constexpr TextKey kHCDisableDescription{"descriptionString_PHCDisableViewController"};
inline constexpr TextKey kHCDisableFullScreen{"fullScreenString_PHCDisableViewController"};
inline constexpr TextKey kHCWLDescription{"descriptionString_PHCWindowListViewController"};
inline constexpr TextKey kHCWLMoveCursor{"moveMouseCursorString_PHCWindowListViewController"};
inline constexpr TextKey kHCWLAutoMove{"autoMoveString_PHCWindowListViewController"};
inline constexpr TextKey kHCWLPress{"pressMouseCursorString_PHCWindowListViewController"};
inline constexpr TextKey kHCWLNext{"selectNextString_PHCWindowListViewController"};
inline constexpr TextKey kHCWLClick1{"windowListMouseOperationClickDescriptionString1_PHCWindowListViewController"};
inline constexpr TextKey kHCWLClick2{"windowListMouseOperationClickDescriptionString2_PHCWindowListViewController"};
inline constexpr TextKey kHCWLPrevious1{"previousWindowDescriptionString1_PHCWindowListViewController"};
inline constexpr TextKey kHCWLPrevious2{"previousWindowDescriptionString2_PHCWindowListViewController"};
inline constexpr TextKey kHCWLAppearanceDescription{"descriptionString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCThumbnailSize{"thumbnailSizeString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCShowIcon{"showAppIconString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCIconSize{"appIconSizeString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCShowTitle{"showTitleString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCCount{"maximumCountString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCOtherIcons{"otherAppIconString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCRefresh{"refreshString_PHCWindowListAppearanceViewController"};
inline constexpr TextKey kHCDWDescription{"descriptionString_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWLayout{"layoutString_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWHorizontal{"horizontalString_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWVertical{"verticalString_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWInvert{"invertString_PHCDesktopWindowsViewController"};
inline constexpr TextKey kHCDWExclusionDescription{"descriptionString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWExcludeOtherDisplay{"excludeOtherDisplayString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWOnlyCenterStage{"onlyCenterStageString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWOnlyNormal{"onlyNormalString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWExcludeChild{"excludeChildString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWExcludeMinimized{"excludeMinimizedString_PHCDesktopWindowsExclusionViewController"};
inline constexpr TextKey kHCDWAppearanceDescription{"descriptionString_PHCDesktopWindowsAppearanceViewController"};
inline constexpr TextKey kHCDWShowMinimized{"showMinimizedString_PHCDesktopWindowsAppearanceViewController"};
inline constexpr TextKey kHCDWShowOtherDisplay{"showOtherDisplayString_PHCDesktopWindowsAppearanceViewController"};
inline constexpr TextKey kHCDWShowActive{"showActiveString_PHCDesktopWindowsAppearanceViewController"};
inline constexpr TextKey kHCAdvanced{"advancedString_PHCDesktopWindowsAppearanceViewController"};
inline constexpr TextKey kHCAlertMessage1{"alertMessageFormatString1_PHCBasicViewController", 1};
inline constexpr TextKey kHCAlertMessage2{"alertMessageFormatString2_PHCBasicViewController", 2};
inline constexpr TextKey kHCAlertMessage3{"alertMessageFormatString3_PHCBasicViewController", 3};
inline constexpr TextKey kHCAlertInformative1{"alertInformative1_PHCBasicViewController"};
inline constexpr TextKey kHCAlertInformative2{"alertInformative2_PHCBasicViewController"};
inline constexpr TextKey kHCAlertSuppression{"alertSuppressionFormatString_PHCBasicViewController", 1};
inline constexpr TextKey kHCUnassign{"unassignString_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction2{"hotCornerAction2String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction3{"hotCornerAction3String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction4{"hotCornerAction4String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction5{"hotCornerAction5String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction6{"hotCornerAction6String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction7{"hotCornerAction7String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction10{"hotCornerAction10String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction11{"hotCornerAction11String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction12{"hotCornerAction12String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction13{"hotCornerAction13String_PHCBasicViewController"};
inline constexpr TextKey kHCDockAction14{"hotCornerAction14String_PHCBasicViewController"};

std::vector<TextKey> hotCornerPaneTextKeys();

}  // namespace preferences::texts
