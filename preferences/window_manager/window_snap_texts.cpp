#include "preferences/window_manager/window_snap_texts.h"

namespace preferences::texts {

std::vector<core::TextKey> windowSnapTextKeys() {
  return {kEdit,
          kNoItem,
          kClose,
          kSnapDescription,
          kSnapAssignList,
          kSnapModifierKeys,
          kSnapMissionControlDelay,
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
          kSnapRemoveSegment};
}

}  // namespace preferences::texts
