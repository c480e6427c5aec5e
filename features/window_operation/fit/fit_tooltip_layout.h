// fit_tooltip_layout.h: where the fit tooltip's bars go. The outline bars come from the fit search;
// these place the edge bars inside the fitted window, pick which edges were moved and keep an
// outline bar on its display. Pure; any thread. Rects in the window server's top-left space.
#pragma once

#include "platform/geometry.h"

namespace WindowOperation {

// Edge codes of a fitted window's moved edges.
enum FitTooltipEdge : int {
  kFitEdgeNone = 0,
  kFitEdgeLeft = 1,
  kFitEdgeRight = 2,
  kFitEdgeTop = 3,
  kFitEdgeBottom = 4
};

struct FitTooltipEdges {
  int edge = kFitEdgeNone;
  int edge2 = kFitEdgeNone;
  bool operator==(const FitTooltipEdges&) const = default;
};

// The moved edges for a base number and the mask the search left (the dimensions not fitted);
// `tip` is the first outline bar, whose shape orders the two edges of a quarter fitted both ways.
FitTooltipEdges fitTooltipEdges(int base, int maskLeft, const platform::Rect& tip);

// The 12-pt strip inside `r` along `edge`, 8 pt shorter at the corner it shares with `anotherEdge`;
// the zero rect for an edge code without a strip.
platform::Rect resizeRepositionWindowFitTooltipEdgeRect(const platform::Rect& r, int edge, int anotherEdge);

// An outline bar moved into the display's visible frame, its size kept; where it is larger than the
// frame, its left (top) edge lies on the frame's.
platform::Rect fitTooltipRectInFrame(const platform::Rect& bar, const platform::Rect& visibleFrame);

}  // namespace WindowOperation
