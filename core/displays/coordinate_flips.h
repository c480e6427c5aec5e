// coordinate_flips.h: coordinate flips between screen coordinates (origin bottom left of the primary
// display, y up) and accessibility coordinates (origin top left, y down), and the tolerant
// rectangle and point tests. Plain functions with no state; every feature that reads another
// application's window frame or tests where the pointer is goes through them, on any thread.
#pragma once

#include "platform/geometry.h"

namespace MyMethod {

using platform::Point;
using platform::Rect;
using platform::Size;

// Mirrors about y = H/2, H being the height of the primary display's frame read at this very call
// (0 when no screen is attached). Its own inverse. The rectangle flips as a whole: with H = 900,
// (10, 20, 300, 200) becomes (10, 680, 300, 200).
Rect convertRectFlipped(const Rect& r);
Point convertPointFlipped(const Point& p);

// Moves the origin by (dx, dy) when add is true, by (-dx, -dy) otherwise; the size is kept.
Rect offsetRect(const Rect& r, bool add, double dx, double dy);
Point offsetPoint(bool add, const Point& p, double dx, double dy);

// True when p lies in r with all four edges counted as inside (unlike rectContainsPoint).
bool pointInRectInclusive(const Rect& r, const Point& p);

// Tolerant comparisons: a difference counts as equal only when strictly below its tolerance, so a
// difference equal to the tolerance, or any not-a-number, makes them false.
bool rectsNearlyEqual(const Rect& a, const Rect& b, double positionTolerance, double sizeTolerance);
bool rectsNearlyEqualEach(const Rect& a, const Rect& b, double tx, double ty, double tw, double th);
bool pointsNearlyEqual(const Point& a, const Point& b, double tolerance);
bool pointsNearlyEqualXY(const Point& a, const Point& b, double tx, double ty);

// True when s fits within r's size; r's origin plays no part.
bool sizeFitsInRect(const Rect& r, const Size& s);

// True when the overlap of outer and inner equals inner exactly. Rectangles that merely share an
// edge do not overlap (their overlap is the zero rectangle), so an inner one outside but touching
// gives false. Call it qualified: platform::rectContainsRect is found for the same arguments.
bool rectContainsRect(const Rect& outer, const Rect& inner);

}  // namespace MyMethod
