#include "features/window_operation/geometry/target_rect.h"

#include <algorithm>
#include <cmath>

#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

namespace {

// A cut-off fraction counts as "at least one half" when it rounds to 1 in single precision.
bool atLeastHalf(double exact, double floored) { return roundSingle(exact - floored) >= 1.0; }

struct ThirdsExtents {
  double left = 0, middle = 0, right = 0;
};

// 1452 with 33.33/33.33: 483.95/484.10/483.95 floor to 483/484/483; the two points left over go
// to the left and the right third, so 484/484/484.
ThirdsExtents threeWaySplit(double width, double padding, double leftShare, double rightShare) {
  const double total = width + 2 * padding;
  const double middleShare = 100.0 - leftShare - rightShare;
  const double leftExact = total * leftShare / 100.0;
  const double rightExact = total * rightShare / 100.0;
  ThirdsExtents t{floorSingle(leftExact), floorSingle(total * middleShare / 100.0), floorSingle(rightExact)};
  double rest = total - t.left - t.middle - t.right;
  if (rest > 0 && atLeastHalf(leftExact, t.left)) {
    t.left += 1;
    rest -= 1;
  }
  if (rest > 0 && atLeastHalf(rightExact, t.right)) {
    t.right += 1;
    rest -= 1;
  }
  if (rest > 0) t.middle += rest;
  return t;
}

Rect thirdsRect(std::uint64_t n, const Rect& m, const OperationGeometrySettings& s) {
  const double p = s.padding;
  const ThirdsExtents t = threeWaySplit(m.size.width, p, s.thirdLeftValue, s.thirdRightValue);
  double x = m.origin.x, width = 0;
  using namespace MyMethod;
  switch (n) {
    case kOperationLeftThird:
    case kOperationTopLeftThird:
    case kOperationBottomLeftThird: width = t.left - 2 * p; break;
    case kOperationCenterThird:
    case kOperationTopCenterThird:
    case kOperationBottomCenterThird:
      x = m.origin.x + t.left;
      width = t.middle - 2 * p;
      break;
    case kOperationRightThird:
    case kOperationTopRightThird:
    case kOperationBottomRightThird:
      width = t.right - 2 * p;
      x = m.origin.x + m.size.width - width;
      break;
    case kOperationLeftTwoThirds:
    case kOperationTopLeftTwoThirds:
    case kOperationBottomLeftTwoThirds: width = m.size.width - t.right; break;
    default:
      x = m.origin.x + t.left;
      width = m.size.width - t.left;
      break;  // the right two thirds
  }
  double y = m.origin.y, height = m.size.height;
  if (n >= kOperationTopLeftThird) {
    const SplitExtents rows = twoWaySplit(m.size.height, p, s.topBottomValue);
    const bool top = n == kOperationTopLeftThird || n == kOperationTopCenterThird || n == kOperationTopRightThird ||
                     n == kOperationTopLeftTwoThirds || n == kOperationTopRightTwoThirds;
    if (top) {
      height = rows.first;
    } else {
      height = rows.second;
      y = m.origin.y + m.size.height - height;
    }
  }
  return Rect(x, y, width, height);
}

Rect cellRect(int cell, const Rect& m, const OperationGeometrySettings& s) {
  const bool needsColumns = cell != 2 && cell != 8;
  const bool needsRows = cell != 4 && cell != 6;
  const SplitExtents cols = needsColumns ? twoWaySplit(m.size.width, s.padding, s.leftRightValue) : SplitExtents{};
  const SplitExtents rows = needsRows ? twoWaySplit(m.size.height, s.padding, s.topBottomValue) : SplitExtents{};
  const double left = m.origin.x, top = m.origin.y;
  const double right = m.origin.x + m.size.width, bottom = m.origin.y + m.size.height;
  switch (cell) {
    case 1: return Rect(left, top, cols.first, rows.first);
    case 2: return Rect(left, top, m.size.width, rows.first);
    case 3: return Rect(right - cols.second, top, cols.second, rows.first);
    case 4: return Rect(left, top, cols.first, m.size.height);
    case 6: return Rect(right - cols.second, top, cols.second, m.size.height);
    case 7: return Rect(left, bottom - rows.second, cols.first, rows.second);
    case 8: return Rect(left, bottom - rows.second, m.size.width, rows.second);
    case 9: return Rect(right - cols.second, bottom - rows.second, cols.second, rows.second);
    default: return Rect();
  }
}

}  // namespace

bool isFiniteRect(const Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

bool isUsableArea(const Rect& area) { return isFiniteRect(area) && area.size.width > 0 && area.size.height > 0; }

SplitExtents twoWaySplit(double length, double padding, double share) {
  const double total = length + 2 * padding;
  const double firstExact = total * share / 100.0;
  double first = floorSingle(firstExact);
  double second = floorSingle(total * (100.0 - share) / 100.0);
  double rest = total - first - second;
  if (rest > 0 && atLeastHalf(firstExact, first)) {
    first += 1;
    rest -= 1;
  }
  if (rest > 0) second += rest;
  return {first - 2 * padding, second - 2 * padding};
}

std::optional<Rect> resizeRepositionWindowRect(std::uint64_t number, const Rect& visibleScreenMarginRect,
                                               const OperationGeometrySettings& settings) {
  if (!isUsableArea(visibleScreenMarginRect)) return std::nullopt;
  Rect target;
  if (isThirdsNumber(number)) {
    target = thirdsRect(number, visibleScreenMarginRect, settings);
  } else {
    const int cell = static_cast<int>(number % 10);
    if (cell == 0 || cell == MyMethod::kOperationCustomize) return Rect();  // no cell: the middle or a whole ten
    target = cellRect(cell, visibleScreenMarginRect, settings);
  }
  // Shares or a padding far outside their ranges leave a cell without area: no frame to give.
  if (!isUsableArea(target)) return std::nullopt;
  return target;
}

double windowOperationAssistOppositeMinHeight(int edge, const Rect& visibleScreenMarginRect, double padding) {
  const SplitExtents parts = twoWaySplit(visibleScreenMarginRect.size.height, padding, edge == 2 ? 20.0 : 80.0);
  return std::min(edge == 2 ? parts.first : parts.second, 300.0);
}

}  // namespace WindowOperation
