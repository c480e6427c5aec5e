// warp_geometry.h: the numbers of the pointer-warp control: where a jump in a direction lands on the
// control's display, which direction the pointer's place around the control's centre picks for
// each warp type, which display a display key goes to, and what each key does. Pure; all points in
// top-left coordinates (y down); any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace controls {

// Warp directions: 1-9 the cells of a three-by-three grid in reading order (5 the centre);
// 11, 13, 17, 19 the slanted ones of type 3; 21, 23, 27, 29 those of type 4; 10 the free angle of
// type 6; 0 none.
inline constexpr int kWarpCentre = 5;
inline constexpr int kWarpFreeAngle = 10;

// A distance as the control rounds it: in single precision, to a whole number, halves away from 0.
double warpRounded(double value);
// The display's centre, each coordinate rounded.
platform::Point warpCentreOf(const platform::Rect& screen);

// The landing point of a jump from the display's centre `centre` in `direction` (angle in radians,
// counter-clockwise from the right, used by the free angle only) by `distance` of the display's
// width and height, clamped one point inside its right and bottom edges. Unlisted directions land
// on the centre.
platform::Point warpJumpTarget(int direction, double angle, const platform::Rect& screen, platform::Point centre,
                               double distance);
// The same landing point before the clamp, for a display or view of `size`.
platform::Point warpUnclampedJumpTarget(int direction, double angle, platform::Size size, platform::Point centre,
                                        double distance);

// The direction a pointer at `pointer` picks around `centre`: 5 within the inner radius, else the
// type's sector (type 6: 10 with the angle in [0, 2π)); any other type gives 0.
struct WarpPointerDirection {
  int direction = 0;
  double angle = 0;
  bool operator==(const WarpPointerDirection&) const = default;
};
WarpPointerDirection warpPointerDirection(int warpType, platform::Point centre, platform::Point pointer,
                                          double centerMiniRadius);
// The sector of an angle in degrees [0, 360) for warp types 1-5; 0 for any other type.
int warpSectorDirection(int warpType, double degrees);

// What a key (macOS virtual key code) does while the control is open.
struct WarpKeyAction {
  enum Kind { None, Jump, NextDisplay, PreviousDisplay, DisplayNumber, Close } kind = None;
  int value = 0;  // the jump's direction or the display's number (1-9)
  bool operator==(const WarpKeyAction&) const = default;
};
WarpKeyAction warpKeyAction(std::uint16_t keyCode, int warpType);

// The display a display jump goes to among `screens` (top-left frames in the display order) from
// the one nearly equal to `current`: with index 0 the next or previous one, wrapping round; with
// index N the N-th. Nothing when there is none, or when it is the current display.
std::optional<std::size_t> warpDisplayJumpTarget(bool next, std::size_t index,
                                                 const std::vector<platform::Rect>& screens,
                                                 const platform::Rect& current);

// The position badge under each display's number: a pill 16 × count + 12 wide and 20 high with one
// dot per display 16 points apart, and a ring round the highlighted one (badge coordinates, y up).
double warpBadgeWidth(std::size_t count);
inline constexpr double kWarpBadgeHeight = 20;
platform::Rect warpBadgeDotRect(std::size_t index);
platform::Rect warpBadgeRingRect(std::size_t index);
// The number panel centred on a display (screen coordinates, y up) for a label of `label` size,
// and the badge centred along its bottom edge.
platform::Rect warpNumberPanelRect(const platform::Rect& screen, platform::Size label);
platform::Rect warpBadgePanelRect(const platform::Rect& screen, const platform::Rect& numberPanel, std::size_t count);

}  // namespace controls
