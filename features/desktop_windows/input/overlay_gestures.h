// overlay_gestures.h: what the open overlay's pointer gestures mean, as pure functions: the fixed
// table of right-button gestures and of those finished by a left click while the right button is
// held, the gesture tooltip's text at each step, and the trackpad's pinch, rotation and swipe.
// No setting assigns actions to gestures; settings only choose the right click's meaning, the
// gesture scroll and which trackpad gestures count.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "core/localization.h"

namespace desktop_windows {

enum class DWGestureKind {
  None,
  Operation,     // a window operation number on the selected window
  DisplayMove,   // a display-move code
  CloseOverlay,  // close the overlay
  BringToFront,  // bring the selected window to the front, the overlay staying open
  ItemMenu,      // open the thumbnail's menu at the pointer
  Tweak,         // the tweak overlay for the selected window
  TweakGrid,     // the tweak overlay in grid mode
  Refresh,       // finish deferred removals and show the grid again in a new order
  Minimize,      // minimise the selected window, or restore it when minimised
  Activate,      // activate the selected window and close
};

struct DWGestureAction {
  DWGestureKind kind = DWGestureKind::None;
  int number = 0;         // the operation number or the display-move code
  std::string_view name;  // the text key of its name in the tooltip; empty when none
};

// A right-button gesture released in time. `rightClickTag` is
// "TagHotKeyCycleWindowsMouseGestureRightMouseClick" (1: "LR" opens the menu, else it brings to front).
DWGestureAction dwGestureAction(std::string_view gesture, std::int64_t rightClickTag);
// A gesture finished by a left click; the empty string (a click without drag) activates.
// `moveCursorSwitch` is "FlagHotKeyCycleWindowsMoveMouseCursorSwitch"; `selectedMinimized` that
// exactly one item is selected and it is minimised.
DWGestureAction dwGesture2Action(std::string_view gesture, bool moveCursorSwitch, bool selectedMinimized);

// The gesture drawn as arrows (U, D, L, R become ↑ ↓ ← →, case ignored).
QString dwGestureArrows(std::string_view gesture);

// What the tooltip shows at a gesture's step.
struct DWGestureTooltipInput {
  std::string gesture;
  std::uint64_t state = 0;  // 1-6, as the background view reports
  std::int64_t rightClickTag = 0;
  bool moveCursorSwitch = false;
  bool selectedMinimized = false;
  std::int64_t scrollTag = 1;  // "TagHotKeyCycleWindowsMouseGestureScroll"
  bool orderedByDisplay = false;
  // Displays now: a display move with one display is not performed.
  std::size_t screenCount = 1;
  // The action was refused when performed: its last word says nothing was done.
  bool refused = false;
};
// The text, or nothing when the tooltip is left as it is (the closing "D").
std::optional<QString> dwGestureTooltipText(const DWGestureTooltipInput& in,
                                            const std::function<QString(const core::TextKey&)>& text);

// Whether the modifier keys held make the preview's combination: Control, Option and Command each
// held exactly when its setting is on (Shift does not matter).
bool dwPreviewModifiersHeld(std::uint64_t flags, bool control, bool option, bool command);

// The trackpad's pinch and rotation act once per gesture: a gesture pauses one second before the
// next one is taken.
struct DWTrackpadState {
  double magnification = 0, rotation = 0;
  bool magnifyFlag = false, rotateFlag = false;
  std::uint64_t magnifyGeneration = 0, rotateGeneration = 0;
};
struct DWTrackpadSettings {
  bool zoom = true, rotate = true, swipeUp = true, swipeDown = true, swipeLeft = true, swipeRight = true;
};
struct DWTrackpadEvent {
  std::uint32_t type = 0;  // platform::EventType: Rotate 18, Magnify 30, Swipe 31
  double magnification = 0, rotation = 0, deltaX = 0, deltaY = 0;
};
struct DWTrackpadOutcome {
  DWGestureAction action;
  // A pinch or rotation: the delayed end to schedule one second later, with the counter's value.
  std::uint32_t endType = 0;
  std::uint64_t endCount = 0;
};
DWTrackpadOutcome dwTrackpadGesture(DWTrackpadState& state, const DWTrackpadSettings& settings,
                                    const DWTrackpadEvent& event, std::size_t screenCount);
// The delayed end: takes the next gesture of that kind when no newer event came.
void dwTrackpadGestureEnd(DWTrackpadState& state, std::uint32_t type, std::uint64_t count);

}  // namespace desktop_windows
