// window_rect_type.h: how a window's frame sits on its display. The window operation engine, the
// tweak overlay, the desktop-windows actions and the mouse operations classify the frames they
// record, and ask later whether a window still sits where an operation put it.
#pragma once

#include "platform/geometry.h"

namespace MyMethod {

// windowRectType's own codes; the codes 1-9 it also gives are the operation numbers of the
// three-by-three grid (kOperationTopLeft ... kOperationBottomRight, operation_numbers.h).
enum WindowRectTypeCode : int {
  kWindowRectNone = 20,
  kWindowRectFull = 30,
  kWindowRectTopAndBottom = 31,
  kWindowRectTop = 32,
  kWindowRectLeftAndRight = 33,
  kWindowRectLeft = 34,
  kWindowRectRight = 36,
  kWindowRectBottom = 38,
};
// With ignoreMargin the grid codes are raised by the first, the others by the second.
inline constexpr int kIgnoringMarginGridOffset = 40;
inline constexpr int kIgnoringMarginOffset = 20;

// Code of the display edges a frame touches (1 point tolerance; both rectangles in the same
// coordinates, y down). Codes 1-9 read like a three-by-three grid (1 top-left, 2 top half, ...,
// 9 bottom-right; no 5), 30 full, 31 top and bottom, 32 top, 33 left and right, 34 left, 36 right,
// 38 bottom, 20 none. With ignoreMargin the codes 1-9 are raised by 40 and the others by 20.
int windowRectType(const platform::Rect& windowRect, const platform::Rect& screenRect, bool ignoreMargin);

// True when the edges that `code` anchors (a windowRectType code or an operation number; 1000 and
// more is first reduced by 1000) differ by less than 1 point between the two rectangles. A code
// that anchors nothing (5, 10-12, 20, 30, anything above 283, ...) gives false. Symmetric.
bool windowRectTypeEqualRects(int code, const platform::Rect& beforeRect, const platform::Rect& afterRect);

}  // namespace MyMethod
