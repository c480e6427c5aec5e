// tweak_step.h: the tweak overlay's frame arithmetic, pure over numbers: the next frame of a step
// by points (a key or a control button), kept inside the display's visible frame; the place a
// window goes to when its application did not take the size it was asked for; the Dock side and
// the grid area of a display. All rectangles in accessibility coordinates (top left, y down)
// unless named otherwise. The controller gathers the inputs and applies the result.
#pragma once

#include "platform/geometry.h"

namespace tweak {

// One step as small signed counts: x and y move the left and top edges, width and height change
// the size ((-1, 0, 1, 0): the left edge one point out).
struct StepRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const StepRect&) const = default;
  // A whole move: one point along x or y, the size unchanged.
  bool isWholeMove() const;
};

// The plain step from `frame` within `visible`: ten times the step with `shift`, a window reaching
// past an edge pulled in first, a growing edge stopped at the visible frame, then the final clamp.
// A shrinking step never leaves a width or height below one point: it then changes nothing along
// that axis.
platform::Rect plainStepFrame(const platform::Rect& frame, const platform::Rect& visible, bool resizable, StepRect step,
                              bool shift);
// The clamp every step geometry ends with: a resizable window no larger than `visible`, then the
// right (bottom) edge inside it, then the left (top) edge, which wins for a window too wide.
platform::Rect clampToVisible(platform::Rect frame, const platform::Rect& visible, bool resizable);

// The Dock side of a display from its frame and visible frame (both in one convention; `topLeft`
// says which): 3 left, 4 right, 2 bottom, 0 none. The menu bar's edge is never tested.
int dockSide(const platform::Rect& frame, const platform::Rect& visible, bool topLeft);
// `visible` with one point taken off its Dock side (y down: the bottom is maxY).
platform::Rect dockTrimmed(const platform::Rect& visible, int dockSide);

// The area the grid covers, in the view's coordinates (origin bottom left, y up): the visible
// rectangle inset by the margin `margin` (-1: none) with the Stage Manager strip `stageManager`
// (positive at the left, negative at the right) beyond it, or without a margin (or with
// `gridIgnore`) the Dock trim and, unless `gridIgnore`, the strip.
platform::Rect gridArea(platform::Rect visible, int dockSide, double margin, double stageManager, bool gridIgnore);

// A top-left rectangle on the display whose top-left frame is `screen`, in the coordinates of an
// overlay view covering that display (origin its bottom left, y up).
platform::Rect viewRect(const platform::Rect& r, const platform::Rect& screen);

// Where the window goes after a write it took only partly: the requested frame `requested`, the
// frame before the step `before` and the frame it took `taken`; `center` for placements by their
// centre (on the centring area `centring`, Dock offset `dockOffset` (x, y)), `rightBottom` for
// right-edge and bottom-edge steps. Each axis is corrected only when the size along it was
// refused, then kept inside `visible`; the answer is the new origin.
platform::Point correctedOrigin(const platform::Rect& requested, const platform::Rect& before,
                                const platform::Rect& taken, const platform::Rect& visible, bool center,
                                bool rightBottom, const platform::Rect& centring, platform::Point dockOffset);

// The window-operation margin as the overlay works with it, in single precision; a value a
// settings file holds beyond any display (or not a number) is read as none (-1).
double tweakMargin(bool marginOn, double margin);

// Two frames of one window are the same when every component differs by less than a point.
bool sameFrame(const platform::Rect& a, const platform::Rect& b);

}  // namespace tweak
