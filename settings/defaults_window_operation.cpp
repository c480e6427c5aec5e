// defaults_window_operation.cpp: registered defaults of window operations: hot-key switches,
// context menu, fit, split assist, maximise slim, preset menu, tweak, split ratios, margins, Stage
// Manager margins, operations menu, custom frames, presets.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.cpp).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addWindowOperationDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  const bool since13 = facts.systemIsAtLeast(13, 0, 0);
  t.boolean("FlagWindowOperationContextMenuShortCut", true);
  t.boolean("FlagWindowOperationContextMenuShowInMenuBar", false);
  t.boolean("FlagWindowOperationContextMenuNumberShortCut", false);
  t.boolean("FlagWindowOperationFitShowTooltip", true);
  t.boolean("FlagWindowOperationMaximizeShortCut", true);
  t.boolean("FlagWindowOperationMaximizeSlimShortCut", true);
  t.boolean("FlagWindowOperationMaximizeVerticalShortCut", true);
  t.boolean("FlagWindowOperationMaximizeHorizontalShortCut", true);
  t.boolean("FlagWindowOperationCustomizeShortCut", true);
  t.boolean("FlagWindowOperationLeftShortCut", true);
  t.boolean("FlagWindowOperationRightShortCut", true);
  t.boolean("FlagWindowOperationTopShortCut", true);
  t.boolean("FlagWindowOperationBottomShortCut", true);
  t.boolean("FlagWindowOperationTopLeftShortCut", true);
  t.boolean("FlagWindowOperationTopRightShortCut", true);
  t.boolean("FlagWindowOperationBottomLeftShortCut", true);
  t.boolean("FlagWindowOperationBottomRightShortCut", true);
  t.boolean("FlagWindowOperationLeftThirdShortCut", true);
  t.boolean("FlagWindowOperationLeftTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationCenterThirdShortCut", true);
  t.boolean("FlagWindowOperationRightTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationRightThirdShortCut", true);
  t.boolean("FlagWindowOperationTopLeftThirdShortCut", true);
  t.boolean("FlagWindowOperationTopLeftTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationTopCenterThirdShortCut", true);
  t.boolean("FlagWindowOperationTopRightTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationTopRightThirdShortCut", true);
  t.boolean("FlagWindowOperationBottomLeftThirdShortCut", true);
  t.boolean("FlagWindowOperationBottomLeftTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationBottomCenterThirdShortCut", true);
  t.boolean("FlagWindowOperationBottomRightTwoThirdsShortCut", true);
  t.boolean("FlagWindowOperationBottomRightThirdShortCut", true);
  t.boolean("FlagWindowOperationLeftRightShortCut", true);
  t.boolean("FlagWindowOperationMoveLeftRightShortCut", true);
  t.boolean("FlagWindowOperationTopBottomShortCut", true);
  t.boolean("FlagWindowOperationMoveTopBottomShortCut", true);
  t.boolean("FlagWindowOperationTweakShortCut", true);
  t.boolean("FlagWindowOperationGridShortCut", true);
  t.boolean("FlagWindowOperationPresetShortCut", true);
  t.boolean("FlagWindowOperationZoomShortCut", true);
  t.boolean("FlagWindowOperationRestoreShortCut", true);
  t.boolean("FlagWindowOperationMoveLeftShortCut", true);
  t.boolean("FlagWindowOperationMoveRightShortCut", true);
  t.boolean("FlagWindowOperationMoveTopShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomShortCut", true);
  t.boolean("FlagWindowOperationMoveTopLeftShortCut", true);
  t.boolean("FlagWindowOperationMoveTopRightShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomLeftShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomRightShortCut", true);
  t.boolean("FlagWindowOperationMoveCenterShortCut", true);
  t.boolean("FlagWindowOperationMoveCenterVerticalShortCut", true);
  t.boolean("FlagWindowOperationMoveCenterHorizontalShortCut", true);
  t.boolean("FlagWindowOperationMoveLeftEdgeShortCut", true);
  t.boolean("FlagWindowOperationMoveRightEdgeShortCut", true);
  t.boolean("FlagWindowOperationMoveTopEdgeShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomEdgeShortCut", true);
  t.boolean("FlagWindowOperationMoveTopLeftCornerShortCut", true);
  t.boolean("FlagWindowOperationMoveTopRightCornerShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomLeftCornerShortCut", true);
  t.boolean("FlagWindowOperationMoveBottomRightCornerShortCut", true);
  t.boolean("FlagWindowOperationNextShortCut", true);
  t.boolean("FlagWindowOperationNextMaximizeShortCut", true);
  t.boolean("FlagWindowOperationNextMoveCenterShortCut", true);
  t.boolean("FlagWindowOperationPreviousShortCut", true);
  t.boolean("FlagWindowOperationPreviousMaximizeShortCut", true);
  t.boolean("FlagWindowOperationPreviousMoveCenterShortCut", true);
  t.boolean("FlagWindowOperationMaximizeProportionallyShortCut", false);
  t.boolean("FlagWindowOperationMaximizeSlimProportionallyShortCut", false);
  t.boolean("FlagWindowOperationLeftProportionallyShortCut", false);
  t.boolean("FlagWindowOperationRightProportionallyShortCut", false);
  t.boolean("FlagWindowOperationTopProportionallyShortCut", false);
  t.boolean("FlagWindowOperationBottomProportionallyShortCut", false);
  t.boolean("FlagWindowOperationTopLeftProportionallyShortCut", false);
  t.boolean("FlagWindowOperationTopRightProportionallyShortCut", false);
  t.boolean("FlagWindowOperationBottomLeftProportionallyShortCut", false);
  t.boolean("FlagWindowOperationBottomRightProportionallyShortCut", false);
  t.boolean("FlagWindowOperationAssistShortCut", true);
  t.boolean("FlagWindowOperationWindowSnapAssist", true);
  t.boolean("FlagWindowOperationHotKeyAssist", true);
  t.boolean("FlagWindowOperationWindowSnapAssistWithCenterThird", true);
  t.boolean("FlagWindowOperationHotKeyAssistWithCenterThird", true);
  t.emptyArray("WindowOperationWindowSnapAssistWithPresetItemList");
  t.emptyArray("WindowOperationHotKeyAssistWithPresetItemList");
  t.real("WindowOperationWindowSnapAssistAppIconSize", 0.4);
  t.boolean("FlagWindowOperationPresetContextMenuShowInMenuBar", false);
  t.boolean("FlagWindowOperationPresetContextMenuShowPreview", true);
  t.boolean("FlagWindowOperationStageManagerMargin", since13);
  t.integer("TagWindowOperationStageManagerMargin", since13 ? 1 : 10);
  t.real("WindowOperationStageManagerMarginWidth", since13 ? 200.0 : 0.0);
  t.boolean("FlagWindowOperationStageManagerMarginFixCenter", since13);
  t.boolean("FlagWindowOperationStageManagerMarginNot", since13);
  t.emptyArray("WindowOperationStageManagerMarginDisplayList");
  t.emptyDictionary("WindowOperationPresetDict");
  t.value("WindowOperationCustomizeAppList", customizeAppList(facts));
  t.value("WindowOperationMenuItemList", operationsMenuItemList());
}

}  // namespace settings::registry_detail
