// target_rect.h: where an operation number puts a window inside its display's working area (the
// visible frame less margin, Dock trim and Stage Manager strip, built by the engine). The engine,
// its thread-safe form, the move-only positions, the fit, the two-window operations, the snap and
// the split assist all take their cells from here. Pure; any thread; allocates nothing.
//
// Every result is std::optional: nothing (refused) when the working area is empty, negative or not
// finite, or the settings make a cell without area; the caller beeps and leaves the window alone.
#pragma once

#include <cstdint>
#include <optional>

#include "features/window_operation/geometry/geometry_settings.h"
#include "platform/geometry.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

// True when an area can hold a window: every value finite, width and height above 0.
bool isUsableArea(const Rect& area);
// True when every value of the rectangle is finite (an empty one included).
bool isFiniteRect(const Rect& r);

// The two extents of a length split with a first share of `share` percent and gaps of 2p between
// the parts and none at the ends: first + second = length - 2p.
// 875 with p = 6 and 50: 887 splits 443.5/443.5, the first takes the half point, so 432 and 431.
struct SplitExtents {
  double first = 0;
  double second = 0;
};
SplitExtents twoWaySplit(double length, double padding, double share);

// The target rectangle of number n in the working area M: 15-19 and 61-70 the thirds, every
// other number the cell of its last digit (1-4, 6-9), the zero rectangle for a last digit of 0
// or 5. Refused (nothing) when M is not a usable area or a cell comes out without area.
std::optional<Rect> resizeRepositionWindowRect(std::uint64_t number, const Rect& visibleScreenMarginRect,
                                               const OperationGeometrySettings& settings);

// The same computation for the thread-safe entry, whose settings arrive as arguments: the padding
// already chosen and the four shares as fractions (the percentage divided by 100).
inline std::optional<Rect> resizeRepositionWindowRectThreadSafe(std::uint64_t number,
                                                                const Rect& visibleScreenMarginRect, double padding,
                                                                double leftRight, double topBottom, double thirdLeft,
                                                                double thirdRight) {
  return resizeRepositionWindowRect(
      number, visibleScreenMarginRect,
      OperationGeometrySettings::fromFractions(padding, leftRight, topBottom, thirdLeft, thirdRight));
}

// The split assist's smallest height for a window placed opposite another, above (code 2) or
// below (any other code) it: the 20 percent part of (M.height + 2p) by the two-way split, less
// 2p, at most 300.
double windowOperationAssistOppositeMinHeight(int edge, const Rect& visibleScreenMarginRect, double padding);

}  // namespace WindowOperation
