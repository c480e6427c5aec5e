#include "features/desktop_windows/input/overlay_keys.h"

#include "platform/keys.h"
#include "settings/preferences_controller.h"

namespace desktop_windows {

namespace {

constexpr platform::ModifierFlags kOverlayKeyModifiers =
    platform::kModifierShift | platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;

bool is(std::int32_t assigned, std::uint16_t keyCode) { return assigned >= 0 && assigned == keyCode; }

// Shift with the overlay's hot key, Tab or the forward key (`forward`), or with the back key.
OverlayKeyAction shifted(bool forward, std::int32_t tag, bool orderedByDisplay) {
  if (tag < 0 || tag >= 3) return forward ? OverlayKeyAction::StepForward : OverlayKeyAction::StepBack;
  switch (tag) {
    case 0: return forward ? OverlayKeyAction::StepBack : OverlayKeyAction::StepForward;
    case 1: return forward ? OverlayKeyAction::RowDown : OverlayKeyAction::RowUp;
    default:
      if (orderedByDisplay) return forward ? OverlayKeyAction::NextDisplay : OverlayKeyAction::PreviousDisplay;
      return forward ? OverlayKeyAction::StepForward : OverlayKeyAction::StepBack;
  }
}

}  // namespace

OverlayKeyAssignments overlayKeyAssignments(const settings::PreferencesController& p) {
  OverlayKeyAssignments k;
  k.closeOverlay = p.HotKeyCycleWindowsCloseDesktopWindowsKeyAssign().keyCode;
  k.switchKey = p.HotKeyCycleWindowsSwitchKeyAssign().keyCode;
  k.forward = p.HotKeyCycleWindowsForwardKeyAssign().keyCode;
  k.back = p.HotKeyCycleWindowsBackKeyAssign().keyCode;
  k.selectUp = p.HotKeyCycleWindowsSelectUpKeyAssign().keyCode;
  k.selectLeft = p.HotKeyCycleWindowsSelectLeftKeyAssign().keyCode;
  k.selectRight = p.HotKeyCycleWindowsSelectRightKeyAssign().keyCode;
  k.selectDown = p.HotKeyCycleWindowsSelectDownKeyAssign().keyCode;
  k.selectPreviousDisplay = p.HotKeyCycleWindowsSelectPreviousDisplayKeyAssign().keyCode;
  k.selectNextDisplay = p.HotKeyCycleWindowsSelectNextDisplayKeyAssign().keyCode;
  k.selectFirst = p.HotKeyCycleWindowsSelectFirstKeyAssign().keyCode;
  k.selectLast = p.HotKeyCycleWindowsSelectLastKeyAssign().keyCode;
  k.sendToFront = p.HotKeyCycleWindowsSendToFrontKeyAssign().keyCode;
  // Read before the settings object's start-up has loaded them, too.
  using settings::PreferenceKey;
  k.minimize = p.HotKeyCycleWindowsMinimizeKeyAssign()
                   .value_or(p.keyAssign(PreferenceKey::HotKeyCycleWindowsMinimizeKeyAssign))
                   .keyCode;
  k.closeWindow = p.HotKeyCycleWindowsCloseKeyAssign()
                      .value_or(p.keyAssign(PreferenceKey::HotKeyCycleWindowsCloseKeyAssign))
                      .keyCode;
  k.windowOperations = {
      p.HotKeyCycleWindowsLeftTopKeyAssign().keyCode,     p.HotKeyCycleWindowsTopKeyAssign().keyCode,
      p.HotKeyCycleWindowsRightTopKeyAssign().keyCode,    p.HotKeyCycleWindowsLeftKeyAssign().keyCode,
      p.HotKeyCycleWindowsCustomizeKeyAssign().keyCode,   p.HotKeyCycleWindowsRightKeyAssign().keyCode,
      p.HotKeyCycleWindowsLeftBottomKeyAssign().keyCode,  p.HotKeyCycleWindowsBottomKeyAssign().keyCode,
      p.HotKeyCycleWindowsRightBottomKeyAssign().keyCode, p.HotKeyCycleWindowsMaximizeKeyAssign().keyCode,
      p.HotKeyCycleWindowsRestoreKeyAssign().keyCode};
  k.tweak = p.HotKeyCycleWindowsTweakKeyAssign().keyCode;
  k.grid = p.HotKeyCycleWindowsGridKeyAssign().keyCode;
  k.displayMoves = {p.HotKeyCycleWindowsNextKeyAssign().keyCode,
                    p.HotKeyCycleWindowsPreviousKeyAssign().keyCode,
                    p.HotKeyCycleWindowsHereKeyAssign().keyCode,
                    p.HotKeyCycleWindowsNextMaximizeKeyAssign().keyCode,
                    p.HotKeyCycleWindowsPreviousMaximizeKeyAssign().keyCode,
                    p.HotKeyCycleWindowsHereMaximizeKeyAssign().keyCode};
  k.reorder = p.HotKeyCycleWindowsReorderKeyAssign().keyCode;
  k.preview = p.HotKeyCycleWindowsPreviewKeyAssign().keyCode;
  return k;
}

OverlayKeyAction overlayKeyAction(const OverlayKeyInput& in, const OverlayKeyAssignments& k) {
  using A = OverlayKeyAction;
  const std::uint16_t key = in.keyCode;
  const platform::ModifierFlags mods = in.modifiers & kOverlayKeyModifiers;
  const bool shift = (mods & platform::kModifierShift) != 0;

  // The overlay's own hot key pressed again, as it is or with Shift added.
  bool hotKey = false, hotKeyShift = false;
  if (in.hotKey && in.hotKey->first == key) {
    const platform::ModifierFlags want = in.hotKey->second & kOverlayKeyModifiers;
    if (mods == want) hotKey = true;
    else if (mods == (want | platform::kModifierShift) && in.shiftTag >= 0) hotKeyShift = true;
  }

  if (key == platform::kVK_Escape) return A::Close;
  if (!hotKey && !hotKeyShift && is(k.closeOverlay, key)) return A::Close;
  if (key == platform::kVK_Return || key == platform::kVK_ANSI_KeypadEnter) return A::Activate;
  if (hotKey) return A::StepForward;
  if (hotKeyShift) return shifted(true, in.shiftTag, in.orderedByDisplay);
  if (is(k.switchKey, key)) return A::Activate;
  if (key == platform::kVK_Tab || is(k.forward, key))
    return shift ? shifted(true, in.shiftTag, in.orderedByDisplay) : A::StepForward;
  if (is(k.back, key)) return shift ? shifted(false, in.shiftTag, in.orderedByDisplay) : A::StepBack;
  const bool shiftDisplay = shift && in.orderedByDisplay;
  if (is(k.selectUp, key)) return shiftDisplay ? A::PreviousDisplay : A::RowUp;
  if (is(k.selectLeft, key)) return shiftDisplay ? A::PreviousDisplay : A::StepBack;
  if (is(k.selectRight, key)) return shiftDisplay ? A::NextDisplay : A::StepForward;
  if (is(k.selectDown, key)) return shiftDisplay ? A::NextDisplay : A::RowDown;
  if (is(k.selectPreviousDisplay, key)) return in.orderedByDisplay ? A::PreviousDisplay : A::None;
  if (is(k.selectNextDisplay, key)) return in.orderedByDisplay ? A::NextDisplay : A::None;
  if (is(k.sendToFront, key)) return A::SendToFront;
  if (is(k.minimize, key)) return mods == 0 ? A::Minimize : A::None;
  if (is(k.closeWindow, key)) return mods == 0 ? A::CloseWindow : A::None;
  for (std::int32_t op : k.windowOperations)
    if (is(op, key)) return A::WindowOperation;
  if (is(k.tweak, key)) return A::Tweak;
  if (is(k.grid, key)) return A::TweakGrid;
  for (std::int32_t move : k.displayMoves)
    if (is(move, key)) return in.screenCount < 2 ? A::None : A::MoveToDisplay;
  if (is(k.reorder, key)) return A::Reorder;
  if (is(k.preview, key)) return A::Preview;
  if (is(k.selectFirst, key)) return A::SelectFirst;
  if (is(k.selectLast, key)) return A::SelectLast;
  return A::None;
}

}  // namespace desktop_windows
