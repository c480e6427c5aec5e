// hot_key_identifiers.cpp: the ordered lists of global hot-key identifiers.
// One entry per line; the registry tests hold its totals and rules.
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

std::vector<std::string> windowOperationHotKeyIdentifiers() {
  return {
      "Zentile.hotkey.windowOperationMaximize",
      "Zentile.hotkey.windowOperationMaximizeSlim",
      "Zentile.hotkey.windowOperationMaximizeVertical",
      "Zentile.hotkey.windowOperationMaximizeHorizontal",
      "Zentile.hotkey.windowOperationCustomize",
      "Zentile.hotkey.windowOperationLeft",
      "Zentile.hotkey.windowOperationRight",
      "Zentile.hotkey.windowOperationTop",
      "Zentile.hotkey.windowOperationBottom",
      "Zentile.hotkey.windowOperationTopLeft",
      "Zentile.hotkey.windowOperationTopRight",
      "Zentile.hotkey.windowOperationBottomLeft",
      "Zentile.hotkey.windowOperationBottomRight",
      "Zentile.hotkey.windowOperationLeftRight",
      "Zentile.hotkey.windowOperationTopBottom",
      "Zentile.hotkey.windowOperationLeftThird",
      "Zentile.hotkey.windowOperationRightThird",
      "Zentile.hotkey.windowOperationLeftTwoThirds",
      "Zentile.hotkey.windowOperationRightTwoThirds",
      "Zentile.hotkey.windowOperationCenterThird",
      "Zentile.hotkey.windowOperationTweak",
      "Zentile.hotkey.windowOperationGrid",
      "Zentile.hotkey.windowOperationPreset",
      "Zentile.hotkey.windowOperationZoom",
      "Zentile.hotkey.windowOperationRestore",
      "Zentile.hotkey.windowOperationNext",
      "Zentile.hotkey.windowOperationNextMaximize",
      "Zentile.hotkey.windowOperationPrevious",
      "Zentile.hotkey.windowOperationPreviousMaximize",
      "Zentile.hotkey.windowOperationMoveCenter",
      "Zentile.hotkey.windowOperationMoveLeft",
      "Zentile.hotkey.windowOperationMoveRight",
      "Zentile.hotkey.windowOperationMoveTop",
      "Zentile.hotkey.windowOperationMoveBottom",
      "Zentile.hotkey.windowOperationMoveTopLeft",
      "Zentile.hotkey.windowOperationMoveTopRight",
      "Zentile.hotkey.windowOperationMoveBottomLeft",
      "Zentile.hotkey.windowOperationMoveBottomRight",
      "Zentile.hotkey.windowOperationMoveLeftRight",
      "Zentile.hotkey.windowOperationMoveTopBottom",
      "Zentile.hotkey.windowOperationNextMoveCenter",
      "Zentile.hotkey.windowOperationPreviousMoveCenter",
      "Zentile.hotkey.windowOperationMoveLeftEdge",
      "Zentile.hotkey.windowOperationMoveRightEdge",
      "Zentile.hotkey.windowOperationMoveTopEdge",
      "Zentile.hotkey.windowOperationMoveBottomEdge",
      "Zentile.hotkey.windowOperationMoveTopLeftCorner",
      "Zentile.hotkey.windowOperationMoveTopRightCorner",
      "Zentile.hotkey.windowOperationMoveBottomLeftCorner",
      "Zentile.hotkey.windowOperationMoveBottomRightCorner",
      "Zentile.hotkey.windowOperationTopLeftThird",
      "Zentile.hotkey.windowOperationTopRightThird",
      "Zentile.hotkey.windowOperationTopLeftTwoThirds",
      "Zentile.hotkey.windowOperationTopRightTwoThirds",
      "Zentile.hotkey.windowOperationTopCenterThird",
      "Zentile.hotkey.windowOperationBottomLeftThird",
      "Zentile.hotkey.windowOperationBottomRightThird",
      "Zentile.hotkey.windowOperationBottomLeftTwoThirds",
      "Zentile.hotkey.windowOperationBottomRightTwoThirds",
      "Zentile.hotkey.windowOperationBottomCenterThird",
      "Zentile.hotkey.windowOperationMoveCenterVertical",
      "Zentile.hotkey.windowOperationMoveCenterHorizontal",
      "Zentile.hotkey.windowOperationMaximizeProportionally",
      "Zentile.hotkey.windowOperationMaximizeSlimProportionally",
      "Zentile.hotkey.windowOperationLeftProportionally",
      "Zentile.hotkey.windowOperationRightProportionally",
      "Zentile.hotkey.windowOperationTopProportionally",
      "Zentile.hotkey.windowOperationBottomProportionally",
      "Zentile.hotkey.windowOperationTopLeftProportionally",
      "Zentile.hotkey.windowOperationTopRightProportionally",
      "Zentile.hotkey.windowOperationBottomLeftProportionally",
      "Zentile.hotkey.windowOperationBottomRightProportionally",
  };
}

