// overlay_wheel.h: the scroll wheel and the trackpad's scrolling in the open overlay, as a pure
// function of the event, the user's scroll settings and the state carried from one event to the
// next: deltas add up until they pass the threshold, then move the selection one step (or several,
// with the conversion on), a row, or to another display; a reversed event is forgiven once; events
// more than 2 s apart, or with a click between them, start afresh; a turn that reaches an end of
// the list stops there and wraps only after a pause of 0.25 s or a click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/desktop_windows/input/selection_moves.h"

namespace settings {
class PreferencesController;
}

namespace desktop_windows {

// One scroll event as the wheel stepping reads it. Deltas as the wheel gives them: negative when
// turned towards the user (down), positive up; lines for a wheel, points for a trackpad.
struct DWScrollEvent {
  double deltaX = 0, deltaY = 0;
  bool precise = false;             // a trackpad's point deltas
  std::uint32_t momentumPhase = 0;  // platform::EventPhase bits; 0 none
  double timestamp = 0;             // seconds
};

// One of the two scroll setting sets (the wheel's or the trackpad's).
struct DWScrollSettings {
  std::int64_t horizontalMode = 1;  // <= 0 ignored, 1 second axis, 2 a flick moves once
  double threshold = 0.1;
  double conversionValue = 0;  // 0 when the conversion is off
  bool invert = false;
  bool invertHorizontal = false;
};
DWScrollSettings dwScrollSettings(settings::PreferencesController& prefs, bool precise);

// Carried from one event to the next; the opening and the closing start it afresh.
struct DWScrollState {
  double delta1 = 0, delta2 = 0;  // accumulated vertical and horizontal deltas
  bool delta1Flag = false, delta2Flag = false;
  double beforeTimestamp = 0;
  double beforeDelta = 0;
  bool running = false;   // a turn reached an end: no wrap-around while set
  bool disabled = false;  // a menu-bar gesture just moved the selection
};

// How a new selection is scrolled into view: mode 1 with the direction, or 2 after a display move.
struct DWWheelOutcome {
  bool taken = false;
  std::optional<std::size_t> selection;  // the new selection, when it moved
  unsigned scrollMode = 1;
  int direction = 0;
};

// `vertical`: rows; else `display`: displays; else steps. `current` is the selection (the item
// count when none); `mouseDownUp` the time of the last button press or release.
DWWheelOutcome dwScrollWheelStep(DWScrollState& state, const DWScrollSettings& settings, const DWScrollEvent& event,
                                 double mouseDownUp, bool vertical, bool display,
                                 const std::vector<SelectionMoveItem>& items, std::size_t current,
                                 const SelectionMoveGrid& grid);

}  // namespace desktop_windows
