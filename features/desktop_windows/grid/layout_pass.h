// layout_pass.h: the timing rules of the overlay's layout pass, as pure functions: how long a grid
// panel takes to glide to a new frame, how long thumbnails take to glide to their new cells after
// a reorder (longer for longer ways, at most half a second, and as long as the scroll that comes
// with them), and where that scroll stops. The controller runs the animations on runtime timers.
#pragma once

#include "platform/geometry.h"

namespace desktop_windows {

// The panel's standard time to change its frame: 0.2 s per 150 points the farthest edge moves.
double panelResizeDuration(const platform::Rect& from, const platform::Rect& to);

// The glide of moved thumbnails: `farthest` is the longest way a cell moves, `visible` the larger
// side of the grid's visible part. 0.25 s for short ways, 0.5 s beyond the visible side, between
// them in proportion.
double itemMoveDuration(double farthest, double visible);

// The same glide lengthened to the scroll that goes with it (`scroll` points along the grid's axis).
double itemMoveDurationWithScroll(double duration, double scroll, double visible);

// Where the grid scrolls along its axis so that the selection's centre is in the middle of the
// visible part, kept within the content; whole points.
double itemMoveScrollTarget(double selectionCenter, double visibleExtent, double contentExtent);

}  // namespace desktop_windows
