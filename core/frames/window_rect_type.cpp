#include "core/frames/window_rect_type.h"

#include <cmath>

#include "core/operations/operation_numbers.h"

namespace MyMethod {

namespace {

bool touches(double a, double b) { return std::fabs(a - b) < 1.0; }

enum Edge : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The anchored edges of a reduced code (1-283); 0 when it anchors nothing. Besides operation numbers
// and windowRectType codes, the codes 37 and 39 (57 and 59 with the margin ignored) are taken as
// spanning the display's width and height: records may carry them though windowRectType never
// gives them.
unsigned anchoredEdges(int code) {
  switch (code) {
    // clang-format off
    case kOperationLeft: case kOperationLeftThird: case kOperationLeftTwoThirds: case kOperationMoveLeftEdge:
    case kWindowRectLeft: case kOperationLeft + kIgnoringMarginGridOffset:
    case kWindowRectLeft + kIgnoringMarginOffset: case kOperationMaximizeSlimLeft: case kOperationLeftMove:
    case kOperationLeftThirdMove: case kOperationLeftTwoThirdsMove: case kOperationMoveLeftEdgeCenter:
    case kOperationLeftProportionally: case kOperationLeftThirdProportionally:
    case kOperationLeftTwoThirdsProportionally: case kOperationMaximizeSlimLeftProportionally:
      return kLeft;
    case kOperationRight: case kOperationRightThird: case kOperationRightTwoThirds: case kOperationMoveRightEdge:
    case kWindowRectRight: case kOperationRight + kIgnoringMarginGridOffset:
    case kWindowRectRight + kIgnoringMarginOffset: case kOperationMaximizeSlimRight: case kOperationRightMove:
    case kOperationRightThirdMove: case kOperationRightTwoThirdsMove: case kOperationMoveRightEdgeCenter:
    case kOperationRightProportionally: case kOperationRightThirdProportionally:
    case kOperationRightTwoThirdsProportionally: case kOperationMaximizeSlimRightProportionally:
      return kRight;
    case kOperationTop: case kOperationMoveTopEdge: case kWindowRectTop:
    case kOperationTop + kIgnoringMarginGridOffset: case kWindowRectTop + kIgnoringMarginOffset:
    case kOperationTopCenterThird: case kOperationTopMove: case kOperationMoveTopEdgeCenter:
    case kOperationTopCenterThirdMove: case kOperationTopProportionally: case kOperationTopCenterThirdProportionally:
      return kTop;
    case kOperationBottom: case kOperationMoveBottomEdge: case kWindowRectBottom:
    case kOperationBottom + kIgnoringMarginGridOffset: case kWindowRectBottom + kIgnoringMarginOffset:
    case kOperationBottomCenterThird: case kOperationBottomMove: case kOperationMoveBottomEdgeCenter:
    case kOperationBottomCenterThirdMove: case kOperationBottomProportionally:
    case kOperationBottomCenterThirdProportionally:
      return kBottom;
    case kOperationTopLeft: case kOperationMoveTopLeftCorner: case kOperationTopLeft + kIgnoringMarginGridOffset:
    case kOperationTopLeftThird: case kOperationTopLeftTwoThirds: case kOperationTopLeftMove:
    case kOperationTopLeftThirdMove: case kOperationTopLeftTwoThirdsMove: case kOperationTopLeftProportionally:
    case kOperationTopLeftThirdProportionally: case kOperationTopLeftTwoThirdsProportionally:
      return kLeft | kTop;
    case kOperationTopRight: case kOperationMoveTopRightCorner: case kOperationTopRight + kIgnoringMarginGridOffset:
    case kOperationTopRightThird: case kOperationTopRightTwoThirds: case kOperationTopRightMove:
    case kOperationTopRightThirdMove: case kOperationTopRightTwoThirdsMove: case kOperationTopRightProportionally:
    case kOperationTopRightThirdProportionally: case kOperationTopRightTwoThirdsProportionally:
      return kRight | kTop;
    case kOperationBottomLeft: case kOperationMoveBottomLeftCorner:
    case kOperationBottomLeft + kIgnoringMarginGridOffset: case kOperationBottomLeftThird:
    case kOperationBottomLeftTwoThirds: case kOperationBottomLeftMove: case kOperationBottomLeftThirdMove:
    case kOperationBottomLeftTwoThirdsMove: case kOperationBottomLeftProportionally:
    case kOperationBottomLeftThirdProportionally: case kOperationBottomLeftTwoThirdsProportionally:
      return kLeft | kBottom;
    case kOperationBottomRight: case kOperationMoveBottomRightCorner:
    case kOperationBottomRight + kIgnoringMarginGridOffset: case kOperationBottomRightThird:
    case kOperationBottomRightTwoThirds: case kOperationBottomRightMove: case kOperationBottomRightThirdMove:
    case kOperationBottomRightTwoThirdsMove: case kOperationBottomRightProportionally:
    case kOperationBottomRightThirdProportionally: case kOperationBottomRightTwoThirdsProportionally:
      return kRight | kBottom;
    case kOperationMaximizeVertical: case kOperationCenterThird: case kWindowRectTopAndBottom: case 39:
    case kWindowRectTopAndBottom + kIgnoringMarginOffset: case 59: case kOperationMaximizeSlim:
    case kOperationMaximizeSlimCenter: case kOperationCenterThirdProportionally:
    case kOperationMaximizeSlimProportionally: case kOperationMaximizeSlimCenterProportionally:
      return kTop | kBottom;
    case kOperationMaximizeHorizontal: case kWindowRectLeftAndRight: case 37:
    case kWindowRectLeftAndRight + kIgnoringMarginOffset: case 57:
      return kLeft | kRight;
    default:
      return 0;
      // clang-format on
  }
}

}  // namespace

int windowRectType(const platform::Rect& w, const platform::Rect& d, bool ignoreMargin) {
  const bool l = touches(w.origin.x, d.origin.x);
  const bool t = touches(w.origin.y, d.origin.y);
  const bool r = touches(w.origin.x + w.size.width, d.origin.x + d.size.width);
  const bool b = touches(w.origin.y + w.size.height, d.origin.y + d.size.height);
  const bool full = touches(w.size.width, d.size.width) && touches(w.size.height, d.size.height);

  // First match wins, in this order.
  const int code = [&]() -> int {
    if (l && t) {
      if (full) return kWindowRectFull;
      if (r) return kOperationTop;
      if (b) return kOperationLeft;
    }
    if (r && t && b) return kOperationRight;
    if (l) {
      if (b && r) return kOperationBottom;
      if (t) return kOperationTopLeft;
    }
    if (r && t) return kOperationTopRight;
    if (l && b) return kOperationBottomLeft;
    if (r && b) return kOperationBottomRight;
    if (t) return b ? kWindowRectTopAndBottom : (l && r) ? kWindowRectLeftAndRight : kWindowRectTop;
    if (l && r) return kWindowRectLeftAndRight;
    if (l) return kWindowRectLeft;
    if (r) return kWindowRectRight;
    if (b) return kWindowRectBottom;
    return kWindowRectNone;
  }();

  if (!ignoreMargin) return code;
  return code < 10 ? code + kIgnoringMarginGridOffset : code + kIgnoringMarginOffset;
}

bool windowRectTypeEqualRects(int code, const platform::Rect& a, const platform::Rect& b) {
  if (code >= 1000) code -= 1000;
  if (code < 1 || code > 283) return false;
  const unsigned edges = anchoredEdges(code);
  if (edges == 0) return false;
  if ((edges & kLeft) && !touches(a.origin.x, b.origin.x)) return false;
  if ((edges & kRight) && !touches(a.origin.x + a.size.width, b.origin.x + b.size.width)) return false;
  if ((edges & kTop) && !touches(a.origin.y, b.origin.y)) return false;
  if ((edges & kBottom) && !touches(a.origin.y + a.size.height, b.origin.y + b.size.height)) return false;
  return true;
}

}  // namespace MyMethod
