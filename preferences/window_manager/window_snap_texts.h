// window_snap_texts.h: the localisation keys of the Snap page and the snap assignment sheet, as
// constants their code uses, and their list for the string-table test.
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/framework/recording_texts.h"  // kNone, kCancel, kRestoreDefaults
#include "preferences/preferences_texts.h"          // kEdit, kNoItem

namespace preferences::texts {

inline constexpr core::TextKey kClose{"closeString"};

// The Snap page.
inline constexpr core::TextKey kSnapDescription{"descriptionString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapAssignList{"snapAssignListString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapModifierKeys{"modifierKeysString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapMissionControlDelay{"missionControlDelayString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapSwitch{"switchString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapRestore{"restoreString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapDisable{"disableString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapResizeDisable{"resizeDisableString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapMaximizeVerticalHorizontal{
    "maximizeVerticalHorizontalString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapTracking{"trackingString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapTrackingAdjacent{"trackingAdjacentString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapTrackingAdjacentNoParallel{
    "trackingAdjacentNoParallelString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapTrackingAdjacentDisable{
    "trackingAdjacentDisableString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapCircularMove{"circularMoveString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapCircularMoveTooltip{"circularMoveTooltipString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapBarMouseBar{"snapBarMouseBarString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapBarTooltip{"snapBarTooltipString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapBarTooltipFitIcon{"snapBarTooltipFitIconString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapBarTooltipSplitAssistIcon{
    "snapBarTooltipSplitAssistIconString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapMouseCursorAutoMove{"mouseCursorAutoMoveString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapDelayMissionControl{"delayMissionControlString_PWOWindowSnapViewController"};

// The snap assignment sheet.
inline constexpr core::TextKey kSnapSheetTitle{"titleString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapSheetDescription{"descriptionString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapModifierLabel{"modifierFlagsString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapBarItem{"snapBarString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapPresets{"presetsString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapSeparatorItem{"separatorString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapUnknown{"unknownFormatString_PWOWindowSnapAssignListViewController", 1};
inline constexpr core::TextKey kSnapApplyTemplate{"applyTemplateString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapApplyTemplateMessage{
    "applyTemplateAlertMessage_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapRestoreDefaultsMessage{
    "restoreDefaultsAlertMessage_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapAlertInformative{
    "alertInformativeFormatString_PWOWindowSnapAssignListViewController", 1};
inline constexpr core::TextKey kSnapTemplateBasic{"basicString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapTemplateThirds{"thirdsString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapTemplateMoveEdgeCorner{
    "moveEdgeCornerString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapAllCombinations{"allCombinationString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapAddSegment{"addSegmentTooltipString_PWOWindowSnapAssignListViewController"};
inline constexpr core::TextKey kSnapRemoveSegment{"removeSegmentTooltipString_PWOWindowSnapAssignListViewController"};

// The snap-bar list.
inline constexpr core::TextKey kSnapDuplicate{"duplicateString"};
inline constexpr core::TextKey kSnapMoveUp{"moveUpTooltipString_PWOWindowSnapBarListViewController"};
inline constexpr core::TextKey kSnapMoveDown{"moveDownTooltipString_PWOWindowSnapBarListViewController"};
inline constexpr core::TextKey kSnapBarLayout{"layoutTooltipString_PWOWindowSnapBarListViewController"};
inline constexpr core::TextKey kSnapBarMergeSame{"mergeSameString_PWOWindowSnapBarListViewController"};
inline constexpr core::TextKey kSnapPresetMenuTitle{"presetMenuString_PWOWindowSnapBarListViewController"};
inline constexpr core::TextKey kSnapBarLayoutFormat1{"layoutFormatString1_PWOWindowSnapBarListViewController", 1};
inline constexpr core::TextKey kSnapBarLayoutFormat2{"layoutFormatString2_PWOWindowSnapBarListViewController", 2};
// Side names in the layout label: left, right, top, bottom, then the corners top-left, bottom-left,
// top-right, bottom-right.
inline constexpr core::TextKey kSnapBarSideNames[8] = {{"leftEdgeString_PWOWindowSnapBarListViewController"},
                                                       {"rightEdgeString_PWOWindowSnapBarListViewController"},
                                                       {"topEdgeString_PWOWindowSnapBarListViewController"},
                                                       {"bottomEdgeString_PWOWindowSnapBarListViewController"},
                                                       {"topLeftCornerString_PWOWindowSnapBarListViewController"},
                                                       {"bottomLeftCornerString_PWOWindowSnapBarListViewController"},
                                                       {"topRightCornerString_PWOWindowSnapBarListViewController"},
                                                       {"bottomRightCornerString_PWOWindowSnapBarListViewController"}};
// The five cells of the layout matrix, by value.
inline constexpr core::TextKey kSnapBarLayoutCells[5] = {{"layoutCell0String_PWOWindowSnapBarListViewController"},
                                                         {"layoutCell1String_PWOWindowSnapBarListViewController"},
                                                         {"layoutCell2String_PWOWindowSnapBarListViewController"},
                                                         {"layoutCell3String_PWOWindowSnapBarListViewController"},
                                                         {"layoutCell4String_PWOWindowSnapBarListViewController"}};

std::vector<core::TextKey> windowSnapTextKeys();

}  // namespace preferences::texts
