// overlay_keys.h: what a key pressed in the open overlay asks for, as a pure function of the key,
// its modifiers, the user's key assignments and how the overlay was opened: the fixed keys
// (Escape, Return, keypad Enter, Tab), the overlay's own hot key pressed again, and every
// assignment in the order that decides when one key is given to two actions. Shift turns the
// cycling keys round as "TagHotKeyCycleWindowsKeyAssignShortCutShift" says.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/events.h"

namespace settings {
class PreferencesController;
}

namespace desktop_windows {

enum class OverlayKeyAction {
  None,  // not an overlay key, or one that does nothing here (the caller beeps or passes it on)
  Close,
  Activate,
  StepForward,
  StepBack,
  RowDown,
  RowUp,
  PreviousDisplay,
  NextDisplay,
  SelectFirst,
  SelectLast,
  SendToFront,
  Minimize,
  CloseWindow,
  WindowOperation,
  Tweak,
  TweakGrid,
  MoveToDisplay,
  Reorder,
  Preview,
};

// The key code of every in-overlay key assignment (-1: unassigned).
struct OverlayKeyAssignments {
  std::int32_t closeOverlay = -1, switchKey = -1, forward = -1, back = -1;
  std::int32_t selectUp = -1, selectLeft = -1, selectRight = -1, selectDown = -1;
  std::int32_t selectPreviousDisplay = -1, selectNextDisplay = -1, selectFirst = -1, selectLast = -1;
  std::int32_t sendToFront = -1, minimize = -1, closeWindow = -1;
  std::array<std::int32_t, 11> windowOperations{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::int32_t tweak = -1, grid = -1;
  std::array<std::int32_t, 6> displayMoves{-1, -1, -1, -1, -1, -1};
  std::int32_t reorder = -1, preview = -1;
};
OverlayKeyAssignments overlayKeyAssignments(const settings::PreferencesController& prefs);

struct OverlayKeyInput {
  std::uint16_t keyCode = 0;
  platform::ModifierFlags modifiers = 0;
  // The hot key that opened the overlay (its key code and modifier flags), when a hot key held or
  // kept it open.
  std::optional<std::pair<std::int32_t, platform::ModifierFlags>> hotKey;
  std::int32_t shiftTag = 0;  // "TagHotKeyCycleWindowsKeyAssignShortCutShift"
  bool orderedByDisplay = false;
  std::size_t screenCount = 1;
};

OverlayKeyAction overlayKeyAction(const OverlayKeyInput& in, const OverlayKeyAssignments& keys);

}  // namespace desktop_windows
