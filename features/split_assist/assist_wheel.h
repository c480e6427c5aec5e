// assist_wheel.h: the scroll wheel and the trackpad over the open split assist, as a pure function
// of the event, the user's scroll settings and the state carried from one event to the next:
// deltas add up until they pass the threshold, then the selection moves one candidate (or several,
// with the conversion on); one event against the sum is forgiven, a second empties it; a pause of
// 2 s or a click starts afresh; a turn that reaches an end of the list stops there and wraps round
// only after a pause of 0.25 s, a click, a swipe or a change of direction.
#pragma once

#include <cstdint>
#include <optional>

namespace split_assist {

struct AssistScrollEvent {
  double deltaX = 0, deltaY = 0;
  std::uint32_t momentumPhase = 0;  // platform::EventPhase bits
  double timestamp = 0;             // seconds
};

// One of the two scroll setting sets (the wheel's or the trackpad's).
struct AssistScrollSettings {
  std::int64_t horizontalMode = 0;  // 1 a second axis, 2 a sideways swipe moves once, else vertical only
  double threshold = 0.1;
  double conversionValue = 0;  // deltas per step; 0 when the conversion is off
  bool invert = false;
  bool invertHorizontal = false;
};

// Carried from one event to the next; the assist's closing starts it afresh.
struct AssistScrollState {
  double delta1 = 0, delta2 = 0;  // vertical and horizontal sums
  bool delta1Flag = false, delta2Flag = false;
  double beforeDelta = 0;
  double beforeTimestamp = 0;
  bool running = false;  // the turn reached an end: no wrapping round while set
};

// The candidate to select among `count` with `selection` selected (-1 or out of range: none), or
// nothing; `mouseDownUp` is the time of the last button press or release.
std::optional<std::int64_t> assistScrollWheelStep(AssistScrollState& state, const AssistScrollSettings& settings,
                                                  const AssistScrollEvent& event, double mouseDownUp,
                                                  std::int64_t count, std::int64_t selection);

}  // namespace split_assist
