// defaults_general.cpp: registered defaults of general switches, window switching and focus,
// pointer, menu-bar pop-up, application tools, modifier double press, QuickTime Player, Stage
// Manager, scrolling.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addGeneralDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  const std::string finderPath = registryFinderPath(facts);
  t.boolean("FlagMenuDoNotShowInMenuBar", false);
  t.boolean("FlagDisableSystemKeyboardShortcut", false);
  t.boolean("FlagScreenCaptureAlertAsk", false);
  t.boolean("FlagAppNapAlertAsk", false);
  t.string("FavoriteItemAppleScriptDefaultDirectoryPath", "~/Documents");
  t.string("FavoriteItemAutomatorWorkflowDefaultDirectoryPath", "~/Documents");
  t.emptyDictionary("FavoriteWindowDict");
  t.boolean("FlagRecentlyMinimizedWindowMenuShowInMenuBar", false);
  t.real("MoveMouseCursorVelocity", 0.2);
  t.emptyDictionary("FavoriteMenuBarItemDict");
  t.emptyArray("MenuBarItemPlanBAppList");
  t.boolean("FlagDeactivateApp", false);
  t.emptyArray("NotDeactivateAppList");
  t.boolean("FlagDock", false);
  t.value("AutoHideDockAppList", autoHideDockAppList(finderPath));
  t.boolean("FlagAutoResizeReposition", false);
  t.emptyArray("NotResizeRepositionAppList");
  t.boolean("FlagRebootAppOnlyDock", false);
  t.boolean("FlagRebootAppOnlyApplications", true);
  t.value("RebootAppSortDict", rebootAppSortDict());
  t.emptyArray("HiddenRebootAppList");
  t.emptyArray("NotQuitAllAppList");
  t.boolean("WorkflowInputOptionExecuteAfterAdding", false);
  t.boolean("FlagModifierFlagDoublePress", false);
  t.boolean("FlagQuickTimePlayer", true);
  t.boolean("FlagStageManager", false);
  t.boolean("FlagStageManagerSwitchStageShift", true);
  t.boolean("FlagStageManagerSwitchStageShowNumber", true);
  t.boolean("FlagStageManagerSwitchStageSwitchNumber", true);
  t.boolean("FlagStageManagerSwitchStageSwitchNumberShift", true);
}

}  // namespace settings::registry_detail
