// preferences_other_features.h: the settings properties of PreferencesController for the hot corners,
// the mouse operations, the previous-window switchers, pointer and focus, the display order, the
// menu-bar pop-up menu, Dock and resize behaviours, double presses, QuickTime Player, Stage Manager
// switching and scrolling.
// One getter per key, named as the key; tests/settings/preferences_registry_test.cpp checks the keys
// against the registered defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/key_assign_record.h"
#include "settings/preference_key.h"
#include "settings/preference_spec.h"

namespace settings {

// One accessor per line, so the list reads as a table.
// clang-format off
template <class Self>
class OtherFeaturePreferences {
 public:
  // Hot corners, the modifier flags that keep a corner from acting
  std::int32_t HotCornerLeftTopCornerDisableModifierFlags() const { return s().integer(K::HotCornerLeftTopCornerDisableModifierFlags); }
  std::int32_t HotCornerLeftBottomCornerDisableModifierFlags() const { return s().integer(K::HotCornerLeftBottomCornerDisableModifierFlags); }
  std::int32_t HotCornerRightBottomCornerDisableModifierFlags() const { return s().integer(K::HotCornerRightBottomCornerDisableModifierFlags); }
  std::int32_t HotCornerRightTopCornerDisableModifierFlags() const { return s().integer(K::HotCornerRightTopCornerDisableModifierFlags); }
  // Hot corners, switching spaces
  bool FlagHotCornerSpaceChangeCycleDesktop() const { return s().flag(K::FlagHotCornerSpaceChangeCycleDesktop); }
  bool FlagHotCornerSpaceChangeMouseCursorMove() const { return s().flag(K::FlagHotCornerSpaceChangeMouseCursorMove); }
  std::int32_t TagHotCornerSpaceChangeHolding() const { return s().integer(K::TagHotCornerSpaceChangeHolding); }
  double HotCornerSpaceChangeHoldingClickInterval() const { return s().real(K::HotCornerSpaceChangeHoldingClickInterval); }
  std::int32_t TagHotCornerSpaceChangeJumpDesktopNumber() const { return s().integer(K::TagHotCornerSpaceChangeJumpDesktopNumber); }
  bool FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling() const { return s().flag(K::FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling); }
  bool FlagHotCornerSpaceChangeCycleWindowFocusNextWindow() const { return s().flag(K::FlagHotCornerSpaceChangeCycleWindowFocusNextWindow); }
  bool FlagHotCornerSpaceChangeCycleWindowKeep() const { return s().flag(K::FlagHotCornerSpaceChangeCycleWindowKeep); }
  std::int32_t HotCornerSpaceChangeSize() const { return s().integer(K::HotCornerSpaceChangeSize); }
  std::int32_t HotCornerSpaceChangeWeight() const { return s().integer(K::HotCornerSpaceChangeWeight); }
  // Hot corners, the window list and previous windows from a corner
  std::int32_t TagHotCornerWindowListLeftMouseDown() const { return s().integer(K::TagHotCornerWindowListLeftMouseDown); }
  std::int32_t TagHotCornerWindowListScrollWheelUp() const { return s().integer(K::TagHotCornerWindowListScrollWheelUp); }
  std::int32_t TagHotCornerWindowListScrollWheelDown() const { return s().integer(K::TagHotCornerWindowListScrollWheelDown); }
  bool FlagHotCornerWindowListMoveMouseCursorSwitch() const { return s().flag(K::FlagHotCornerWindowListMoveMouseCursorSwitch); }
  bool FlagHotCornerWindowListPressMouseCursor() const { return s().flag(K::FlagHotCornerWindowListPressMouseCursor); }
  std::int32_t TagHotCornerWindowListPressMouseCursorOrder1() const { return s().integer(K::TagHotCornerWindowListPressMouseCursorOrder1); }
  std::int32_t TagHotCornerWindowListPressMouseCursorOrder2() const { return s().integer(K::TagHotCornerWindowListPressMouseCursorOrder2); }
  bool FlagHotCornerMouseCursorAutoMove() const { return s().flag(K::FlagHotCornerMouseCursorAutoMove); }
  bool FlagHotCornerWindowListSelectNextPreviousWindow() const { return s().flag(K::FlagHotCornerWindowListSelectNextPreviousWindow); }
  std::int32_t HotCornerWindowListSelectNextPreviousWindowMaximumCount() const { return s().integer(K::HotCornerWindowListSelectNextPreviousWindowMaximumCount); }
  std::int32_t TagHotCornerWindowListSelectNextPreviousWindow() const { return s().integer(K::TagHotCornerWindowListSelectNextPreviousWindow); }
  bool FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon() const { return s().flag(K::FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon); }
  bool FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions() const { return s().flag(K::FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions); }
  double HotCornerWindowListThumbnailSizeScale() const { return s().real(K::HotCornerWindowListThumbnailSizeScale); }
  bool FlagHotCornerWindowListShowAppIcon() const { return s().flag(K::FlagHotCornerWindowListShowAppIcon); }
  double HotCornerWindowListAppIconSize() const { return s().real(K::HotCornerWindowListAppIconSize); }
  bool FlagHotCornerWindowListShowTitle() const { return s().flag(K::FlagHotCornerWindowListShowTitle); }
  bool FlagHotCornerWindowListRefreshWindowImage() const { return s().flag(K::FlagHotCornerWindowListRefreshWindowImage); }
  double HotCornerWindowListRefreshWindowImageInterval() const { return s().real(K::HotCornerWindowListRefreshWindowImageInterval); }
  // Hot corners, the cycle-windows strip
  bool FlagHotCornerCycleWindowSwitchWindowByScrolling() const { return s().flag(K::FlagHotCornerCycleWindowSwitchWindowByScrolling); }
  bool FlagHotCornerCycleWindowFocusNextWindow() const { return s().flag(K::FlagHotCornerCycleWindowFocusNextWindow); }
  bool FlagHotCornerCycleWindowKeep() const { return s().flag(K::FlagHotCornerCycleWindowKeep); }
  bool FlagHotCornerCycleWindowMouseCursorAutoMove() const { return s().flag(K::FlagHotCornerCycleWindowMouseCursorAutoMove); }
  bool FlagHotCornerCycleWindowsPressMouseCursor() const { return s().flag(K::FlagHotCornerCycleWindowsPressMouseCursor); }
  std::int32_t TagHotCornerCycleWindowLayout() const { return s().integer(K::TagHotCornerCycleWindowLayout); }
  bool FlagHotCornerCycleWindowsLayoutOrderInvert() const { return s().flag(K::FlagHotCornerCycleWindowsLayoutOrderInvert); }
  double HotCornerCycleWindowsThumbnailSizeScale() const { return s().real(K::HotCornerCycleWindowsThumbnailSizeScale); }
  bool FlagHotCornerCycleWindowShowAppIcon() const { return s().flag(K::FlagHotCornerCycleWindowShowAppIcon); }
  double HotCornerCycleWindowAppIconSize() const { return s().real(K::HotCornerCycleWindowAppIconSize); }
  bool FlagHotCornerCycleWindowsShowMinimizedHiddenIcon() const { return s().flag(K::FlagHotCornerCycleWindowsShowMinimizedHiddenIcon); }
  bool FlagHotCornerCycleWindowsShowOtherDisplayIcon() const { return s().flag(K::FlagHotCornerCycleWindowsShowOtherDisplayIcon); }
  bool FlagHotCornerCycleWindowsShowActiveWindowIcon() const { return s().flag(K::FlagHotCornerCycleWindowsShowActiveWindowIcon); }
  bool FlagHotCornerCycleWindowShowTitle() const { return s().flag(K::FlagHotCornerCycleWindowShowTitle); }
  bool FlagHotCornerCycleWindowRefreshWindowImage() const { return s().flag(K::FlagHotCornerCycleWindowRefreshWindowImage); }
  double HotCornerCycleWindowRefreshWindowImageInterval() const { return s().real(K::HotCornerCycleWindowRefreshWindowImageInterval); }
  bool FlagHotCornerCycleWindowShowQuickSelector() const { return s().flag(K::FlagHotCornerCycleWindowShowQuickSelector); }
  bool FlagHotCornerCycleWindowsOnlyNormalWindow() const { return s().flag(K::FlagHotCornerCycleWindowsOnlyNormalWindow); }
  bool FlagHotCornerCycleWindowsExcludeChildWindow() const { return s().flag(K::FlagHotCornerCycleWindowsExcludeChildWindow); }
  bool FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow() const { return s().flag(K::FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow); }
  bool FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay); }
  bool FlagHotCornerCycleWindowsOnlyWindowOnCenterStage() const { return s().flag(K::FlagHotCornerCycleWindowsOnlyWindowOnCenterStage); }
  // Mouse operations on title bars
  bool FlagMouseGestureOnWindowsTitlebarScrollWheelUp() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarScrollWheelUp); }
  std::int32_t TagMouseOperationTitleBarScrollWheelUp() const { return s().integer(K::TagMouseOperationTitleBarScrollWheelUp); }
  bool FlagMouseGestureOnWindowsTitlebarScrollWheelDown() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarScrollWheelDown); }
  std::int32_t TagMouseOperationTitleBarScrollWheelDown() const { return s().integer(K::TagMouseOperationTitleBarScrollWheelDown); }
  bool FlagMouseGestureOnWindowsTitlebarScrollWheelUpHold() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarScrollWheelUpHold); }
  std::int32_t TagMouseOperationTitleBarScrollWheelUpHold() const { return s().integer(K::TagMouseOperationTitleBarScrollWheelUpHold); }
  bool FlagMouseGestureOnWindowsTitlebarScrollWheelDownHold() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarScrollWheelDownHold); }
  std::int32_t TagMouseOperationTitleBarScrollWheelDownHold() const { return s().integer(K::TagMouseOperationTitleBarScrollWheelDownHold); }
  bool FlagMouseGestureOnWindowsTitlebarRightMouseDownHold() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarRightMouseDownHold); }
  bool FlagMouseGestureOnWindowsTitlebarDoubleClick() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarDoubleClick); }
  bool FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip); }
  double DelayMouseGestureOnWindowsTitlebarDoubleClickTooltip() const { return s().real(K::DelayMouseGestureOnWindowsTitlebarDoubleClickTooltip); }
  // Mouse operations on the window control buttons
  bool FlagMouseOperationControlButtonScrollWheelUp() const { return s().flag(K::FlagMouseOperationControlButtonScrollWheelUp); }
  std::int32_t TagMouseOperationControlButtonRedButtonScrollWheelUp() const { return s().integer(K::TagMouseOperationControlButtonRedButtonScrollWheelUp); }
  std::int32_t TagMouseOperationControlButtonYellowButtonScrollWheelUp() const { return s().integer(K::TagMouseOperationControlButtonYellowButtonScrollWheelUp); }
  std::int32_t TagMouseOperationControlButtonGreenButtonScrollWheelUp() const { return s().integer(K::TagMouseOperationControlButtonGreenButtonScrollWheelUp); }
  bool FlagMouseOperationControlButtonScrollWheelDown() const { return s().flag(K::FlagMouseOperationControlButtonScrollWheelDown); }
  std::int32_t TagMouseOperationControlButtonRedButtonScrollWheelDown() const { return s().integer(K::TagMouseOperationControlButtonRedButtonScrollWheelDown); }
  std::int32_t TagMouseOperationControlButtonYellowButtonScrollWheelDown() const { return s().integer(K::TagMouseOperationControlButtonYellowButtonScrollWheelDown); }
  std::int32_t TagMouseOperationControlButtonGreenButtonScrollWheelDown() const { return s().integer(K::TagMouseOperationControlButtonGreenButtonScrollWheelDown); }
  bool FlagMouseOperationControlButtonScrollWheelIncludeBlank() const { return s().flag(K::FlagMouseOperationControlButtonScrollWheelIncludeBlank); }
  bool FlagMouseOperationControlButtonScrollWheelIncludeMargin() const { return s().flag(K::FlagMouseOperationControlButtonScrollWheelIncludeMargin); }
  bool FlagMouseOperationControlButtonRightMouseClick() const { return s().flag(K::FlagMouseOperationControlButtonRightMouseClick); }
  std::int32_t TagMouseOperationControlButtonRedButtonRightMouseClick() const { return s().integer(K::TagMouseOperationControlButtonRedButtonRightMouseClick); }
  std::int32_t TagMouseOperationControlButtonYellowButtonRightMouseClick() const { return s().integer(K::TagMouseOperationControlButtonYellowButtonRightMouseClick); }
  std::int32_t TagMouseOperationControlButtonGreenButtonRightMouseClick() const { return s().integer(K::TagMouseOperationControlButtonGreenButtonRightMouseClick); }
  // Mouse operations on tab bars and the menu bar
  bool FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel); }
  bool FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel); }
  std::int32_t TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow() const { return s().integer(K::TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow); }
  bool FlagMouseOperationMenuBarScrollWheelSwitchSpaceCycle() const { return s().flag(K::FlagMouseOperationMenuBarScrollWheelSwitchSpaceCycle); }
  bool FlagMouseGestureOnWindowsTitlebarMenuBarDoubleClick() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarMenuBarDoubleClick); }
  std::int32_t TagMouseGestureOnWindowsTitlebarMenuBarDoubleClickShow() const { return s().integer(K::TagMouseGestureOnWindowsTitlebarMenuBarDoubleClickShow); }
  bool FlagMouseGestureOnWindowsTitlebarRightMouseDownHoldOnMenuBar() const { return s().flag(K::FlagMouseGestureOnWindowsTitlebarRightMouseDownHoldOnMenuBar); }
  // Previous-window switcher by hot key, which windows it offers
  bool FlagHotKeyPreviousWindowOnlyActiveSpaceWindow() const { return s().flag(K::FlagHotKeyPreviousWindowOnlyActiveSpaceWindow); }
  bool FlagHotKeyPreviousWindowOnlyActiveAppWindow() const { return s().flag(K::FlagHotKeyPreviousWindowOnlyActiveAppWindow); }
  bool FlagHotKeyPreviousWindowExcludeMinimizedWindow() const { return s().flag(K::FlagHotKeyPreviousWindowExcludeMinimizedWindow); }
  bool FlagHotKeyPreviousWindowExcludeHiddenWindow() const { return s().flag(K::FlagHotKeyPreviousWindowExcludeHiddenWindow); }
  bool FlagHotKeyPreviousWindowOnlyMainWindow() const { return s().flag(K::FlagHotKeyPreviousWindowOnlyMainWindow); }
  bool FlagHotKeyPreviousWindowOnlyNormalWindow() const { return s().flag(K::FlagHotKeyPreviousWindowOnlyNormalWindow); }
  bool FlagHotKeyPreviousWindowExcludeChildWindow() const { return s().flag(K::FlagHotKeyPreviousWindowExcludeChildWindow); }
  bool FlagHotKeyPreviousWindowExcludeUtilityPanel() const { return s().flag(K::FlagHotKeyPreviousWindowExcludeUtilityPanel); }
  // Previous-window switcher of the window list, and the favourite window
  bool FlagWindowListPreviousWindowKeep() const { return s().flag(K::FlagWindowListPreviousWindowKeep); }
  bool FlagWindowListPreviousWindowDelay() const { return s().flag(K::FlagWindowListPreviousWindowDelay); }
  double WindowListPreviousWindowDelay() const { return s().real(K::WindowListPreviousWindowDelay); }
  bool FlagWindowListPreviousWindowShift() const { return s().flag(K::FlagWindowListPreviousWindowShift); }
  std::int32_t WindowListPreviousWindowMaximumCount() const { return s().integer(K::WindowListPreviousWindowMaximumCount); }
  std::int32_t TagWindowListPreviousWindowSelectNext() const { return s().integer(K::TagWindowListPreviousWindowSelectNext); }
  bool FlagWindowListPreviousWindowMatchListConditions() const { return s().flag(K::FlagWindowListPreviousWindowMatchListConditions); }
  bool FlagWindowListPreviousWindowMoveMouseCursorSwitch() const { return s().flag(K::FlagWindowListPreviousWindowMoveMouseCursorSwitch); }
  double WindowListPreviousWindowThumbnailSizeScale() const { return s().real(K::WindowListPreviousWindowThumbnailSizeScale); }
  bool FlagWindowListPreviousWindowShowAppIcon() const { return s().flag(K::FlagWindowListPreviousWindowShowAppIcon); }
  double WindowListPreviousWindowAppIconSize() const { return s().real(K::WindowListPreviousWindowAppIconSize); }
  bool FlagWindowListPreviousWindowShowTitle() const { return s().flag(K::FlagWindowListPreviousWindowShowTitle); }
  bool FlagWindowListPreviousWindowRefreshWindowImage() const { return s().flag(K::FlagWindowListPreviousWindowRefreshWindowImage); }
  double WindowListPreviousWindowRefreshWindowImageInterval() const { return s().real(K::WindowListPreviousWindowRefreshWindowImageInterval); }
  bool FlagWindowListPreviousWindowShowOtherAppIcon() const { return s().flag(K::FlagWindowListPreviousWindowShowOtherAppIcon); }
  bool FlagFavoriteWindowMoveActiveSpace() const { return s().flag(K::FlagFavoriteWindowMoveActiveSpace); }
  // Recently minimised windows
  bool FlagRecentlyMinimizedWindowShowMenu() const { return s().flag(K::FlagRecentlyMinimizedWindowShowMenu); }
  bool FlagRecentlyMinimizedWindowMenuDoNotShow() const { return s().flag(K::FlagRecentlyMinimizedWindowMenuDoNotShow); }
  std::int32_t TagRecentlyMinimizedWindowConditionActiveSpace() const { return s().integer(K::TagRecentlyMinimizedWindowConditionActiveSpace); }
  std::int32_t TagRecentlyMinimizedWindowConditionActiveApp() const { return s().integer(K::TagRecentlyMinimizedWindowConditionActiveApp); }
  bool FlagRecentlyMinimizedWindowMenuShowAll() const { return s().flag(K::FlagRecentlyMinimizedWindowMenuShowAll); }
  bool FlagRecentlyMinimizedWindowMenuShowActiveIcon() const { return s().flag(K::FlagRecentlyMinimizedWindowMenuShowActiveIcon); }
  bool FlagRecentlyMinimizedWindowMenuLimitTitleLength() const { return s().flag(K::FlagRecentlyMinimizedWindowMenuLimitTitleLength); }
  double RecentlyMinimizedWindowMenuLimitTitleLengthMaximum() const { return s().real(K::RecentlyMinimizedWindowMenuLimitTitleLengthMaximum); }
  bool FlagRecentlyMinimizedWindowMenuNumberShortCut() const { return s().flag(K::FlagRecentlyMinimizedWindowMenuNumberShortCut); }
  std::int32_t TagRecentlyMinimizedWindowMenuDisplayPosition() const { return s().integer(K::TagRecentlyMinimizedWindowMenuDisplayPosition); }
  std::int32_t TagRecentlyMinimizedWindowMenuDisplayPositionDisplay() const { return s().integer(K::TagRecentlyMinimizedWindowMenuDisplayPositionDisplay); }
  // Window focus
  bool FlagFocusWindowCycleLeftRight() const { return s().flag(K::FlagFocusWindowCycleLeftRight); }
  bool FlagFocusWindowCycleTopBottom() const { return s().flag(K::FlagFocusWindowCycleTopBottom); }
  bool FlagFocusWindowBackSendOtherToFront() const { return s().flag(K::FlagFocusWindowBackSendOtherToFront); }
  bool FlagFocusWindowExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagFocusWindowExcludeWindowOnOtherDisplay); }
  bool FlagFocusWindowMoveMouseCursor() const { return s().flag(K::FlagFocusWindowMoveMouseCursor); }
  bool FlagFocusWindowDisplayCycleLeftRight() const { return s().flag(K::FlagFocusWindowDisplayCycleLeftRight); }
  bool FlagFocusWindowDisplayCycleTopBottom() const { return s().flag(K::FlagFocusWindowDisplayCycleTopBottom); }
  bool FlagFocusWindowDisplayMoveMouseCursor() const { return s().flag(K::FlagFocusWindowDisplayMoveMouseCursor); }
  // Moving the mouse pointer by hot key
  std::int32_t TagMoveMouseCursorMoveTo() const { return s().integer(K::TagMoveMouseCursorMoveTo); }
  bool FlagMoveMouseCursorWorkWithWindowList() const { return s().flag(K::FlagMoveMouseCursorWorkWithWindowList); }
  bool FlagMoveMouseCursorWorkWithDesktopWindows() const { return s().flag(K::FlagMoveMouseCursorWorkWithDesktopWindows); }
  bool FlagMoveMouseCursorWorkWithStageManager() const { return s().flag(K::FlagMoveMouseCursorWorkWithStageManager); }
  std::int32_t TagMoveMouseCursorPrimaryDisplay() const { return s().integer(K::TagMoveMouseCursorPrimaryDisplay); }
  // Warping the mouse pointer, and the display order
  std::int32_t TagWarpMouseCursorType() const { return s().integer(K::TagWarpMouseCursorType); }
  bool FlagWarpMouseCursorWarpNextDisplay() const { return s().flag(K::FlagWarpMouseCursorWarpNextDisplay); }
  bool FlagWarpMouseCursorWarpDisplay() const { return s().flag(K::FlagWarpMouseCursorWarpDisplay); }
  std::int32_t TagMultiDisplayOrder() const { return s().integer(K::TagMultiDisplayOrder); }
  double WarpMouseCursorDistance() const { return s().real(K::WarpMouseCursorDistance); }
  double WarpMouseCursorCenterRadius() const { return s().real(K::WarpMouseCursorCenterRadius); }
  // Menu-bar pop-up menu
  bool FlagPopupMenuBarContextMenuShowApple() const { return s().flag(K::FlagPopupMenuBarContextMenuShowApple); }
  bool FlagPopupMenuBarContextMenuShotenMenuBar() const { return s().flag(K::FlagPopupMenuBarContextMenuShotenMenuBar); }
  bool FlagPopupMenuBarContextMenuShowAlternate() const { return s().flag(K::FlagPopupMenuBarContextMenuShowAlternate); }
  std::int32_t TagPopupMenuBarContextMenuDisplayPosition() const { return s().integer(K::TagPopupMenuBarContextMenuDisplayPosition); }
  std::int32_t TagPopupMenuBarContextMenuDisplayPositionDisplay() const { return s().integer(K::TagPopupMenuBarContextMenuDisplayPositionDisplay); }
  bool FlagPopupMenuBarContextMenuFavoriteItem() const { return s().flag(K::FlagPopupMenuBarContextMenuFavoriteItem); }
  bool FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut() const { return s().flag(K::FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut); }
  bool FlagPopupMenuBarContextMenuFavoriteItemAboveMenuBar() const { return s().flag(K::FlagPopupMenuBarContextMenuFavoriteItemAboveMenuBar); }
  bool FlagPopupMenuBarContextMenuFavoriteItemSubmenu() const { return s().flag(K::FlagPopupMenuBarContextMenuFavoriteItemSubmenu); }
  bool FlagPopupMenuBarContextMenuFavoriteItemHideEdit() const { return s().flag(K::FlagPopupMenuBarContextMenuFavoriteItemHideEdit); }
  // Dock and automatic resize
  bool FlagDefaultAutomaticallyHideTheDock() const { return s().flag(K::FlagDefaultAutomaticallyHideTheDock); }
  bool FlagDockOffset() const { return s().flag(K::FlagDockOffset); }
  bool FlagAutoResizeRepositionWidth() const { return s().flag(K::FlagAutoResizeRepositionWidth); }
  double WidthSliderValue() const { return s().real(K::WidthSliderValue); }
  bool FlagAutoResizeRepositionHeight() const { return s().flag(K::FlagAutoResizeRepositionHeight); }
  double HeightSliderValue() const { return s().real(K::HeightSliderValue); }
  bool FlagAutoResizeRepositionStageManagerIgnoreMargin() const { return s().flag(K::FlagAutoResizeRepositionStageManagerIgnoreMargin); }
  // Application termination
  double DelayTerminateApp() const { return s().real(K::DelayTerminateApp); }
  bool FlagTerminateAppEnableAllow() const { return s().flag(K::FlagTerminateAppEnableAllow); }
  bool FlagTerminateAppExcludeInstallerUpdater() const { return s().flag(K::FlagTerminateAppExcludeInstallerUpdater); }
  // Modifier-key double press
  std::int32_t TagLeftControlDoublePressPopUpButton() const { return s().integer(K::TagLeftControlDoublePressPopUpButton); }
  std::int32_t TagRightControlDoublePressPopUpButton() const { return s().integer(K::TagRightControlDoublePressPopUpButton); }
  std::int32_t TagLeftOptionDoublePressPopUpButton() const { return s().integer(K::TagLeftOptionDoublePressPopUpButton); }
  std::int32_t TagRightOptionDoublePressPopUpButton() const { return s().integer(K::TagRightOptionDoublePressPopUpButton); }
  std::int32_t TagLeftShiftDoublePressPopUpButton() const { return s().integer(K::TagLeftShiftDoublePressPopUpButton); }
  std::int32_t TagRightShiftDoublePressPopUpButton() const { return s().integer(K::TagRightShiftDoublePressPopUpButton); }
  std::int32_t TagLeftCommandDoublePressPopUpButton() const { return s().integer(K::TagLeftCommandDoublePressPopUpButton); }
  std::int32_t TagRightCommandDoublePressPopUpButton() const { return s().integer(K::TagRightCommandDoublePressPopUpButton); }
  std::int32_t TagFunctionDoublePressPopUpButton() const { return s().integer(K::TagFunctionDoublePressPopUpButton); }
  std::string LeftControlDoublePressSelectFilePath() const { return s().text(K::LeftControlDoublePressSelectFilePath); }
  std::string RightControlDoublePressSelectFilePath() const { return s().text(K::RightControlDoublePressSelectFilePath); }
  std::string LeftOptionDoublePressSelectFilePath() const { return s().text(K::LeftOptionDoublePressSelectFilePath); }
  std::string RightOptionDoublePressSelectFilePath() const { return s().text(K::RightOptionDoublePressSelectFilePath); }
  std::string LeftShiftDoublePressSelectFilePath() const { return s().text(K::LeftShiftDoublePressSelectFilePath); }
  std::string RightShiftDoublePressSelectFilePath() const { return s().text(K::RightShiftDoublePressSelectFilePath); }
  std::string LeftCommandDoublePressSelectFilePath() const { return s().text(K::LeftCommandDoublePressSelectFilePath); }
  std::string RightCommandDoublePressSelectFilePath() const { return s().text(K::RightCommandDoublePressSelectFilePath); }
  std::string FunctionDoublePressSelectFilePath() const { return s().text(K::FunctionDoublePressSelectFilePath); }
  double ModifierFlagDoublePressInterval() const { return s().real(K::ModifierFlagDoublePressInterval); }
  // QuickTime Player
  std::int32_t QuickTimePlayerBackwardSeekTime() const { return s().integer(K::QuickTimePlayerBackwardSeekTime); }
  bool FlagQuickTimePlayerBackwardSequence() const { return s().flag(K::FlagQuickTimePlayerBackwardSequence); }
  std::int32_t QuickTimePlayerForwardSeekTime() const { return s().integer(K::QuickTimePlayerForwardSeekTime); }
  bool FlagQuickTimePlayerForwardSequence() const { return s().flag(K::FlagQuickTimePlayerForwardSequence); }
  bool FlagQuickTimePlayerPlayPauseMouseGesture() const { return s().flag(K::FlagQuickTimePlayerPlayPauseMouseGesture); }
  std::int32_t TagQuickTimePlayerDoubleClick() const { return s().integer(K::TagQuickTimePlayerDoubleClick); }
  // Stage Manager switching
  bool FlagStageManagerSwitchStageKeep() const { return s().flag(K::FlagStageManagerSwitchStageKeep); }
  bool FlagStageManagerSwitchStageShift() const { return s().flag(K::FlagStageManagerSwitchStageShift); }
  bool FlagStageManagerSwitchStageSwitchNumber() const { return s().flag(K::FlagStageManagerSwitchStageSwitchNumber); }
  bool FlagStageManagerSwitchStageSwitchNumberShift() const { return s().flag(K::FlagStageManagerSwitchStageSwitchNumberShift); }
  bool FlagStageManagerSwitchStageAddKeep() const { return s().flag(K::FlagStageManagerSwitchStageAddKeep); }
  bool FlagStageManagerSwitchStageMoveMouseCursorSwitch() const { return s().flag(K::FlagStageManagerSwitchStageMoveMouseCursorSwitch); }
  // Scrolling, shared by every scroll-wheel handler
  bool FlagScrollInvert() const { return s().flag(K::FlagScrollInvert); }
  std::int32_t TagHorizontalScroll() const { return s().integer(K::TagHorizontalScroll); }
  bool FlagHorizontalScrollInvert() const { return s().flag(K::FlagHorizontalScrollInvert); }
  double ScrollThresholdValue() const { return s().real(K::ScrollThresholdValue); }
  bool FlagScrollConversion() const { return s().flag(K::FlagScrollConversion); }
  double ScrollConversionValue() const { return s().real(K::ScrollConversionValue); }
  bool FlagPreciseScrollInvert() const { return s().flag(K::FlagPreciseScrollInvert); }
  std::int32_t TagHorizontalPreciseScroll() const { return s().integer(K::TagHorizontalPreciseScroll); }
  bool FlagHorizontalPreciseScrollInvert() const { return s().flag(K::FlagHorizontalPreciseScrollInvert); }
  double PreciseScrollThresholdValue() const { return s().real(K::PreciseScrollThresholdValue); }
  bool FlagPreciseScrollConversion() const { return s().flag(K::FlagPreciseScrollConversion); }
  double PreciseScrollConversionValue() const { return s().real(K::PreciseScrollConversionValue); }

 private:
  using K = PreferenceKey;
  const Self& s() const { return static_cast<const Self&>(*this); }
};
// clang-format on

}  // namespace settings
