// list_scroll_stepping.h: how the scroll wheel (or a two-finger scroll) moves the open list's
// selection: distance adds up per axis until it reaches the threshold, one step moves one item (or,
// with conversion, the event's distance over the conversion value, rounded up), the selection holds
// at an end of the list while the scroll goes on and wraps at the next scroll; a sideways flick
// steps once; section jumps for the right-button scroll. Pure: the controller keeps the state and
// applies the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/window_list/order/list_item.h"

namespace window_list {

// One variant (mouse wheel or precise) of the scroll settings.
struct ListScrollSettings {
  std::int32_t horizontalMode = 0;  // 0 ignore sideways deltas, 1 both axes, 2 dominant axis with flicks
  double threshold = 0;
  bool conversion = false;
  double conversionValue = 0;
  bool invert = false;
  bool horizontalInvert = false;
};

struct ListScrollEvent {
  double deltaY = 0, deltaX = 0;  // scrolling deltas; positive up (back through the list)
  bool precise = false;
  enum class Momentum { None, Began, Other } momentum = Momentum::None;
  double timestamp = 0;  // seconds
};

// The controller's scroll state between events of one opening.
struct ListScrollState {
  double delta1 = 0, delta2 = 0;  // accumulated vertical and horizontal distance
  bool delta1Flag = false, delta2Flag = false;
  double beforeTimestamp = 0;
  double beforeDelta = 0;  // the previous step's accumulated value (its sign the direction)
  bool endHold = false;    // the selection reached an end and stays while the scroll goes on
  bool disabled = false;   // another input drives the list
  void reset() { *this = ListScrollState{}; }
};

struct ListScrollOutcome {
  bool used = false;                  // a step was taken
  std::optional<std::size_t> select;  // the new selection, none when it stays
  bool scrollOnly = false;            // a section jump that stays: the rows only scroll to it
};

// One scroll event. `count` items with selection `selection` (count or more: none); `sections`
// asks for section jumps, `paths` the items' index paths (null: no sections);
// `mouseDownUpTimestamp` the time of the last mouse-button press or release.
ListScrollOutcome listScrollWheel(ListScrollState& state, const ListScrollEvent& event,
                                  const ListScrollSettings& settings, bool sections, std::size_t count,
                                  std::size_t selection, const std::vector<std::optional<IndexPath>>* paths,
                                  double mouseDownUpTimestamp);

}  // namespace window_list
