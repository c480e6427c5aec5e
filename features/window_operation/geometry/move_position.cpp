#include "features/window_operation/geometry/move_position.h"

#include <algorithm>
#include <cmath>

#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

namespace {

enum class Place {
  None,
  // clang-format off
  TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight,
  MiddleThird, TopMiddleThird, BottomMiddleThird,
  Centre, CentreVertically, CentreHorizontally,
  SlimAtX, SlimLeft, SlimRight,
  TopLeftCorner, TopRightCorner, BottomLeftCorner, BottomRightCorner,
  TopEdge, TopEdgeCentre, BottomEdge, BottomEdgeCentre, LeftEdge, LeftEdgeCentre, RightEdge, RightEdgeCentre,
  // clang-format on
};

// The place of a resize, move or proportional number: the base numbers and their +100 and +200
// forms where the catalogue has them. 41-49 and the other adjacent-window numbers have none here.
Place placeOf(std::uint64_t n) {
  switch (n) {
    // clang-format off
    case 1: case 61: case 67: case 101: case 161: case 167: case 201: case 261: case 267: return Place::TopLeft;
    case 2: case 102: case 202: return Place::Top;
    case 3: case 63: case 68: case 103: case 163: case 168: case 203: case 263: case 268: return Place::TopRight;
    case 4: case 15: case 18: case 104: case 115: case 118: case 204: case 215: case 218: return Place::Left;
    case 6: case 17: case 19: case 106: case 117: case 119: case 206: case 217: case 219: return Place::Right;
    case 7: case 64: case 69: case 107: case 164: case 169: case 207: case 264: case 269: return Place::BottomLeft;
    case 8: case 108: case 208: return Place::Bottom;
    case 9: case 66: case 70: case 109: case 166: case 170: case 209: case 266: case 270: return Place::BottomRight;
    case 16: case 116: case 216: return Place::MiddleThird;
    case 62: case 162: case 262: return Place::TopMiddleThird;
    case 65: case 165: case 265: return Place::BottomMiddleThird;
    case 10: case 25: case 82: case 210: case 282: return Place::Centre;
    case 13: case 113: return Place::CentreVertically;
    case 14: case 114: return Place::CentreHorizontally;
    case 80: case 280: return Place::SlimAtX;
    case 81: case 281: return Place::SlimLeft;
    case 83: case 283: return Place::SlimRight;
    // clang-format on
    case 21: return Place::TopLeftCorner;
    case 23: return Place::TopRightCorner;
    case 27: return Place::BottomLeftCorner;
    case 29: return Place::BottomRightCorner;
    case 22: return Place::TopEdge;
    case 122: return Place::TopEdgeCentre;
    case 28: return Place::BottomEdge;
    case 128: return Place::BottomEdgeCentre;
    case 24: return Place::LeftEdge;
    case 124: return Place::LeftEdgeCentre;
    case 26: return Place::RightEdge;
    case 126: return Place::RightEdgeCentre;
    default: return Place::None;
  }
}

// The number whose cell is the place of a move or proportional number.
std::uint64_t cellNumberOf(std::uint64_t n) {
  using namespace MyMethod;
  // The middle cell's forms (105, 205) count too: they have no place and are refused later.
  const auto formOf = [n](std::uint64_t offset) {
    return n > offset && (isResizePlaceNumber(n - offset) || n - offset == kOperationCustomize);
  };
  if (formOf(kOperationMoveOffset)) return n - kOperationMoveOffset;
  if (formOf(kOperationProportionallyOffset)) return n - kOperationProportionallyOffset;
  return n;
}

bool isEmptyRect(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

double maxX(const Rect& r) { return r.origin.x + r.size.width; }
double maxY(const Rect& r) { return r.origin.y + r.size.height; }

// The left edge wins when the window is wider than the area.
double clampX(double x, const Rect& area, double width) {
  x = std::min(x, maxX(area) - width);
  return std::max(x, area.origin.x);
}

bool isTopish(Place p) {
  return p == Place::TopLeft || p == Place::Top || p == Place::TopRight || p == Place::TopMiddleThird;
}
bool isBottomish(Place p) {
  return p == Place::BottomLeft || p == Place::Bottom || p == Place::BottomRight || p == Place::BottomMiddleThird;
}
bool isLeftish(Place p) { return p == Place::TopLeft || p == Place::Left || p == Place::BottomLeft; }
bool isRightish(Place p) { return p == Place::TopRight || p == Place::Right || p == Place::BottomRight; }
bool isMiddleThird(Place p) {
  return p == Place::MiddleThird || p == Place::TopMiddleThird || p == Place::BottomMiddleThird;
}

// Keeps a middle-third window off the side where the split assist has already placed windows.
// `place` is the area the window goes into (T, or R for the after-position), `margin` and `padding`
// what the free height beside a placed window is measured against.
double splitAssistX(double x0, Place kind, const Rect& place, double width, int edge,
                    std::span<const AssistPlacedWindow> placed, const Rect& margin, double padding) {
  const double leftBound = place.origin.x;
  const double rightBound = maxX(place) - width;
  if (edge == 1) return std::max(x0, leftBound);
  if (edge == 2) return std::min(x0, rightBound);
  const bool top = kind == Place::TopMiddleThird && edge == 4;
  const bool bottom = kind == Place::BottomMiddleThird && edge == 3;
  if (!top && !bottom) return x0;
  bool leftTaken = false, rightTaken = false;
  for (const AssistPlacedWindow& entry : placed) {
    if (entry.assistEdge == edge) {
      if (top) {
        if (entry.edge == 5 || entry.edge == 22) leftTaken = true;
        if (entry.edge == 7 || entry.edge == 24) rightTaken = true;
      } else {
        if (entry.edge == 6 || entry.edge == 23) leftTaken = true;
        if (entry.edge == 8 || entry.edge == 25) rightTaken = true;
      }
    } else if (entry.assistEdge == 1 || entry.assistEdge == 2) {
      const double freeHeight =
          top ? entry.rect.origin.y - 2 * padding - margin.origin.y : maxY(margin) - 2 * padding - maxY(entry.rect);
      if (freeHeight < windowOperationAssistOppositeMinHeight(top ? 2 : 8, margin, padding)) {
        (entry.assistEdge == 1 ? rightTaken : leftTaken) = true;
      }
    }
    if (leftTaken && rightTaken) break;
  }
  if (leftTaken && !rightTaken) return std::max(x0, leftBound);
  if (rightTaken && !leftTaken) return std::min(x0, rightBound);
  return x0;
}

bool inputsUsable(const MovePositionInput& in) {
  return isUsableArea(in.visibleScreenMarginRect) && isUsableArea(in.visibleScreenRect) && isFiniteRect(in.window) &&
         isFiniteRect(in.target) && std::isfinite(in.marginDelta.x) && std::isfinite(in.marginDelta.y) &&
         std::isfinite(in.stageManagerMarginDelta);
}

std::optional<Point> finitePoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return Point{x, y};
}

}  // namespace

