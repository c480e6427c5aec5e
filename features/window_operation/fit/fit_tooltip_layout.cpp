#include "features/window_operation/fit/fit_tooltip_layout.h"

namespace WindowOperation {

using platform::Rect;

FitTooltipEdges fitTooltipEdges(int base, int maskLeft, const Rect& tip) {
  // The vertical free edge (right for the left column, left for the right one) and the
  // horizontal one (bottom for the top row, top for the bottom one).
  const int side = (base == 1 || base == 4 || base == 7) ? kFitEdgeRight : kFitEdgeLeft;
  const int row = (base == 1 || base == 2 || base == 3) ? kFitEdgeBottom : kFitEdgeTop;
  switch (base) {
    case 2:
    case 8: return maskLeft == 0 ? FitTooltipEdges{row, kFitEdgeNone} : FitTooltipEdges{};
    case 4:
    case 6: return maskLeft == 0 ? FitTooltipEdges{side, kFitEdgeNone} : FitTooltipEdges{};
    case 1:
    case 3:
    case 7:
    case 9:
      if (maskLeft == 0) {
        return tip.size.width > tip.size.height ? FitTooltipEdges{row, side} : FitTooltipEdges{side, row};
      }
      if (maskLeft == 1) return {row, kFitEdgeNone};
      if (maskLeft == 2) return {side, kFitEdgeNone};
      return {};
    default: return {};
  }
}

Rect resizeRepositionWindowFitTooltipEdgeRect(const Rect& r, int edge, int anotherEdge) {
  constexpr double kThickness = 12.0, kCorner = 8.0;
  Rect strip;
  switch (edge) {
    case kFitEdgeLeft:
    case kFitEdgeRight:
      strip = Rect(edge == kFitEdgeLeft ? r.origin.x : r.origin.x + r.size.width - kThickness, r.origin.y, kThickness,
                   r.size.height);
      if (anotherEdge == kFitEdgeTop) {
        strip.origin.y += kCorner;
        strip.size.height -= kCorner;
      } else if (anotherEdge == kFitEdgeBottom) {
        strip.size.height -= kCorner;
      }
      return strip;
    case kFitEdgeTop:
    case kFitEdgeBottom:
      strip = Rect(r.origin.x, edge == kFitEdgeTop ? r.origin.y : r.origin.y + r.size.height - kThickness, r.size.width,
                   kThickness);
      if (anotherEdge == kFitEdgeLeft) {
        strip.origin.x += kCorner;
        strip.size.width -= kCorner;
      } else if (anotherEdge == kFitEdgeRight) {
        strip.size.width -= kCorner;
      }
      return strip;
    default: return Rect();
  }
}

Rect fitTooltipRectInFrame(const Rect& bar, const Rect& frame) {
  Rect r = bar;
  if (r.origin.x + r.size.width > frame.origin.x + frame.size.width)
    r.origin.x = frame.origin.x + frame.size.width - r.size.width;
  if (r.origin.x < frame.origin.x) r.origin.x = frame.origin.x;
  if (r.origin.y + r.size.height > frame.origin.y + frame.size.height)
    r.origin.y = frame.origin.y + frame.size.height - r.size.height;
  if (r.origin.y < frame.origin.y) r.origin.y = frame.origin.y;
  return r;
}

}  // namespace WindowOperation
