// defaults_general.cpp: registered defaults of general switches, window switching and focus,
// pointer, menu-bar pop-up, application tools, modifier double press, QuickTime Player, Stage
// Manager, scrolling.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.cpp).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addGeneralDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  const std::string finderPath = registryFinderPath(facts);
  const bool since13 = facts.systemIsAtLeast(13, 0, 0);
  t.boolean("FlagMenuDoNotShowInMenuBar", false);
  t.boolean("FlagDisableSystemKeyboardShortcut", false);
  t.boolean("FlagScreenCaptureAlertAsk", false);
  t.boolean("FlagAppNapAlertAsk", false);
  t.string("FavoriteItemAppleScriptDefaultDirectoryPath", "~/Documents");
  t.string("FavoriteItemAutomatorWorkflowDefaultDirectoryPath", "~/Documents");
  t.boolean("FlagHotKeyPreviousWindowShortCut", true);
  t.boolean("FlagWindowListPreviousWindowShortCut", true);
  t.boolean("FlagFavoriteWindowShortCut", false);
  t.emptyDictionary("FavoriteWindowDict");
  t.boolean("FlagRecentlyMinimizedWindowShortCut", true);
  t.boolean("FlagRecentlyMinimizedWindowMenuShortCut", true);
  t.boolean("FlagRecentlyMinimizedWindowMenuShowInMenuBar", false);
  t.boolean("FlagSendWindowToBackShortCut", true);
  t.boolean("FlagFocusWindowLeftShortCut", true);
  t.boolean("FlagFocusWindowRightShortCut", true);
  t.boolean("FlagFocusWindowTopShortCut", true);
  t.boolean("FlagFocusWindowBottomShortCut", true);
  t.boolean("FlagFocusWindowBackShortCut", true);
  t.boolean("FlagFocusWindowDisplayLeftShortCut", true);
  t.boolean("FlagFocusWindowDisplayRightShortCut", true);
  t.boolean("FlagFocusWindowDisplayTopShortCut", true);
  t.boolean("FlagFocusWindowDisplayBottomShortCut", true);
  t.boolean("FlagFocusWindowDisplayPrimaryShortCut", true);
  t.boolean("FlagMoveMouseCursorShortCut", true);
  t.real("MoveMouseCursorVelocity", 0.2);
  t.boolean("FlagHideMouseCursorShortCut", true);
  t.boolean("FlagWarpMouseCursorShortCut", true);
  t.boolean("FlagPopupMenuBarContextMenuShortCut", true);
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
  t.boolean("FlagQuickTimePlayerBackwardShortCut", true);
  t.boolean("FlagQuickTimePlayerForwardShortCut", true);
  t.boolean("FlagStageManager", false);
  t.boolean("FlagStageManagerSwitchStageShift", true);
  t.boolean("FlagStageManagerSwitchStageShowNumber", true);
  t.boolean("FlagStageManagerSwitchStageSwitchNumber", true);
  t.boolean("FlagStageManagerSwitchStageSwitchNumberShift", true);
  t.boolean("FlagStageManagerSwitchStageShortCut", since13);
  t.boolean("FlagStageManagerStageNumber1ShortCut", since13);
  t.boolean("FlagStageManagerStageNumber2ShortCut", since13);
  t.boolean("FlagStageManagerStageNumber3ShortCut", since13);
  t.boolean("FlagStageManagerStageNumber4ShortCut", since13);
  t.boolean("FlagStageManagerStageNumber5ShortCut", since13);
  t.boolean("FlagStageManagerStageNumber6ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber1ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber2ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber3ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber4ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber5ShortCut", since13);
  t.boolean("FlagStageManagerAddStageNumber6ShortCut", since13);
  t.boolean("FlagStageManagerPreviousStageShortCut", since13);
  t.boolean("FlagStageManagerPreviousStageAddShortCut", since13);
}

}  // namespace settings::registry_detail