std::optional<Point> resizeRepositionWindowPosition(const MovePositionInput& in,
                                                    const OperationGeometrySettings& settings,
                                                    const SplitAssistState& assist) {
  if (!inputsUsable(in)) return std::nullopt;
  const Place kind = placeOf(in.number);
  const Rect& w = in.window;
  const Rect& m = in.visibleScreenMarginRect;
  const Rect& v = in.visibleScreenRect;
  const double ww = w.size.width, wh = w.size.height;
  const bool hasTarget = !isEmptyRect(in.target);

  Rect r = in.target;
  if (!hasTarget && kind != Place::None) {
    const std::optional<Rect> cell = resizeRepositionWindowRect(cellNumberOf(in.number), m, settings);
    if (!cell) return std::nullopt;
    r = *cell;
  }
  const double dx = in.marginDelta.x, dy = in.marginDelta.y, c = in.stageManagerMarginDelta;
  const double cxR = r.origin.x + r.size.width / 2 - ww / 2;
  const double cyR = r.origin.y + r.size.height / 2 - wh / 2;
  const double cxM = m.origin.x + m.size.width / 2 - ww / 2;
  const double cyM = m.origin.y + m.size.height / 2 - wh / 2;
  const bool a = in.adjacentEdge;
  const double centredX = clampX(floorSingle(cxM + dx + c), m, ww);
  const double centredY = floorSingle(cyM + dy);

  double x = w.origin.x, y = w.origin.y;
  if (isLeftish(kind)) {
    x = a ? r.origin.x : std::max(r.origin.x, floorSingle(cxR));
  } else if (isRightish(kind)) {
    x = a ? maxX(r) - ww : std::min(ceilSingle(cxR), maxX(r) - ww);
  } else if (kind == Place::Top || kind == Place::Bottom) {
    x = clampX(floorSingle(cxR + dx + c), m, ww);
  } else if (isMiddleThird(kind)) {
    x = floorSingle(cxR + dx);
    if (assist.running && hasTarget) {
      x = splitAssistX(x, kind, in.target, ww, assist.assistEdge, assist.executedOpposite,
                       assist.assistVisibleScreenMarginRect, assist.padding);
    }
    x = clampX(x, m, ww);
  }
  if (isTopish(kind)) {
    y = a ? r.origin.y : std::max(r.origin.y, floorSingle(cyR));
  } else if (isBottomish(kind)) {
    y = a ? maxY(r) - wh : std::min(ceilSingle(cyR), maxY(r) - wh);
  } else if (kind == Place::Left || kind == Place::Right || kind == Place::MiddleThird) {
    y = floorSingle(cyR + dy);
  }

  switch (kind) {
    case Place::Centre:
      x = centredX;
      y = centredY;
      break;
    case Place::CentreVertically: y = centredY; break;
    case Place::CentreHorizontally: x = centredX; break;
    // clang-format off
    case Place::SlimAtX: x = clampX(in.target.origin.x, m, ww); y = centredY; break;
    case Place::SlimLeft: x = m.origin.x; y = centredY; break;
    case Place::SlimRight: x = maxX(m) - ww; y = centredY; break;
    case Place::TopLeftCorner: x = m.origin.x; y = m.origin.y; break;
    case Place::TopRightCorner: x = maxX(m) - ww; y = m.origin.y; break;
    case Place::BottomLeftCorner: x = m.origin.x; y = maxY(m) - wh; break;
    case Place::BottomRightCorner: x = maxX(m) - ww; y = maxY(m) - wh; break;
    // 22: a window already on the top edge is centred along it; any other keeps its x.
    case Place::TopEdge: x = std::fabs(w.origin.y - m.origin.y) < 1 ? centredX : clampX(w.origin.x, m, ww); y = m.origin.y; break;
    case Place::TopEdgeCentre: x = centredX; y = m.origin.y; break;
    case Place::BottomEdge: x = std::fabs(maxY(w) - maxY(m)) < 1 ? centredX : clampX(w.origin.x, m, ww); y = maxY(m) - wh; break;
    case Place::BottomEdgeCentre: x = centredX; y = maxY(m) - wh; break;
    case Place::LeftEdge: x = m.origin.x; y = std::fabs(w.origin.x - m.origin.x) < 1 ? centredY : w.origin.y; break;
    case Place::LeftEdgeCentre: x = m.origin.x; y = centredY; break;
    case Place::RightEdge: x = maxX(m) - ww; y = std::fabs(maxX(w) - maxX(m)) < 1 ? centredY : w.origin.y; break;
    case Place::RightEdgeCentre: x = maxX(m) - ww; y = centredY; break;
    // clang-format on
    default: break;
  }

  x = std::max(v.origin.x, std::min(x, maxX(v) - ww));
  y = std::max(v.origin.y, std::min(y, maxY(v) - wh));
  return finitePoint(x, y);
}

