// window_snap_texts.h: the localisation keys of the Snap page and the snap assignment sheet, as
// constants their code uses, and their list for the string-table test (through
// preferencesTextKeys()).
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/preferences_texts.h"  // kEdit, kNoItem
#include "preferences/recording_texts.h"    // kNone, kCancel, kRestoreDefaults

namespace preferences::texts {

inline constexpr core::TextKey kClose{"closeString"};

// The Snap page.
inline constexpr core::TextKey kSnapDescription{"descriptionString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapAssignList{"snapAssignListString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapModifierKeys{"modifierKeysString_PWOWindowSnapViewController"};
inline constexpr core::TextKey kSnapMissionControlDelay{"missionControlDelayString_PWOWindowSnapViewController"};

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

std::vector<core::TextKey> windowSnapTextKeys();

}  // namespace preferences::texts
