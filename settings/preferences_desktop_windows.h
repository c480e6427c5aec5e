// preferences_desktop_windows.h: the desktop-windows overlay's settings properties of
// PreferencesController (keys named HotKeyCycleWindows, and the thumbnail sizing it shares with the
// hot corners' strip and the split assist).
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
class DesktopWindowsPreferences {
 public:
  // flags: opening by hot key
  bool FlagHotKeyCycleWindowsKeep() const { return s().flag(K::FlagHotKeyCycleWindowsKeep); }
  bool FlagHotKeyCycleWindowsDelay() const { return s().flag(K::FlagHotKeyCycleWindowsDelay); }
  bool FlagHotKeyCycleWindowsAlt1Keep() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1Keep); }
  bool FlagHotKeyCycleWindowsAlt1Delay() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1Delay); }
  bool FlagHotKeyCycleWindowsAlt1SelectItem() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1SelectItem); }
  bool FlagHotKeyCycleWindowsAlt1Exclusion() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1Exclusion); }
  bool FlagHotKeyCycleWindowsAlt2Keep() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2Keep); }
  bool FlagHotKeyCycleWindowsAlt2Delay() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2Delay); }
  bool FlagHotKeyCycleWindowsAlt2SelectItem() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2SelectItem); }
  bool FlagHotKeyCycleWindowsAlt2Exclusion() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2Exclusion); }
  // flags: window filters, six for the main hot key and six for each alternative
  bool FlagHotKeyCycleWindowsOnlyActiveAppWindow() const { return s().flag(K::FlagHotKeyCycleWindowsOnlyActiveAppWindow); }
  bool FlagHotKeyCycleWindowsOnlyNormalWindow() const { return s().flag(K::FlagHotKeyCycleWindowsOnlyNormalWindow); }
  bool FlagHotKeyCycleWindowsExcludeChildWindow() const { return s().flag(K::FlagHotKeyCycleWindowsExcludeChildWindow); }
  bool FlagHotKeyCycleWindowsExcludeMinimizedOrHiddenWindow() const { return s().flag(K::FlagHotKeyCycleWindowsExcludeMinimizedOrHiddenWindow); }
  bool FlagHotKeyCycleWindowsExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagHotKeyCycleWindowsExcludeWindowOnOtherDisplay); }
  bool FlagHotKeyCycleWindowsOnlyWindowOnCenterStage() const { return s().flag(K::FlagHotKeyCycleWindowsOnlyWindowOnCenterStage); }
  bool FlagHotKeyCycleWindowsAlt1OnlyActiveAppWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1OnlyActiveAppWindow); }
  bool FlagHotKeyCycleWindowsAlt1OnlyNormalWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1OnlyNormalWindow); }
  bool FlagHotKeyCycleWindowsAlt1ExcludeChildWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1ExcludeChildWindow); }
  bool FlagHotKeyCycleWindowsAlt1ExcludeMinimizedOrHiddenWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1ExcludeMinimizedOrHiddenWindow); }
  bool FlagHotKeyCycleWindowsAlt1ExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1ExcludeWindowOnOtherDisplay); }
  bool FlagHotKeyCycleWindowsAlt1OnlyWindowOnCenterStage() const { return s().flag(K::FlagHotKeyCycleWindowsAlt1OnlyWindowOnCenterStage); }
  bool FlagHotKeyCycleWindowsAlt2OnlyActiveAppWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2OnlyActiveAppWindow); }
  bool FlagHotKeyCycleWindowsAlt2OnlyNormalWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2OnlyNormalWindow); }
  bool FlagHotKeyCycleWindowsAlt2ExcludeChildWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2ExcludeChildWindow); }
  bool FlagHotKeyCycleWindowsAlt2ExcludeMinimizedOrHiddenWindow() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2ExcludeMinimizedOrHiddenWindow); }
  bool FlagHotKeyCycleWindowsAlt2ExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2ExcludeWindowOnOtherDisplay); }
  bool FlagHotKeyCycleWindowsAlt2OnlyWindowOnCenterStage() const { return s().flag(K::FlagHotKeyCycleWindowsAlt2OnlyWindowOnCenterStage); }
  // flags: displays and order
  bool FlagHotKeyCycleWindowsShowOtherDisplays() const { return s().flag(K::FlagHotKeyCycleWindowsShowOtherDisplays); }
  bool FlagHotKeyCycleWindowsOrderDisplayNumber() const { return s().flag(K::FlagHotKeyCycleWindowsOrderDisplayNumber); }
  bool FlagHotKeyCycleWindowsOrderDisplayNumberSeparate() const { return s().flag(K::FlagHotKeyCycleWindowsOrderDisplayNumberSeparate); }
  bool FlagHotKeyCycleWindowsOrderDisplayNumberFirstCurrent() const { return s().flag(K::FlagHotKeyCycleWindowsOrderDisplayNumberFirstCurrent); }
  // flags: what each thumbnail shows
  bool FlagHotKeyCycleWindowsShowAppIcon() const { return s().flag(K::FlagHotKeyCycleWindowsShowAppIcon); }
  bool FlagHotKeyCycleWindowsShowMinimizedIcon() const { return s().flag(K::FlagHotKeyCycleWindowsShowMinimizedIcon); }
  bool FlagHotKeyCycleWindowsShowOtherDisplayIcon() const { return s().flag(K::FlagHotKeyCycleWindowsShowOtherDisplayIcon); }
  bool FlagHotKeyCycleWindowsShowDisplayNumber() const { return s().flag(K::FlagHotKeyCycleWindowsShowDisplayNumber); }
  bool FlagHotKeyCycleWindowsShowTitle() const { return s().flag(K::FlagHotKeyCycleWindowsShowTitle); }
  bool FlagHotKeyCycleWindowsShowCloseButton() const { return s().flag(K::FlagHotKeyCycleWindowsShowCloseButton); }
  // flags: background and live images
  bool FlagHotKeyCycleWindowsShowDarkBackground() const { return s().flag(K::FlagHotKeyCycleWindowsShowDarkBackground); }
  bool FlagHotKeyCycleWindowsShowBlurBackground() const { return s().flag(K::FlagHotKeyCycleWindowsShowBlurBackground); }
  bool FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground() const { return s().flag(K::FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground); }
  bool FlagHotKeyCycleWindowsRefreshWindowImage() const { return s().flag(K::FlagHotKeyCycleWindowsRefreshWindowImage); }
  // flags: thumbnail sizing
  bool FlagThumbnailSizeAspectRatioExcludeMenuBar() const { return s().flag(K::FlagThumbnailSizeAspectRatioExcludeMenuBar); }
  bool FlagThumbnailSizeAspectRatioExcludeDock() const { return s().flag(K::FlagThumbnailSizeAspectRatioExcludeDock); }
  bool FlagThumbnailListLimitLength() const { return s().flag(K::FlagThumbnailListLimitLength); }
  bool FlagThumbnailListLimitHeight() const { return s().flag(K::FlagThumbnailListLimitHeight); }
  // flags: large preview of the selected window
  bool FlagHotKeyCycleWindowsShowPreview() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreview); }
  bool FlagHotKeyCycleWindowsShowPreviewFrontLongPress() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewFrontLongPress); }
  bool FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys); }
  bool FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysControl() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysControl); }
  bool FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate); }
  bool FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand); }
  bool FlagHotKeyCycleWindowsShowPreviewSwitch() const { return s().flag(K::FlagHotKeyCycleWindowsShowPreviewSwitch); }
  // flags: after an action on a window
  bool FlagHotKeyCycleWindowsReorderAfterAction() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterAction); }
  bool FlagHotKeyCycleWindowsReorderAfterSendToFront() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterSendToFront); }
  bool FlagHotKeyCycleWindowsReorderAfterResizeReposition() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterResizeReposition); }
  bool FlagHotKeyCycleWindowsReorderAfterMoveDisplay() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterMoveDisplay); }
  bool FlagHotKeyCycleWindowsReorderAfterMinimize() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterMinimize); }
  bool FlagHotKeyCycleWindowsReorderAfterDeminimize() const { return s().flag(K::FlagHotKeyCycleWindowsReorderAfterDeminimize); }
  bool FlagHotKeyCycleWindowsSendToFrontAfterResizeReposition() const { return s().flag(K::FlagHotKeyCycleWindowsSendToFrontAfterResizeReposition); }
  bool FlagHotKeyCycleWindowsSendToFrontAfterMove() const { return s().flag(K::FlagHotKeyCycleWindowsSendToFrontAfterMove); }
  // flags: switching
  bool FlagHotKeyCycleWindowsMoveMouseCursorSwitch() const { return s().flag(K::FlagHotKeyCycleWindowsMoveMouseCursorSwitch); }
  // flags: gestures
  bool FlagHotKeyCycleWindowsMouseGesture() const { return s().flag(K::FlagHotKeyCycleWindowsMouseGesture); }
  bool FlagHotKeyCycleWindowsMouseGestureShowTooltip() const { return s().flag(K::FlagHotKeyCycleWindowsMouseGestureShowTooltip); }
  bool FlagHotKeyCycleWindowsTrackpadGesture() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGesture); }
  bool FlagHotKeyCycleWindowsTrackpadGestureZoomInOut() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureZoomInOut); }
  bool FlagHotKeyCycleWindowsTrackpadGestureRotate() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureRotate); }
  bool FlagHotKeyCycleWindowsTrackpadGestureSwipeUp() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureSwipeUp); }
  bool FlagHotKeyCycleWindowsTrackpadGestureSwipeDown() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureSwipeDown); }
  bool FlagHotKeyCycleWindowsTrackpadGestureSwipeLeft() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureSwipeLeft); }
  bool FlagHotKeyCycleWindowsTrackpadGestureSwipeRight() const { return s().flag(K::FlagHotKeyCycleWindowsTrackpadGestureSwipeRight); }
  // flags: key assignments
  std::optional<bool> FlagHotKeyCycleWindowsKeyAssignModifierKeysControl() const { return s().eagerFlag(K::FlagHotKeyCycleWindowsKeyAssignModifierKeysControl); }
  std::optional<bool> FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate() const { return s().eagerFlag(K::FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate); }
  std::optional<bool> FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand() const { return s().eagerFlag(K::FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand); }
  // integers: opening
  std::int32_t TagHotKeyCycleWindowsSelectItem() const { return s().integer(K::TagHotKeyCycleWindowsSelectItem); }
  std::int32_t TagHotKeyCycleWindowsAlt1SelectItem() const { return s().integer(K::TagHotKeyCycleWindowsAlt1SelectItem); }
  std::int32_t TagHotKeyCycleWindowsAlt2SelectItem() const { return s().integer(K::TagHotKeyCycleWindowsAlt2SelectItem); }
  // integers: placement and layout
  std::int32_t TagHotKeyCycleWindowsDisplayPosition() const { return s().integer(K::TagHotKeyCycleWindowsDisplayPosition); }
  std::int32_t TagHotKeyCycleWindowsRowLayout() const { return s().integer(K::TagHotKeyCycleWindowsRowLayout); }
  std::int32_t HotKeyCycleWindowsVerticalPosition() const { return s().integer(K::HotKeyCycleWindowsVerticalPosition); }
  std::int32_t HotKeyCycleWindowsMinimumColumns() const { return s().integer(K::HotKeyCycleWindowsMinimumColumns); }
  // integers: thumbnail sizing
  std::int32_t ThumbnailListLimitLengthMaximumCount() const { return s().integer(K::ThumbnailListLimitLengthMaximumCount); }
  std::int32_t ThumbnailListLimitHeightMaximumCount() const { return s().integer(K::ThumbnailListLimitHeightMaximumCount); }
  // integers: appearance and closing
  std::int32_t HotKeyCycleWindowsShowBlurBackgroundRadius() const { return s().integer(K::HotKeyCycleWindowsShowBlurBackgroundRadius); }
  std::int32_t StateHotKeyCycleWindowsFadeOut() const { return s().integer(K::StateHotKeyCycleWindowsFadeOut); }
  // integers: gestures
  std::int32_t TagHotKeyCycleWindowsMouseGestureRightMouseClick() const { return s().integer(K::TagHotKeyCycleWindowsMouseGestureRightMouseClick); }
  std::int32_t TagHotKeyCycleWindowsMouseGestureScroll() const { return s().integer(K::TagHotKeyCycleWindowsMouseGestureScroll); }
  // integers: key assignments
  std::int32_t TagHotKeyCycleWindowsKeyAssignShortCutShift() const { return s().integer(K::TagHotKeyCycleWindowsKeyAssignShortCutShift); }
  // reals: times in seconds
  double HotKeyCycleWindowsDelay() const { return s().real(K::HotKeyCycleWindowsDelay); }
  double HotKeyCycleWindowsAlt1Delay() const { return s().real(K::HotKeyCycleWindowsAlt1Delay); }
  double HotKeyCycleWindowsAlt2Delay() const { return s().real(K::HotKeyCycleWindowsAlt2Delay); }
  double HotKeyCycleWindowsShowPreviewInFrontLongPressDelay() const { return s().real(K::HotKeyCycleWindowsShowPreviewInFrontLongPressDelay); }
  double HotKeyCycleWindowsRefreshWindowImageInterval() const { return s().real(K::HotKeyCycleWindowsRefreshWindowImageInterval); }
  // reals: sizes and strengths
  double HotKeyCycleWindowsThumbnailSizeScale() const { return s().real(K::HotKeyCycleWindowsThumbnailSizeScale); }
  double ThumbnailSizeAspectRatioMinimum() const { return s().real(K::ThumbnailSizeAspectRatioMinimum); }
  double ThumbnailSizeAspectRatioMaximum() const { return s().real(K::ThumbnailSizeAspectRatioMaximum); }
  double HotKeyCycleWindowsAppIconSize() const { return s().real(K::HotKeyCycleWindowsAppIconSize); }
  double HotKeyCycleWindowsShowDarkBackgroundAlpha() const { return s().real(K::HotKeyCycleWindowsShowDarkBackgroundAlpha); }
  double HotKeyCycleWindowsShowPreviewOpacity() const { return s().real(K::HotKeyCycleWindowsShowPreviewOpacity); }
  // key assignments
  KeyAssignRecord HotKeyCycleWindowsCloseDesktopWindowsKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsCloseDesktopWindowsKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSwitchKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSwitchKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsForwardKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsForwardKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsBackKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsBackKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectLeftKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectLeftKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectRightKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectRightKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectDownKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectDownKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectUpKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectUpKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectFirstKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectFirstKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectLastKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectLastKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectPreviousDisplayKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectPreviousDisplayKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSelectNextDisplayKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSelectNextDisplayKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsReorderKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsReorderKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsPreviewKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsPreviewKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsSendToFrontKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsSendToFrontKeyAssign); }
  std::optional<KeyAssignRecord> HotKeyCycleWindowsMinimizeKeyAssign() const { return s().eagerKeyAssign(K::HotKeyCycleWindowsMinimizeKeyAssign); }
  std::optional<KeyAssignRecord> HotKeyCycleWindowsCloseKeyAssign() const { return s().eagerKeyAssign(K::HotKeyCycleWindowsCloseKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsLeftTopKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsLeftTopKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsTopKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsTopKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsRightTopKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsRightTopKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsLeftKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsLeftKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsCustomizeKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsCustomizeKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsRightKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsRightKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsLeftBottomKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsLeftBottomKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsBottomKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsBottomKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsRightBottomKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsRightBottomKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsMaximizeKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsMaximizeKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsRestoreKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsRestoreKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsTweakKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsTweakKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsGridKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsGridKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsNextKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsNextKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsPreviousKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsPreviousKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsHereKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsHereKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsNextMaximizeKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsNextMaximizeKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsPreviousMaximizeKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsPreviousMaximizeKeyAssign); }
  KeyAssignRecord HotKeyCycleWindowsHereMaximizeKeyAssign() const { return s().keyAssign(K::HotKeyCycleWindowsHereMaximizeKeyAssign); }

 private:
  using K = PreferenceKey;
  const Self& s() const { return static_cast<const Self&>(*this); }
};
// clang-format on

}  // namespace settings