std::optional<Point> resizeRepositionWindowAfterPosition(const MovePositionInput& in, const Rect& computedTarget,
                                                         const Size& actual, int snapType,
                                                         const SplitAssistState& assist) {
  if (!inputsUsable(in) || !isFiniteRect(computedTarget) || !std::isfinite(actual.width) ||
      !std::isfinite(actual.height)) {
    return std::nullopt;
  }
  const Rect& w = in.window;
  const Rect& m = in.visibleScreenMarginRect;
  const Rect r = isEmptyRect(in.target) ? computedTarget : in.target;
  const double sw = actual.width, sh = actual.height;
  const double dx = in.marginDelta.x, dy = in.marginDelta.y, c = in.stageManagerMarginDelta;
  const double cxR = r.origin.x + r.size.width / 2 - sw / 2;
  const double cyR = r.origin.y + r.size.height / 2 - sh / 2;
  const double cxM = m.origin.x + m.size.width / 2 - sw / 2;
  const double cyM = m.origin.y + m.size.height / 2 - sh / 2;
  const bool a = in.adjacentEdge;
  const std::uint64_t n = in.number;

  // The adjacent-window numbers 41-49 are placed as the cells 1-9. Only the resize and
  // proportional places have a rule of their own; the move forms keep the computed origin.
  const std::uint64_t adjacentBase = MyMethod::kOperationAdjacentCellsWithoutMarginBase;
  const bool adjacentCell = n > adjacentBase && n <= adjacentBase + MyMethod::kOperationBottomRight;
  const Place kind = adjacentCell ? placeOf(n - adjacentBase) : placeOf(n);
  const bool ownRule = n <= MyMethod::kOperationBottomRight || isThirdsNumber(n) || adjacentCell ||
                       (n > MyMethod::kOperationProportionallyOffset &&
                        (n - MyMethod::kOperationProportionallyOffset <= MyMethod::kOperationBottomRight ||
                         isThirdsNumber(n - MyMethod::kOperationProportionallyOffset)));

  const double left = a ? m.origin.x : std::max(m.origin.x, floorSingle(cxR));
  const double right = a ? maxX(m) - sw : std::min(ceilSingle(cxR), maxX(m) - sw);
  const double top = a ? m.origin.y : std::max(m.origin.y, floorSingle(cyR));
  const double bottom = a ? maxY(m) - sh : std::min(ceilSingle(cyR), maxY(m) - sh);
  // Snap type 5 keeps the right edge of a window the snap widened, 4 its bottom edge.
  const double keptX = snapType == 5 ? maxX(w) - sw : w.origin.x;
  const double keptY = snapType == 4 ? maxY(w) - sh : w.origin.y;

  double x = computedTarget.origin.x, y = computedTarget.origin.y;
  if (ownRule && kind != Place::None && kind != Place::Centre) {
    if (isLeftish(kind)) x = left;
    else if (isRightish(kind)) x = right;
    else if (kind == Place::Top || kind == Place::Bottom) x = clampX(floorSingle(cxM + dx + c), m, sw);
    else if (isMiddleThird(kind)) {
      x = splitAssistX(floorSingle(cxR + dx), kind, r, sw, assist.assistEdge, assist.executedOpposite, m,
                       assist.padding);
      x = clampX(x, m, sw);
    }
    if (isTopish(kind)) y = top;
    else if (isBottomish(kind)) y = bottom;
    else y = floorSingle(cyM + dy);
  }
  switch (n) {
    // clang-format off
    case 31: case 51: x = w.origin.x; y = m.origin.y; break;
    case 32: case 52: x = keptX; y = m.origin.y; break;
    case 33: case 53: x = m.origin.x; y = w.origin.y; break;
    case 34: case 54: x = m.origin.x; y = keptY; break;
    case 36: case 56: x = maxX(m) - sw; y = keptY; break;
    case 37: case 57: x = m.origin.x; y = maxY(w) - sh; break;
    case 38: case 58: x = keptX; y = maxY(m) - sh; break;
    case 39: case 59: x = maxX(w) - sw; y = m.origin.y; break;
    // clang-format on
    default: break;
  }
  return finitePoint(x, y);
}

}  // namespace WindowOperation