std::vector<std::string> hotKeyIdentifiers(bool since13) {
  std::vector<std::string> list = {
      "Zentile.hotkey.windowList",
      "Zentile.hotkey.windowListAlt1",
      "Zentile.hotkey.windowListAlt2",
      "Zentile.hotkey.favoriteWindow",
      "Zentile.hotkey.hotKeyPreviousWindow",
      "Zentile.hotkey.windowListPreviousWindow",
      "Zentile.hotkey.hotKeyCycleWindows",
      "Zentile.hotkey.hotKeyCycleWindowsAlt1",
      "Zentile.hotkey.hotKeyCycleWindowsAlt2",
      "Zentile.hotkey.windowOperationContextMenu",
  };
  const std::vector<std::string> windowOperation = windowOperationHotKeyIdentifiers();
  list.insert(list.end(), windowOperation.begin(), windowOperation.end());
  const char* const others[] = {
      "Zentile.hotkey.windowOperationAssist",
      "Zentile.hotkey.recentlyMinimizedWindow",
      "Zentile.hotkey.recentlyMinimizedWindowMenu",
      "Zentile.hotkey.sendWindowToBack",
      "Zentile.hotkey.focusWindowLeft",
      "Zentile.hotkey.focusWindowRight",
      "Zentile.hotkey.focusWindowTop",
      "Zentile.hotkey.focusWindowBottom",
      "Zentile.hotkey.focusWindowBack",
      "Zentile.hotkey.focusWindowDisplayLeft",
      "Zentile.hotkey.focusWindowDisplayRight",
      "Zentile.hotkey.focusWindowDisplayTop",
      "Zentile.hotkey.focusWindowDisplayBottom",
      "Zentile.hotkey.focusWindowDisplayPrimary",
      "Zentile.hotkey.moveMouseCursor",
      "Zentile.hotkey.hideMouseCursor",
      "Zentile.hotkey.warpMouseCursor",
      "Zentile.hotkey.popupMenuBarContextMenu",
      "Zentile.hotkey.quickTimePlayerBackward",
      "Zentile.hotkey.quickTimePlayerForward",
  };
  list.insert(list.end(), std::begin(others), std::end(others));
  // The Stage Manager hot keys exist only from macOS 13 on; before, they are never registered.
  const char* const stageManager[] = {
      "Zentile.hotkey.stageManagerSwitchStage",      "Zentile.hotkey.stageManagerStageNumber1",
      "Zentile.hotkey.stageManagerStageNumber2",     "Zentile.hotkey.stageManagerStageNumber3",
      "Zentile.hotkey.stageManagerStageNumber4",     "Zentile.hotkey.stageManagerStageNumber5",
      "Zentile.hotkey.stageManagerStageNumber6",     "Zentile.hotkey.stageManagerAddStageNumber1",
      "Zentile.hotkey.stageManagerAddStageNumber2",  "Zentile.hotkey.stageManagerAddStageNumber3",
      "Zentile.hotkey.stageManagerAddStageNumber4",  "Zentile.hotkey.stageManagerAddStageNumber5",
      "Zentile.hotkey.stageManagerAddStageNumber6",  "Zentile.hotkey.stageManagerPreviousStage",
      "Zentile.hotkey.stageManagerPreviousStageAdd",
  };
  if (since13) list.insert(list.end(), std::begin(stageManager), std::end(stageManager));
  return list;
}

}  // namespace settings::registry_detail
