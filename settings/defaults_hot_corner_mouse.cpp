// Generated table, one entry per line; the registry tests hold its totals and rules.
// defaults_hot_corner_mouse.cpp: registered defaults of hot corners and mouse operations.
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addHotCornerAndMouseDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  t.integer("HotCornerLeftTopCorner", 0);
  t.integer("HotCornerLeftTopCornerDisableModifierFlags", 0);
  t.integer("HotCornerLeftBottomCorner", 0);
  t.integer("HotCornerLeftBottomCornerDisableModifierFlags", 0);
  t.integer("HotCornerRightBottomCorner", 0);
  t.integer("HotCornerRightBottomCornerDisableModifierFlags", 0);
  t.integer("HotCornerRightTopCorner", 0);
  t.integer("HotCornerRightTopCornerDisableModifierFlags", 0);
  t.boolean("FlagHotCornerMouseGesture", false);
  t.boolean("FlagHotCornerSpaceChangeCycleDesktop", true);
  t.boolean("FlagHotCornerSpaceChangeMouseCursorMove", true);
  t.integer("TagHotCornerSpaceChangeHolding", 1);
  t.real("HotCornerSpaceChangeHoldingClickInterval", 0.35);
  t.integer("TagHotCornerSpaceChangeJumpDesktopNumber", 4);
  t.boolean("FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling", true);
  t.boolean("FlagHotCornerSpaceChangeCycleWindowFocusNextWindow", false);
  t.boolean("FlagHotCornerSpaceChangeCycleWindowKeep", true);
  t.integer("TagHotCornerSpaceChangeAppearance", 1);
  t.integer("HotCornerSpaceChangeSize", 2);
  t.integer("HotCornerSpaceChangeWeight", 3);
  t.integer("TagHotCornerWindowListLeftMouseDown", 1);
  t.integer("TagHotCornerWindowListScrollWheelUp", 2);
  t.integer("TagHotCornerWindowListScrollWheelDown", 3);
  t.boolean("FlagHotCornerWindowListMoveMouseCursorSwitch", true);
  t.boolean("FlagHotCornerWindowListPressMouseCursor", false);
  t.integer("TagHotCornerWindowListPressMouseCursorOrder1", 0);
  t.integer("TagHotCornerWindowListPressMouseCursorOrder2", 1);
  t.boolean("FlagHotCornerMouseCursorAutoMove", true);
  t.boolean("FlagHotCornerWindowListSelectNextPreviousWindow", false);
  t.integer("HotCornerWindowListSelectNextPreviousWindowMaximumCount", 3);
  t.integer("TagHotCornerWindowListSelectNextPreviousWindow", 1);
  t.boolean("FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon", true);
  t.boolean("FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions", true);
  t.real("HotCornerWindowListThumbnailSizeScale", -2.8);
  t.boolean("FlagHotCornerWindowListShowAppIcon", true);
  t.real("HotCornerWindowListAppIconSize", 0.4);
  t.boolean("FlagHotCornerWindowListShowTitle", false);
  t.boolean("FlagHotCornerWindowListRefreshWindowImage", true);
  t.real("HotCornerWindowListRefreshWindowImageInterval", 1.0);
  t.boolean("FlagHotCornerCycleWindowSwitchWindowByScrolling", true);
  t.boolean("FlagHotCornerCycleWindowFocusNextWindow", false);
  t.boolean("FlagHotCornerCycleWindowKeep", true);
  t.boolean("FlagHotCornerCycleWindowMouseCursorAutoMove", true);
  t.boolean("FlagHotCornerCycleWindowsPressMouseCursor", true);
  t.integer("TagHotCornerCycleWindowLayout", 1);
  t.boolean("FlagHotCornerCycleWindowsLayoutOrderInvert", false);
  t.real("HotCornerCycleWindowsThumbnailSizeScale", -3.0);
  t.boolean("FlagHotCornerCycleWindowShowAppIcon", true);
  t.real("HotCornerCycleWindowAppIconSize", 0.4);
  t.boolean("FlagHotCornerCycleWindowsShowMinimizedHiddenIcon", true);
  t.boolean("FlagHotCornerCycleWindowsShowOtherDisplayIcon", true);
  t.boolean("FlagHotCornerCycleWindowsShowActiveWindowIcon", true);
  t.boolean("FlagHotCornerCycleWindowShowTitle", true);
  t.boolean("FlagHotCornerCycleWindowRefreshWindowImage", true);
  t.real("HotCornerCycleWindowRefreshWindowImageInterval", 1.0);
  t.boolean("FlagHotCornerCycleWindowsOnlyNormalWindow", true);
  t.boolean("FlagHotCornerCycleWindowsExcludeChildWindow", true);
  t.boolean("FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow", true);
  t.boolean("FlagHotCornerCycleWindowsOnlyWindowOnCenterStage", true);
  t.boolean("FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay", false);
  t.boolean("FlagMouseGestureOnWindowsTitlebar", true);
  t.boolean("FlagMouseGestureOnWindowsTitlebarScrollWheelUp", true);
  t.integer("TagMouseOperationTitleBarScrollWheelUp", 1);
  t.boolean("FlagMouseGestureOnWindowsTitlebarScrollWheelDown", true);
  t.integer("TagMouseOperationTitleBarScrollWheelDown", 2);
  t.boolean("FlagMouseGestureOnWindowsTitlebarScrollWheelUpHold", true);
  t.integer("TagMouseOperationTitleBarScrollWheelUpHold", 4);
  t.boolean("FlagMouseGestureOnWindowsTitlebarScrollWheelDownHold", true);
  t.integer("TagMouseOperationTitleBarScrollWheelDownHold", 11);
  t.boolean("FlagMouseGestureOnWindowsTitlebarRightMouseDownHold", true);
  t.boolean("FlagMouseGestureOnWindowsTitlebarDoubleClick", false);
  t.boolean("FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip", true);
  t.real("DelayMouseGestureOnWindowsTitlebarDoubleClickTooltip", 0.2);
  t.boolean("FlagMouseOperationControlButtonScrollWheelUp", true);
  t.integer("TagMouseOperationControlButtonRedButtonScrollWheelUp", 1);
  t.integer("TagMouseOperationControlButtonYellowButtonScrollWheelUp", 1);
  t.integer("TagMouseOperationControlButtonGreenButtonScrollWheelUp", 1);
  t.boolean("FlagMouseOperationControlButtonScrollWheelDown", true);
  t.integer("TagMouseOperationControlButtonRedButtonScrollWheelDown", 1);
  t.integer("TagMouseOperationControlButtonYellowButtonScrollWheelDown", 1);
  t.integer("TagMouseOperationControlButtonGreenButtonScrollWheelDown", 1);
  t.boolean("FlagMouseOperationControlButtonRightMouseClick", true);
  t.integer("TagMouseOperationControlButtonRedButtonRightMouseClick", 0);
  t.integer("TagMouseOperationControlButtonYellowButtonRightMouseClick", 0);
  t.integer("TagMouseOperationControlButtonGreenButtonRightMouseClick", 21);
  t.boolean("FlagMouseOperationControlButtonScrollWheelIncludeBlank", true);
  t.boolean("FlagMouseOperationControlButtonScrollWheelIncludeMargin", true);
  t.boolean("FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel", true);
  t.boolean("FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel", true);
  t.integer("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", 1);
  t.boolean("FlagMouseOperationMenuBarScrollWheelSwitchSpaceCycle", true);
  t.boolean("FlagMouseGestureOnWindowsTitlebarMenuBarDoubleClick", true);
  t.integer("TagMouseGestureOnWindowsTitlebarMenuBarDoubleClickShow", 0);
  t.boolean("FlagMouseGestureOnWindowsTitlebarRightMouseDownHoldOnMenuBar", true);
  t.emptyArray("NotHotCornerAppList");
  t.emptyArray("NotTabScrollAppList");
  t.value("WindowsTitlebarManualHeightAppList", titlebarManualHeightAppList(facts));
}

}  // namespace settings::registry_detail
