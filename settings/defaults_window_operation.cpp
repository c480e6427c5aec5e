// defaults_window_operation.cpp: registered defaults of window operations: context menu, fit, split assist, maximise slim, preset menu, tweak, split ratios, margins, Stage
// Manager margins, operations menu, custom frames, presets.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addWindowOperationDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  const bool since13 = facts.systemIsAtLeast(13, 0, 0);
  t.boolean("FlagWindowOperationContextMenuShowInMenuBar", false);
  t.boolean("FlagWindowOperationContextMenuNumberShortCut", false);
  t.boolean("FlagWindowOperationFitShowTooltip", true);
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
