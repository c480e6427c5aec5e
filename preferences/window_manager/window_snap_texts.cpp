#include "preferences/window_manager/window_snap_texts.h"

namespace preferences::texts {

std::vector<core::TextKey> windowSnapTextKeys() {
  std::vector<core::TextKey> keys{kEdit,
                                  kNoItem,
                                  kClose,
                                  kSnapDescription,
                                  kSnapAssignList,
                                  kSnapModifierKeys,
                                  kSnapMissionControlDelay,
                                  kSnapSwitch,
                                  kSnapRestore,
                                  kSnapDisable,
                                  kSnapResizeDisable,
                                  kSnapMaximizeVerticalHorizontal,
                                  kSnapTracking,
                                  kSnapTrackingAdjacent,
                                  kSnapTrackingAdjacentNoParallel,
                                  kSnapTrackingAdjacentDisable,
                                  kSnapCircularMove,
                                  kSnapCircularMoveTooltip,
                                  kSnapBarMouseBar,
                                  kSnapBarTooltip,
                                  kSnapBarTooltipFitIcon,
                                  kSnapBarTooltipSplitAssistIcon,
                                  kSnapMouseCursorAutoMove,
                                  kSnapDelayMissionControl,
                                  kSnapSheetTitle,
                                  kSnapSheetDescription,
                                  kSnapModifierLabel,
                                  kSnapBarItem,
                                  kSnapPresets,
                                  kSnapSeparatorItem,
                                  kSnapUnknown,
                                  kSnapApplyTemplate,
                                  kSnapApplyTemplateMessage,
                                  kSnapRestoreDefaultsMessage,
                                  kSnapAlertInformative,
                                  kSnapTemplateBasic,
                                  kSnapTemplateThirds,
                                  kSnapTemplateMoveEdgeCorner,
                                  kSnapAllCombinations,
                                  kSnapAddSegment,
                                  kSnapRemoveSegment,
                                  kSnapDuplicate,
                                  kSnapMoveUp,
                                  kSnapMoveDown,
                                  kSnapBarLayout,
                                  kSnapBarMergeSame,
                                  kSnapPresetMenuTitle,
                                  kSnapBarLayoutFormat1,
                                  kSnapBarLayoutFormat2};
  keys.insert(keys.end(), std::begin(kSnapBarSideNames), std::end(kSnapBarSideNames));
  keys.insert(keys.end(), std::begin(kSnapBarLayoutCells), std::end(kSnapBarLayoutCells));
  return keys;
}

}  // namespace preferences::texts
