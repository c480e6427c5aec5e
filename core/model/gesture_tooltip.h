// gesture_tooltip.h: the mark table of the circular mouse-gesture hint that Model shows next to the
// pointer while the window snap recognises a circle (gesture_tooltip.cpp). Pure; any thread.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace core {

// The hint panel's side and the radius of its round background.
inline constexpr double kCircularMouseGestureTooltipSize = 42;

struct CircularMouseGestureMark {
  std::int32_t code = 0;       // the view's mark: 0 none, 2-9 an arc
  std::int32_t keepWhile = 0;  // single turns: while the view shows this double-turn mark, the
                               // panel stays where it is; 0: always moves
  bool operator==(const CircularMouseGestureMark&) const = default;
};

// The mark for a turn (1, -1 single, 2, -2 double) and a direction code:
//   (1, 3) 2 keep 6    (1, 6) 3 keep 7    (-1, 2) 4 keep 8    (-1, 5) 5 keep 9
//   (2, 2) 6           (2, 5) 7           (-2, 3) 8           (-2, 6) 9     anything else 0.
CircularMouseGestureMark circularMouseGestureMark(std::int32_t turn, std::int32_t direction);

// The panel origin for a centre: centre minus half the panel, each coordinate rounded half away
// from zero in single precision.
platform::Point circularMouseGestureTooltipOrigin(platform::Point center,
                                                  double size = kCircularMouseGestureTooltipSize);

}  // namespace core
