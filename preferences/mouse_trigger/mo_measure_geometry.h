// mo_measure_geometry.h: the numbers of the title-bar height measuring tool, as functions of their
// inputs: the height measured from the pointer, the darkened part of the window and the dashed line,
// the pointer nudged by an arrow key, the magnifier's scale steps and the area it enlarges. All
// rectangles and points in window-server coordinates (origin top left, y down) or the overlay's own.
#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace preferences::measure {

// The title-bar height the pointer's y marks on `window`: 0 above its top edge (or for an empty
// window), its whole height at or below its bottom edge, else the distance from the top; rounded to
// a whole point in single precision, halves away from zero.
int titleBarHeight(const platform::Rect& window, double pointerY);

// What the overlay darkens in a window of `size` with the pointer `d` points below its top edge
// (window coordinates), and where the dashed line runs (y of its centre) when there is one.
struct Darkening {
  platform::Rect background;
  std::optional<double> lineY;
};
Darkening darkening(const platform::Size& size, double d);

// The pointer `from` moved by (dx, dy): it stays where it lands when that is on a display; otherwise
// it is kept on the last point of the display it started on (the first whose frame holds it, or
// holds it grown by a point, else `mainFrame`). `frames` top left, y down.
platform::Point nudgedPointer(platform::Point from, double dx, double dy, const std::vector<platform::Rect>& frames,
                              const platform::Rect& mainFrame);

// The segment after `selected` among `count` (wrapping), or before it with `backwards`.
int nextSegment(int selected, int count, bool backwards);

// The area a picture of `picture` points shows at `scale` (below 1 counts as 4), centred on `pointer`.
platform::Rect captureRect(platform::Point pointer, platform::Size picture, double scale);

}  // namespace preferences::measure
