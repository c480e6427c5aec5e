// adjust_size_geometry.h: the numbers of the Advanced page's split-ratio diagram: where its four
// divider lines stand for the four split ratios, which line a press grabs, the ratio a drag gives
// (clamped to its range and pulled onto the usual fractions), the cursor that shows the directions
// a line can still move, and the sample window of a chosen operation. Coordinates are the view's
// with the origin at its bottom left and y up; r is the view's bounds inset by 1. Pure.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "settings/preference_spec.h"

namespace preferences {

// The four split ratios, starting from their settings' defaults.
struct AdjustSizeValues {
  using K = settings::PreferenceKey;
  // The left half, from the left edge.
  double leftRight = settings::preferenceFallbackNumber(K::WindowOperationLeftRightValue);
  // The top half, from the top edge.
  double topBottom = settings::preferenceFallbackNumber(K::WindowOperationTopBottomValue);
  double thirdLeft = settings::preferenceFallbackNumber(K::WindowOperationThirdLeftValue);
  // From the right edge.
  double thirdRight = settings::preferenceFallbackNumber(K::WindowOperationThirdRightValue);
};

// The dividers: 1 left/right, 2 top/bottom, 3 third-left, 4 third-right; 0 none.
enum AdjustSizeDivider : int {
  kDividerNone = 0,
  kDividerLeftRight,
  kDividerTopBottom,
  kDividerThirdLeft,
  kDividerThirdRight
};

struct AdjustSizeLines {
  double leftRight = 0, topBottom = 0, thirdLeft = 0, thirdRight = 0;
};

// An offset of `size` x `percent`, on half points at scale 2 and whole points otherwise.
double adjustSizeOffset(double size, double percent, double scale);
// The four lines' positions (x for the vertical ones, y for the horizontal one); `lineOffset` is
// 0 from the 11 system on.
AdjustSizeLines adjustSizeLines(const platform::Rect& r, const AdjustSizeValues& values, double scale,
                                double lineOffset = 0);
// The divider whose 10-point band holds `p` (closed bounds), the earlier one where bands overlap.
AdjustSizeDivider adjustSizeHit(platform::Point p, const platform::Rect& r, const AdjustSizeLines& lines);

// The drag ranges: 20-80 for the halves, 10-45 for the thirds.
double adjustSizeLowerBound(AdjustSizeDivider divider);
double adjustSizeUpperBound(AdjustSizeDivider divider);
// The value a drag from `start` (where the press found `startValue`) to `p` gives, before clamping:
// a hundredth of a percent per step of the pointer's total travel.
double adjustSizeDragValue(AdjustSizeDivider divider, double startValue, platform::Point start, platform::Point p,
                           const platform::Rect& r);
double adjustSizeClamp(AdjustSizeDivider divider, double v);
// The magnetic snap: a value within half a percent of a usual fraction (15, 16.67, 20, 25, ...,
// 75) becomes that fraction.
double adjustSizeRoundValue(double v);

// Which way a line can still move at `value`.
enum class AdjustSizeCursor { Arrow, LeftRight, Left, Right, UpDown, Up, Down };
AdjustSizeCursor adjustSizeCursor(AdjustSizeDivider divider, double value);

// The sample window of operation tag 2-24 (left half ... the bottom thirds); the empty rectangle
// for any other tag.
platform::Rect adjustSizeSampleRect(int tag, const platform::Rect& r, const AdjustSizeLines& lines, double scale,
                                    double lineOffset = 0);

}  // namespace preferences
