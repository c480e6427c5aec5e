// tweak_alignment.h: alignment to other windows, pure over numbers, in the overlay view's
// coordinates (origin bottom left of the display, y up). The targets: the stretches of the other
// windows' edges that no window in front covers, the centre bands of windows whose centre is not
// covered and the display's centre lines, gathered front to back from windows already accepted.
// The jump: the change of frame that takes the moving edge (or edges) of the window to the
// nearest alignment line ahead of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/tweak/geometry/tweak_step.h"
#include "platform/geometry.h"

namespace tweak {

struct AlignmentTargets {
  std::vector<platform::Rect> left, right, top, bottom, verticalCenter, horizontalCenter;
};

// One window of the window list that counts (front to back), its frame in view coordinates and
// the windows associated with it (its sheets and children; empty: just itself).
struct AlignmentWindow {
  std::int32_t pid = 0;
  std::int64_t number = 0;
  platform::Rect frame;
  std::vector<std::int64_t> associated;
};

// An edge segment cut by the frames in front of it: what is left of it, pieces shorter than
// `minimum` along its length dropped (the start segment itself is never held to it).
std::vector<platform::Rect> cutEdgeSegment(const platform::Rect& segment, bool vertical, double minimum,
                                           const std::vector<platform::Rect>& occluders);

// The targets on a display of `width` by `height` with the visible rectangle `visible`; the centre
// lines and bands only with `assist`.
AlignmentTargets alignmentTargets(const std::vector<AlignmentWindow>& windows, double width, double height,
                                  const platform::Rect& visible, bool assist);

// What the jump reads of the view.
struct AlignmentView {
  platform::Rect window, visible;
  int dockOrientation = 0;
  bool resizable = false;
  double margin = -1, padding2 = -1, stageManagerMargin = 0;
  std::optional<std::vector<platform::Rect>> left, right, top, bottom, verticalCenter, horizontalCenter;
};

// The delta (accessibility convention: x, y down, width, height) of the jump for `step`.
platform::Rect alignmentJumpDelta(const AlignmentView& view, StepRect step);

}  // namespace tweak
