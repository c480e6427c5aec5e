// preferences_window_operation.h: the window operations' settings properties of
// PreferencesController: snap switches, the split assist after each placement, its behaviour, panel
// and candidates, maximise slim, the preset menu, the tweak overlay, split ratios, margin and padding.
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
class WindowOperationPreferences {
 public:
  // Window snap
  bool FlagWindowOperationWindowSnapModifierKeys() const { return s().flag(K::FlagWindowOperationWindowSnapModifierKeys); }
  bool FlagWindowOperationWindowSnapAssistAlongDisplayEdge() const { return s().flag(K::FlagWindowOperationWindowSnapAssistAlongDisplayEdge); }
  bool FlagWindowOperationWindowSnapAssistWithLeft() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithLeft); }
  bool FlagWindowOperationWindowSnapAssistWithRight() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithRight); }
  bool FlagWindowOperationWindowSnapAssistWithTop() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTop); }
  bool FlagWindowOperationWindowSnapAssistWithBottom() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottom); }
  bool FlagWindowOperationWindowSnapAssistWithTopLeft() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopLeft); }
  bool FlagWindowOperationWindowSnapAssistWithTopRight() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopRight); }
  bool FlagWindowOperationWindowSnapAssistWithBottomLeft() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomLeft); }
  bool FlagWindowOperationWindowSnapAssistWithBottomRight() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomRight); }
  bool FlagWindowOperationWindowSnapAssistWithLeftThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithLeftThird); }
  bool FlagWindowOperationWindowSnapAssistWithLeftTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithLeftTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithCenterThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithCenterThird); }
  bool FlagWindowOperationWindowSnapAssistWithRightTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithRightTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithRightThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithRightThird); }
  bool FlagWindowOperationWindowSnapAssistWithTopLeftThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopLeftThird); }
  bool FlagWindowOperationWindowSnapAssistWithTopLeftTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopLeftTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithTopCenterThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopCenterThird); }
  bool FlagWindowOperationWindowSnapAssistWithTopRightTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopRightTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithTopRightThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithTopRightThird); }
  bool FlagWindowOperationWindowSnapAssistWithBottomLeftThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomLeftThird); }
  bool FlagWindowOperationWindowSnapAssistWithBottomLeftTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomLeftTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithBottomCenterThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomCenterThird); }
  bool FlagWindowOperationWindowSnapAssistWithBottomRightTwoThirds() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomRightTwoThirds); }
  bool FlagWindowOperationWindowSnapAssistWithBottomRightThird() const { return s().flag(K::FlagWindowOperationWindowSnapAssistWithBottomRightThird); }
  bool FlagWindowOperationHotKeyAssistWithLeft() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithLeft); }
  bool FlagWindowOperationHotKeyAssistWithRight() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithRight); }
  bool FlagWindowOperationHotKeyAssistWithTop() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTop); }
  bool FlagWindowOperationHotKeyAssistWithBottom() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottom); }
  bool FlagWindowOperationHotKeyAssistWithTopLeft() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopLeft); }
  bool FlagWindowOperationHotKeyAssistWithTopRight() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopRight); }
  bool FlagWindowOperationHotKeyAssistWithBottomLeft() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomLeft); }
  bool FlagWindowOperationHotKeyAssistWithBottomRight() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomRight); }
  bool FlagWindowOperationHotKeyAssistWithLeftThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithLeftThird); }
  bool FlagWindowOperationHotKeyAssistWithLeftTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithLeftTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithCenterThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithCenterThird); }
  bool FlagWindowOperationHotKeyAssistWithRightTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithRightTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithRightThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithRightThird); }
  bool FlagWindowOperationHotKeyAssistWithTopLeftThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopLeftThird); }
  bool FlagWindowOperationHotKeyAssistWithTopLeftTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopLeftTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithTopCenterThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopCenterThird); }
  bool FlagWindowOperationHotKeyAssistWithTopRightTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopRightTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithTopRightThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithTopRightThird); }
  bool FlagWindowOperationHotKeyAssistWithBottomLeftThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomLeftThird); }
  bool FlagWindowOperationHotKeyAssistWithBottomLeftTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomLeftTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithBottomCenterThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomCenterThird); }
  bool FlagWindowOperationHotKeyAssistWithBottomRightTwoThirds() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomRightTwoThirds); }
  bool FlagWindowOperationHotKeyAssistWithBottomRightThird() const { return s().flag(K::FlagWindowOperationHotKeyAssistWithBottomRightThird); }
  // Split assist after a placement
  PreferenceList WindowOperationWindowSnapAssistWithPresetItemList() const { return s().list(K::WindowOperationWindowSnapAssistWithPresetItemList); }
  PreferenceList WindowOperationHotKeyAssistWithPresetItemList() const { return s().list(K::WindowOperationHotKeyAssistWithPresetItemList); }
  // Split assist behaviour
  bool FlagWindowOperationHotKeyAssistClose() const { return s().flag(K::FlagWindowOperationHotKeyAssistClose); }
  bool FlagWindowOperationAssistQuarters() const { return s().flag(K::FlagWindowOperationAssistQuarters); }
  bool FlagWindowOperationAssistThirds() const { return s().flag(K::FlagWindowOperationAssistThirds); }
  bool FlagWindowOperationAssistHalfThirds() const { return s().flag(K::FlagWindowOperationAssistHalfThirds); }
  bool FlagWindowOperationAssistBringForward() const { return s().flag(K::FlagWindowOperationAssistBringForward); }
  bool FlagWindowOperationAssistMovement() const { return s().flag(K::FlagWindowOperationAssistMovement); }
  bool FlagWindowOperationAssistMovementShift() const { return s().flag(K::FlagWindowOperationAssistMovementShift); }
  bool FlagWindowOperationAssistProportionally() const { return s().flag(K::FlagWindowOperationAssistProportionally); }
  bool FlagWindowOperationAssistProportionallyShift() const { return s().flag(K::FlagWindowOperationAssistProportionallyShift); }
  bool FlagWindowOperationAssistRemoveOtherAssistEdgeAfter() const { return s().flag(K::FlagWindowOperationAssistRemoveOtherAssistEdgeAfter); }
  bool FlagWindowOperationAssistClose() const { return s().flag(K::FlagWindowOperationAssistClose); }
  // Split assist panel
  double WindowOperationAssistThumbnailSizeScale() const { return s().real(K::WindowOperationAssistThumbnailSizeScale); }
  bool FlagWindowOperationWindowSnapAssistShowAppIcon() const { return s().flag(K::FlagWindowOperationWindowSnapAssistShowAppIcon); }
  double WindowOperationWindowSnapAssistAppIconSize() const { return s().real(K::WindowOperationWindowSnapAssistAppIconSize); }
  bool FlagWindowOperationAssistShowMinimizedHiddenIcon() const { return s().flag(K::FlagWindowOperationAssistShowMinimizedHiddenIcon); }
  bool FlagWindowOperationAssistShowOtherDisplayIcon() const { return s().flag(K::FlagWindowOperationAssistShowOtherDisplayIcon); }
  bool FlagWindowOperationWindowSnapAssistShowResizableIcon() const { return s().flag(K::FlagWindowOperationWindowSnapAssistShowResizableIcon); }
  bool FlagWindowOperationWindowSnapAssistShowTitle() const { return s().flag(K::FlagWindowOperationWindowSnapAssistShowTitle); }
  bool FlagWindowOperationAssistRefreshWindowImage() const { return s().flag(K::FlagWindowOperationAssistRefreshWindowImage); }
  double WindowOperationAssistRefreshWindowImageInterval() const { return s().real(K::WindowOperationAssistRefreshWindowImageInterval); }
  bool FlagWindowOperationAssistShowQuickSelector() const { return s().flag(K::FlagWindowOperationAssistShowQuickSelector); }
  bool FlagWindowOperationAssistShowToolbar() const { return s().flag(K::FlagWindowOperationAssistShowToolbar); }
  bool FlagWindowOperationAssistShowOppositeSideThumbnail() const { return s().flag(K::FlagWindowOperationAssistShowOppositeSideThumbnail); }
  bool FlagWindowOperationAssistShowOppositeSideThumbnailTitle() const { return s().flag(K::FlagWindowOperationAssistShowOppositeSideThumbnailTitle); }
  bool FlagWindowOperationAssistShowOppositeSideThumbnailMagnify() const { return s().flag(K::FlagWindowOperationAssistShowOppositeSideThumbnailMagnify); }
  // Split assist candidates
  bool FlagWindowOperationWindowSnapAssistOnlyNormalWindow() const { return s().flag(K::FlagWindowOperationWindowSnapAssistOnlyNormalWindow); }
  bool FlagWindowOperationWindowSnapAssistExcludeChildWindow() const { return s().flag(K::FlagWindowOperationWindowSnapAssistExcludeChildWindow); }
  bool FlagWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow() const { return s().flag(K::FlagWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow); }
  bool FlagWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay() const { return s().flag(K::FlagWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay); }
  bool FlagWindowOperationWindowSnapAssistOnlyWindowOnCenterStage() const { return s().flag(K::FlagWindowOperationWindowSnapAssistOnlyWindowOnCenterStage); }
  bool FlagWindowOperationWindowSnapAssistExcludeNonResizableWindow() const { return s().flag(K::FlagWindowOperationWindowSnapAssistExcludeNonResizableWindow); }
  // Maximise slim
  std::int32_t TagWindowOperationMaximizeSlimXPosition() const { return s().integer(K::TagWindowOperationMaximizeSlimXPosition); }
  double WindowOperationMaximizeSlimWidth() const { return s().real(K::WindowOperationMaximizeSlimWidth); }
  std::int32_t TagWindowOperationMaximizeSlimWidth() const { return s().integer(K::TagWindowOperationMaximizeSlimWidth); }
  // Preset menu
  bool FlagWindowOperationPresetContextMenuNumberShortCut() const { return s().flag(K::FlagWindowOperationPresetContextMenuNumberShortCut); }
  bool FlagWindowOperationPresetAllOrderUp() const { return s().flag(K::FlagWindowOperationPresetAllOrderUp); }
  bool FlagWindowOperationPresetContextMenuHideEdit() const { return s().flag(K::FlagWindowOperationPresetContextMenuHideEdit); }
  std::int32_t TagWindowOperationPresetContextMenuDisplayPosition() const { return s().integer(K::TagWindowOperationPresetContextMenuDisplayPosition); }
  // Tweak overlay
  bool FlagWindowOperationTweakAlignmentEdgeAssist() const { return s().flag(K::FlagWindowOperationTweakAlignmentEdgeAssist); }
  bool FlagWindowOperationTweakDistanceDisplay() const { return s().flag(K::FlagWindowOperationTweakDistanceDisplay); }
  bool FlagWindowOperationTweakReset() const { return s().flag(K::FlagWindowOperationTweakReset); }
  std::int32_t WindowOperationTweakGridWidth() const { return s().integer(K::WindowOperationTweakGridWidth); }
  std::int32_t WindowOperationTweakGridHeight() const { return s().integer(K::WindowOperationTweakGridHeight); }
  bool FlagWindowOperationTweakGridIgnore() const { return s().flag(K::FlagWindowOperationTweakGridIgnore); }
  bool FlagWindowOperationTweakMouseGesture() const { return s().flag(K::FlagWindowOperationTweakMouseGesture); }
  bool FlagWindowOperationTweakMouseGestureShowTooltip() const { return s().flag(K::FlagWindowOperationTweakMouseGestureShowTooltip); }
  // Split ratios, in percent
  double WindowOperationLeftRightValue() const { return s().real(K::WindowOperationLeftRightValue); }
  double WindowOperationTopBottomValue() const { return s().real(K::WindowOperationTopBottomValue); }
  double WindowOperationThirdLeftValue() const { return s().real(K::WindowOperationThirdLeftValue); }
  double WindowOperationThirdRightValue() const { return s().real(K::WindowOperationThirdRightValue); }
  // Margin and padding
  bool FlagWindowOperationMargin() const { return s().flag(K::FlagWindowOperationMargin); }
  double WindowOperationMargin() const { return s().real(K::WindowOperationMargin); }
  bool FlagWindowOperationMarginExcludingMaximize() const { return s().flag(K::FlagWindowOperationMarginExcludingMaximize); }
  bool FlagWindowOperationMarginExcludingOnlyMovement() const { return s().flag(K::FlagWindowOperationMarginExcludingOnlyMovement); }
  bool FlagWindowOperationPadding() const { return s().flag(K::FlagWindowOperationPadding); }
  double WindowOperationPadding() const { return s().real(K::WindowOperationPadding); }

 private:
  using K = PreferenceKey;
  const Self& s() const { return static_cast<const Self&>(*this); }
};
// clang-format on

}  // namespace settings
