// margin_rect.h: the working area an operation lays a window out in (the display's visible frame
// inset by the margin, or trimmed by one point on the Dock's side, less the Stage Manager strip)
// and the two small offsets that keep centred windows centred. The engine builds it for every
// operation that computes a frame; pure, any thread.
#pragma once

#include "platform/geometry.h"

namespace WindowOperation {

struct MarginRect {
  platform::Rect rect;           // M
  platform::Point delta;         // d: each -0.5, 0 or 0.5
  double stageManagerDelta = 0;  // c
};

// `inset`: whether the margin applies to this operation (the setting is on and the operation is
// not excluded); `margin` the margin in points; `stageManagerMargin` the signed strip width
// (positive at the left edge, negative at the right); `fixCenter` whether c is computed.
MarginRect marginRect(const platform::Rect& screenRect, const platform::Rect& visibleScreenRect, bool inset,
                      double margin, double stageManagerMargin, bool fixCenter);

}  // namespace WindowOperation
