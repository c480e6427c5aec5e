// preferences_window_list.h: the window list's settings properties of PreferencesController: how its
// hot keys open and hold it, list conditions, placement, appearance, order, search, gestures, the
// control buttons' right click and its in-list key assignments; the window list reads them.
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
class WindowListPreferences {
 public:
  // flags: opening by hot key and placement
  bool FlagWindowListKeep() const { return s().flag(K::FlagWindowListKeep); }
  bool FlagWindowListDelay() const { return s().flag(K::FlagWindowListDelay); }
  bool FlagWindowListAlt1Keep() const { return s().flag(K::FlagWindowListAlt1Keep); }
  bool FlagWindowListAlt1Delay() const { return s().flag(K::FlagWindowListAlt1Delay); }
  bool FlagWindowListAlt1SelectItem() const { return s().flag(K::FlagWindowListAlt1SelectItem); }
  bool FlagWindowListAlt1ListConditions() const { return s().flag(K::FlagWindowListAlt1ListConditions); }
  bool FlagWindowListAlt1OnlyMainWindow() const { return s().flag(K::FlagWindowListAlt1OnlyMainWindow); }
  bool FlagWindowListAlt1OnlyNormalWindow() const { return s().flag(K::FlagWindowListAlt1OnlyNormalWindow); }
  bool FlagWindowListAlt1ExcludeChildWindow() const { return s().flag(K::FlagWindowListAlt1ExcludeChildWindow); }
  bool FlagWindowListAlt1ExcludeUtilityPanel() const { return s().flag(K::FlagWindowListAlt1ExcludeUtilityPanel); }
  bool FlagWindowListAlt2Keep() const { return s().flag(K::FlagWindowListAlt2Keep); }
  bool FlagWindowListAlt2Delay() const { return s().flag(K::FlagWindowListAlt2Delay); }
  bool FlagWindowListAlt2SelectItem() const { return s().flag(K::FlagWindowListAlt2SelectItem); }
  bool FlagWindowListAlt2ListConditions() const { return s().flag(K::FlagWindowListAlt2ListConditions); }
  bool FlagWindowListAlt2OnlyMainWindow() const { return s().flag(K::FlagWindowListAlt2OnlyMainWindow); }
  bool FlagWindowListAlt2OnlyNormalWindow() const { return s().flag(K::FlagWindowListAlt2OnlyNormalWindow); }
  bool FlagWindowListAlt2ExcludeChildWindow() const { return s().flag(K::FlagWindowListAlt2ExcludeChildWindow); }
  bool FlagWindowListAlt2ExcludeUtilityPanel() const { return s().flag(K::FlagWindowListAlt2ExcludeUtilityPanel); }
  bool FlagMouseCursorAutoMove() const { return s().flag(K::FlagMouseCursorAutoMove); }
  // flags: right click on the per-window control buttons
  bool FlagWindowListEnableButtonRightClick() const { return s().flag(K::FlagWindowListEnableButtonRightClick); }
  bool FlagWindowListEnableButtonRightClickClose() const { return s().flag(K::FlagWindowListEnableButtonRightClickClose); }
  bool FlagWindowListEnableButtonRightClickMinimize() const { return s().flag(K::FlagWindowListEnableButtonRightClickMinimize); }
  bool FlagWindowListEnableButtonRightClickExpand() const { return s().flag(K::FlagWindowListEnableButtonRightClickExpand); }
  bool FlagWindowListEnableButtonRightClickSpace() const { return s().flag(K::FlagWindowListEnableButtonRightClickSpace); }
  bool FlagWindowListEnableButtonRightClickMoveSpaces() const { return s().flag(K::FlagWindowListEnableButtonRightClickMoveSpaces); }
  bool FlagWindowListEnableButtonRightClickOrder() const { return s().flag(K::FlagWindowListEnableButtonRightClickOrder); }
  bool FlagWindowListEnableButtonRightClickController() const { return s().flag(K::FlagWindowListEnableButtonRightClickController); }
  // flags: appearance
  bool FlagWindowListMoveMouseCursorSwitch() const { return s().flag(K::FlagWindowListMoveMouseCursorSwitch); }
  bool FlagWindowListShowPreviewSwitch() const { return s().flag(K::FlagWindowListShowPreviewSwitch); }
  bool FlagWindowListItemShowActiveSpaceIcon() const { return s().flag(K::FlagWindowListItemShowActiveSpaceIcon); }
  bool FlagWindowListItemShowMinimizedHiddenIcon() const { return s().flag(K::FlagWindowListItemShowMinimizedHiddenIcon); }
  bool FlagWindowListItemShowFavoriteWindowIcon() const { return s().flag(K::FlagWindowListItemShowFavoriteWindowIcon); }
  bool FlagRefreshWindowImage() const { return s().flag(K::FlagRefreshWindowImage); }
  bool FlagWindowListSizeAspectRatioExcludeMenuBar() const { return s().flag(K::FlagWindowListSizeAspectRatioExcludeMenuBar); }
  bool FlagWindowListSizeAspectRatioExcludeDock() const { return s().flag(K::FlagWindowListSizeAspectRatioExcludeDock); }
  // flags: order and sections
  bool FlagWindowListOrderActiveSeparate() const { return s().flag(K::FlagWindowListOrderActiveSeparate); }
  bool FlagWindowListOrderSpaceSeparate() const { return s().flag(K::FlagWindowListOrderSpaceSeparate); }
  bool FlagWindowListOrderSpaceFirstActive() const { return s().flag(K::FlagWindowListOrderSpaceFirstActive); }
  bool FlagWindowListOrderSpaceBottomMinimizedHidden() const { return s().flag(K::FlagWindowListOrderSpaceBottomMinimizedHidden); }
  bool FlagWindowListOrderAppActiveSeparate() const { return s().flag(K::FlagWindowListOrderAppActiveSeparate); }
  bool FlagWindowListOrderAppActiveBottomMinimized() const { return s().flag(K::FlagWindowListOrderAppActiveBottomMinimized); }
  bool FlagWindowListOrderAppNameSeparate() const { return s().flag(K::FlagWindowListOrderAppNameSeparate); }
  bool FlagWindowListOrderAppNameFirstActive() const { return s().flag(K::FlagWindowListOrderAppNameFirstActive); }
  bool FlagWindowListOrderAppNameBottomMinimized() const { return s().flag(K::FlagWindowListOrderAppNameBottomMinimized); }
  // flags: list conditions
  bool FlagWindowListShowMinimizedWindow() const { return s().flag(K::FlagWindowListShowMinimizedWindow); }
  bool FlagWindowListShowHiddenWindow() const { return s().flag(K::FlagWindowListShowHiddenWindow); }
  bool FlagWindowListSelectFirstWindowAfterChange() const { return s().flag(K::FlagWindowListSelectFirstWindowAfterChange); }
  bool FlagWindowListSelectSearchMatchWindowAfterChange() const { return s().flag(K::FlagWindowListSelectSearchMatchWindowAfterChange); }
  bool FlagWindowListReturnDefaultValues() const { return s().flag(K::FlagWindowListReturnDefaultValues); }
  bool FlagDefaultOnlyMainWindow() const { return s().flag(K::FlagDefaultOnlyMainWindow); }
  bool FlagDefaultOnlyNormalWindow() const { return s().flag(K::FlagDefaultOnlyNormalWindow); }
  bool FlagDefaultExcludeChildWindow() const { return s().flag(K::FlagDefaultExcludeChildWindow); }
  bool FlagDefaultExcludeUtilityPanel() const { return s().flag(K::FlagDefaultExcludeUtilityPanel); }
  // flags: search
  bool FlagWindowListSearchSpaceNumber() const { return s().flag(K::FlagWindowListSearchSpaceNumber); }
  bool FlagWindowListSearchSpaceNumberIncludeActiveSpace() const { return s().flag(K::FlagWindowListSearchSpaceNumberIncludeActiveSpace); }
  bool FlagWindowListSearchSpaceNumberIncludeFullscreen() const { return s().flag(K::FlagWindowListSearchSpaceNumberIncludeFullscreen); }
  bool FlagWindowListSearchApplicationName() const { return s().flag(K::FlagWindowListSearchApplicationName); }
  bool FlagWindowListSearchApplicationNameIncludeActiveApplication() const { return s().flag(K::FlagWindowListSearchApplicationNameIncludeActiveApplication); }
  bool FlagWindowListSearchWindowTitle() const { return s().flag(K::FlagWindowListSearchWindowTitle); }
  bool FlagWindowListSearchFieldFirstResponder() const { return s().flag(K::FlagWindowListSearchFieldFirstResponder); }
  bool FlagWindowListSearchTransformToLatin() const { return s().flag(K::FlagWindowListSearchTransformToLatin); }
  bool FlagWindowListSearchForwardMatch() const { return s().flag(K::FlagWindowListSearchForwardMatch); }
  bool FlagWindowListSearchSpecialPrefixCharacter() const { return s().flag(K::FlagWindowListSearchSpecialPrefixCharacter); }
  bool FlagWindowListAllWindowTargetSuffix() const { return s().flag(K::FlagWindowListAllWindowTargetSuffix); }
  bool FlagWindowListActiveSpaceTargetSuffix() const { return s().flag(K::FlagWindowListActiveSpaceTargetSuffix); }
  // flags: other
  bool FlagWindowListShowDesktop() const { return s().flag(K::FlagWindowListShowDesktop); }
  bool FlagIgnoreWindowTitle() const { return s().flag(K::FlagIgnoreWindowTitle); }
  bool FlagWindowListEnableController() const { return s().flag(K::FlagWindowListEnableController); }
  // flags: gestures
  bool FlagWindowListLocalMouseGesture() const { return s().flag(K::FlagWindowListLocalMouseGesture); }
  bool FlagWindowListLocalMouseGestureShowTooltip() const { return s().flag(K::FlagWindowListLocalMouseGestureShowTooltip); }
  bool FlagWindowListLocalTrackpadGesture() const { return s().flag(K::FlagWindowListLocalTrackpadGesture); }
  bool FlagWindowListLocalTrackpadGestureZoomInOut() const { return s().flag(K::FlagWindowListLocalTrackpadGestureZoomInOut); }
  bool FlagWindowListLocalTrackpadGestureRotate() const { return s().flag(K::FlagWindowListLocalTrackpadGestureRotate); }
  bool FlagWindowListLocalTrackpadGestureSwipeUp() const { return s().flag(K::FlagWindowListLocalTrackpadGestureSwipeUp); }
  bool FlagWindowListLocalTrackpadGestureSwipeDown() const { return s().flag(K::FlagWindowListLocalTrackpadGestureSwipeDown); }
  bool FlagWindowListLocalTrackpadGestureSwipeLeft() const { return s().flag(K::FlagWindowListLocalTrackpadGestureSwipeLeft); }
  bool FlagWindowListLocalTrackpadGestureSwipeRight() const { return s().flag(K::FlagWindowListLocalTrackpadGestureSwipeRight); }
  // flags: key assignments
  std::optional<bool> FlagWindowListKeyAssignModifierKeysControl() const { return s().eagerFlag(K::FlagWindowListKeyAssignModifierKeysControl); }
  std::optional<bool> FlagWindowListKeyAssignModifierKeysAlternate() const { return s().eagerFlag(K::FlagWindowListKeyAssignModifierKeysAlternate); }
  std::optional<bool> FlagWindowListKeyAssignModifierKeysCommand() const { return s().eagerFlag(K::FlagWindowListKeyAssignModifierKeysCommand); }
  bool FlagWindowListKeyAssignEnterShift() const { return s().flag(K::FlagWindowListKeyAssignEnterShift); }
  bool FlagWindowListKeyAssignCloseWindowList() const { return s().flag(K::FlagWindowListKeyAssignCloseWindowList); }
  bool FlagWindowListKeyAssignSwitch() const { return s().flag(K::FlagWindowListKeyAssignSwitch); }
  bool FlagWindowListKeyAssignForward() const { return s().flag(K::FlagWindowListKeyAssignForward); }
  bool FlagWindowListKeyAssignBack() const { return s().flag(K::FlagWindowListKeyAssignBack); }
  bool FlagWindowListKeyAssignPreview() const { return s().flag(K::FlagWindowListKeyAssignPreview); }
  bool FlagWindowListKeyAssignSelectFirst() const { return s().flag(K::FlagWindowListKeyAssignSelectFirst); }
  bool FlagWindowListKeyAssignSelectLast() const { return s().flag(K::FlagWindowListKeyAssignSelectLast); }
  bool FlagWindowListKeyAssignSelectUp() const { return s().flag(K::FlagWindowListKeyAssignSelectUp); }
  bool FlagWindowListKeyAssignSelectDown() const { return s().flag(K::FlagWindowListKeyAssignSelectDown); }
  bool FlagWindowListKeyAssignSelectPreviousCategory() const { return s().flag(K::FlagWindowListKeyAssignSelectPreviousCategory); }
  bool FlagWindowListKeyAssignSelectNextCategory() const { return s().flag(K::FlagWindowListKeyAssignSelectNextCategory); }
  bool FlagWindowListKeyAssignButton1() const { return s().flag(K::FlagWindowListKeyAssignButton1); }
  bool FlagWindowListKeyAssignButton2() const { return s().flag(K::FlagWindowListKeyAssignButton2); }
  bool FlagWindowListKeyAssignButton3() const { return s().flag(K::FlagWindowListKeyAssignButton3); }
  bool FlagWindowListKeyAssignSliderLeft() const { return s().flag(K::FlagWindowListKeyAssignSliderLeft); }
  bool FlagWindowListKeyAssignSliderRight() const { return s().flag(K::FlagWindowListKeyAssignSliderRight); }
  bool FlagWindowListKeyAssignOrderUp() const { return s().flag(K::FlagWindowListKeyAssignOrderUp); }
  bool FlagWindowListKeyAssignOrderDown() const { return s().flag(K::FlagWindowListKeyAssignOrderDown); }
  bool FlagWindowListKeyAssignFavoriteSelect() const { return s().flag(K::FlagWindowListKeyAssignFavoriteSelect); }
  bool FlagWindowListKeyAssignFavoriteSet() const { return s().flag(K::FlagWindowListKeyAssignFavoriteSet); }
  bool FlagWindowListKeyAssignMoveActiveSpace() const { return s().flag(K::FlagWindowListKeyAssignMoveActiveSpace); }
  bool FlagWindowListKeyAssignMoveLeftSpace() const { return s().flag(K::FlagWindowListKeyAssignMoveLeftSpace); }
  bool FlagWindowListKeyAssignMoveRightSpace() const { return s().flag(K::FlagWindowListKeyAssignMoveRightSpace); }
  bool FlagWindowListKeyAssignMoveSpaces() const { return s().flag(K::FlagWindowListKeyAssignMoveSpaces); }
  bool FlagWindowListKeyAssignChangeOrder() const { return s().flag(K::FlagWindowListKeyAssignChangeOrder); }
  bool FlagWindowListKeyAssignChangeOrder12() const { return s().flag(K::FlagWindowListKeyAssignChangeOrder12); }
  bool FlagWindowListKeyAssignChangeSpace() const { return s().flag(K::FlagWindowListKeyAssignChangeSpace); }
  bool FlagWindowListKeyAssignChangeSpaceAllActive() const { return s().flag(K::FlagWindowListKeyAssignChangeSpaceAllActive); }
  bool FlagWindowListKeyAssignChangeApp() const { return s().flag(K::FlagWindowListKeyAssignChangeApp); }
  bool FlagWindowListKeyAssignChangeAppAllActive() const { return s().flag(K::FlagWindowListKeyAssignChangeAppAllActive); }
  bool FlagWindowListKeyAssignChangeMinimize() const { return s().flag(K::FlagWindowListKeyAssignChangeMinimize); }
  bool FlagWindowListKeyAssignChangeHide() const { return s().flag(K::FlagWindowListKeyAssignChangeHide); }
  bool FlagWindowListKeyAssignRestoreDefault() const { return s().flag(K::FlagWindowListKeyAssignRestoreDefault); }
  // integers: first alternative hot key
  std::int32_t TagWindowListAlt1SelectItem() const { return s().integer(K::TagWindowListAlt1SelectItem); }
  std::int32_t WindowListAlt1Order() const { return s().integer(K::WindowListAlt1Order); }
  std::int32_t WindowListAlt1SpaceIndex() const { return s().integer(K::WindowListAlt1SpaceIndex); }
  std::int32_t WindowListAlt1SpaceSelectedTag() const { return s().integer(K::WindowListAlt1SpaceSelectedTag); }
  std::int32_t WindowListAlt1AppIndex() const { return s().integer(K::WindowListAlt1AppIndex); }
  std::int32_t WindowListAlt1MinimizedWindowIndex() const { return s().integer(K::WindowListAlt1MinimizedWindowIndex); }
  std::int32_t WindowListAlt1HiddenWindowIndex() const { return s().integer(K::WindowListAlt1HiddenWindowIndex); }
  // integers: second alternative hot key
  std::int32_t TagWindowListAlt2SelectItem() const { return s().integer(K::TagWindowListAlt2SelectItem); }
  std::int32_t WindowListAlt2Order() const { return s().integer(K::WindowListAlt2Order); }
  std::int32_t WindowListAlt2SpaceIndex() const { return s().integer(K::WindowListAlt2SpaceIndex); }
  std::int32_t WindowListAlt2SpaceSelectedTag() const { return s().integer(K::WindowListAlt2SpaceSelectedTag); }
  std::int32_t WindowListAlt2AppIndex() const { return s().integer(K::WindowListAlt2AppIndex); }
  std::int32_t WindowListAlt2MinimizedWindowIndex() const { return s().integer(K::WindowListAlt2MinimizedWindowIndex); }
  std::int32_t WindowListAlt2HiddenWindowIndex() const { return s().integer(K::WindowListAlt2HiddenWindowIndex); }
  // integers: placement and appearance
  std::int32_t TagWindowListDisplayPosition() const { return s().integer(K::TagWindowListDisplayPosition); }
  std::int32_t TagWindowListSelectItem() const { return s().integer(K::TagWindowListSelectItem); }
  std::int32_t StateWindowListFadeOut() const { return s().integer(K::StateWindowListFadeOut); }
  // integers: main hot key's list conditions
  std::int32_t DefaultWindowListOrder() const { return s().integer(K::DefaultWindowListOrder); }
  std::int32_t DefaultWindowListSpaceIndex() const { return s().integer(K::DefaultWindowListSpaceIndex); }
  std::int32_t DefaultWindowListSpaceSelectedTag() const { return s().integer(K::DefaultWindowListSpaceSelectedTag); }
  std::int32_t DefaultWindowListAppIndex() const { return s().integer(K::DefaultWindowListAppIndex); }
  std::int32_t DefaultWindowListMinimizedWindowIndex() const { return s().integer(K::DefaultWindowListMinimizedWindowIndex); }
  std::int32_t DefaultWindowListHiddenWindowIndex() const { return s().integer(K::DefaultWindowListHiddenWindowIndex); }
  // integers: gestures
  std::int32_t TagWindowListLocalMouseGestureOrder1() const { return s().integer(K::TagWindowListLocalMouseGestureOrder1); }
  std::int32_t TagWindowListLocalMouseGestureOrder2() const { return s().integer(K::TagWindowListLocalMouseGestureOrder2); }
  std::int32_t TagWindowListLocalMouseGestureScroll() const { return s().integer(K::TagWindowListLocalMouseGestureScroll); }
  // integers: key assignments
  std::int32_t TagWindowListKeyAssignShortCutShift() const { return s().integer(K::TagWindowListKeyAssignShortCutShift); }
  std::int32_t TagWindowListOrderKeyAssign1() const { return s().integer(K::TagWindowListOrderKeyAssign1); }
  std::int32_t TagWindowListOrderKeyAssign2() const { return s().integer(K::TagWindowListOrderKeyAssign2); }
  // reals
  double DelayWindowList() const { return s().real(K::DelayWindowList); }
  double WindowListAlt1Delay() const { return s().real(K::WindowListAlt1Delay); }
  double WindowListAlt2Delay() const { return s().real(K::WindowListAlt2Delay); }
  double WindowListSizeScale() const { return s().real(K::WindowListSizeScale); }
  double WindowListListWidth() const { return s().real(K::WindowListListWidth); }
  double RefreshWindowImageInterval() const { return s().real(K::RefreshWindowImageInterval); }
  double WindowListSizeAspectRatioMinimum() const { return s().real(K::WindowListSizeAspectRatioMinimum); }
  double WindowListSizeAspectRatioMaximum() const { return s().real(K::WindowListSizeAspectRatioMaximum); }
  // strings
  std::string WindowListAlt1AppSelectedPath() const { return s().text(K::WindowListAlt1AppSelectedPath); }
  std::string WindowListAlt2AppSelectedPath() const { return s().text(K::WindowListAlt2AppSelectedPath); }
  std::string DefaultWindowListAppSelectedPath() const { return s().text(K::DefaultWindowListAppSelectedPath); }
  std::string WindowListOrderInSearchFieldPrefixCharacter() const { return s().text(K::WindowListOrderInSearchFieldPrefixCharacter); }
  std::string WindowListAllWindowTargetPrefixCharacter() const { return s().text(K::WindowListAllWindowTargetPrefixCharacter); }
  std::string WindowListActiveSpaceTargetPrefixCharacter() const { return s().text(K::WindowListActiveSpaceTargetPrefixCharacter); }
  // key assignments
  KeyAssignRecord WindowListCloseWindowListKeyAssign() const { return s().keyAssign(K::WindowListCloseWindowListKeyAssign); }
  KeyAssignRecord WindowListSwitchKeyAssign() const { return s().keyAssign(K::WindowListSwitchKeyAssign); }
  KeyAssignRecord WindowListForwardKeyAssign() const { return s().keyAssign(K::WindowListForwardKeyAssign); }
  KeyAssignRecord WindowListBackKeyAssign() const { return s().keyAssign(K::WindowListBackKeyAssign); }
  KeyAssignRecord WindowListSelectFirstKeyAssign() const { return s().keyAssign(K::WindowListSelectFirstKeyAssign); }
  KeyAssignRecord WindowListSelectLastKeyAssign() const { return s().keyAssign(K::WindowListSelectLastKeyAssign); }
  KeyAssignRecord WindowListSelectUpKeyAssign() const { return s().keyAssign(K::WindowListSelectUpKeyAssign); }
  KeyAssignRecord WindowListSelectDownKeyAssign() const { return s().keyAssign(K::WindowListSelectDownKeyAssign); }
  KeyAssignRecord WindowListSelectPreviousCategoryKeyAssign() const { return s().keyAssign(K::WindowListSelectPreviousCategoryKeyAssign); }
  KeyAssignRecord WindowListSelectNextCategoryKeyAssign() const { return s().keyAssign(K::WindowListSelectNextCategoryKeyAssign); }
  KeyAssignRecord WindowListPreviewKeyAssign() const { return s().keyAssign(K::WindowListPreviewKeyAssign); }
  std::optional<KeyAssignRecord> WindowListScreenShotKeyAssign() const { return s().eagerKeyAssign(K::WindowListScreenShotKeyAssign); }
  KeyAssignRecord WindowListFocusSearchFieldKeyAssign() const { return s().keyAssign(K::WindowListFocusSearchFieldKeyAssign); }
  std::optional<KeyAssignRecord> WindowListMinimizeKeyAssign() const { return s().eagerKeyAssign(K::WindowListMinimizeKeyAssign); }
  std::optional<KeyAssignRecord> WindowListCloseKeyAssign() const { return s().eagerKeyAssign(K::WindowListCloseKeyAssign); }
  std::optional<KeyAssignRecord> WindowListExcludeWindowKeyAssign() const { return s().eagerKeyAssign(K::WindowListExcludeWindowKeyAssign); }
  std::optional<KeyAssignRecord> WindowListHideKeyAssign() const { return s().eagerKeyAssign(K::WindowListHideKeyAssign); }
  std::optional<KeyAssignRecord> WindowListQuitKeyAssign() const { return s().eagerKeyAssign(K::WindowListQuitKeyAssign); }
  std::optional<KeyAssignRecord> WindowListExcludeAppKeyAssign() const { return s().eagerKeyAssign(K::WindowListExcludeAppKeyAssign); }
  KeyAssignRecord WindowListButton1KeyAssign() const { return s().keyAssign(K::WindowListButton1KeyAssign); }
  KeyAssignRecord WindowListButton2KeyAssign() const { return s().keyAssign(K::WindowListButton2KeyAssign); }
  KeyAssignRecord WindowListButton3KeyAssign() const { return s().keyAssign(K::WindowListButton3KeyAssign); }
  KeyAssignRecord WindowListSliderLeftKeyAssign() const { return s().keyAssign(K::WindowListSliderLeftKeyAssign); }
  KeyAssignRecord WindowListSliderRightKeyAssign() const { return s().keyAssign(K::WindowListSliderRightKeyAssign); }
  KeyAssignRecord WindowListOrderUpKeyAssign() const { return s().keyAssign(K::WindowListOrderUpKeyAssign); }
  KeyAssignRecord WindowListOrderDownKeyAssign() const { return s().keyAssign(K::WindowListOrderDownKeyAssign); }
  KeyAssignRecord WindowListFavoriteSelectKeyAssign() const { return s().keyAssign(K::WindowListFavoriteSelectKeyAssign); }
  KeyAssignRecord WindowListFavoriteSetKeyAssign() const { return s().keyAssign(K::WindowListFavoriteSetKeyAssign); }
  KeyAssignRecord WindowListMoveActiveSpaceKeyAssign() const { return s().keyAssign(K::WindowListMoveActiveSpaceKeyAssign); }
  KeyAssignRecord WindowListMoveLeftSpaceKeyAssign() const { return s().keyAssign(K::WindowListMoveLeftSpaceKeyAssign); }
  KeyAssignRecord WindowListMoveRightSpaceKeyAssign() const { return s().keyAssign(K::WindowListMoveRightSpaceKeyAssign); }
  KeyAssignRecord WindowListMoveSpacesKeyAssign() const { return s().keyAssign(K::WindowListMoveSpacesKeyAssign); }
  KeyAssignRecord WindowListChangeOrderKeyAssign() const { return s().keyAssign(K::WindowListChangeOrderKeyAssign); }
  KeyAssignRecord WindowListChangeOrder12KeyAssign() const { return s().keyAssign(K::WindowListChangeOrder12KeyAssign); }
  KeyAssignRecord WindowListChangeSpaceKeyAssign() const { return s().keyAssign(K::WindowListChangeSpaceKeyAssign); }
  KeyAssignRecord WindowListChangeSpaceAllActiveKeyAssign() const { return s().keyAssign(K::WindowListChangeSpaceAllActiveKeyAssign); }
  KeyAssignRecord WindowListChangeAppKeyAssign() const { return s().keyAssign(K::WindowListChangeAppKeyAssign); }
  KeyAssignRecord WindowListChangeAppAllActiveKeyAssign() const { return s().keyAssign(K::WindowListChangeAppAllActiveKeyAssign); }
  KeyAssignRecord WindowListChangeMinimizeKeyAssign() const { return s().keyAssign(K::WindowListChangeMinimizeKeyAssign); }
  KeyAssignRecord WindowListChangeHideKeyAssign() const { return s().keyAssign(K::WindowListChangeHideKeyAssign); }
  KeyAssignRecord WindowListRestoreDefaultKeyAssign() const { return s().keyAssign(K::WindowListRestoreDefaultKeyAssign); }
  // the screenshot sound (set at start)
  std::optional<double> WindowListScreenShotSoundVolume() const { return s().eagerReal(K::WindowListScreenShotSoundVolume); }

 private:
  using K = PreferenceKey;
  const Self& s() const { return static_cast<const Self&>(*this); }
};
// clang-format on

}  // namespace settings
