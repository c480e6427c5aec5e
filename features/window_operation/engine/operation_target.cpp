#include "features/window_operation/engine/operation_target.h"

#include <algorithm>

#include "core/operations/operation_numbers.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/single_precision.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

bool targetNumberIn(std::uint64_t n, std::uint64_t lo, std::uint64_t hi) { return n >= lo && n <= hi; }

bool isCellTargetNumber(std::uint64_t n) {
  return isResizePlaceNumber(n) || isProportionalNumber(n) ||
         isCellOf(n, MyMethod::kOperationAdjacentCellsWithoutMarginBase);
}
bool isMaximizeWholeNumber(std::uint64_t n) {
  return n == MyMethod::kOperationMaximize || n == MyMethod::kOperationMaximizeProportionally;
}
bool isMaximizeOneWayNumber(std::uint64_t n) {
  return n == MyMethod::kOperationMaximizeVertical || n == MyMethod::kOperationMaximizeHorizontal;
}
bool isMaximizeSlimNumber(std::uint64_t n) {
  return n == MyMethod::kOperationMaximizeSlim || n == MyMethod::kOperationMaximizeSlimProportionally;
}

MarginRect targetMargin(const OperationTargetInput& in, const OperationTargetSettings& s, bool inset) {
  return marginRect(in.screenRect, in.visibleScreenRect, inset, s.margin, in.stageManagerMargin,
                    s.stageManagerFixCenter);
}

}  // namespace

OperationTargetSettings operationTargetSettings(const settings::PreferencesController& p) {
  OperationTargetSettings s;
  s.marginOn = p.FlagWindowOperationMargin();
  s.margin = static_cast<float>(p.WindowOperationMargin());
  s.marginExcludingMaximize = p.FlagWindowOperationMarginExcludingMaximize();
  s.marginExcludingOnlyMovement = p.FlagWindowOperationMarginExcludingOnlyMovement();
  s.stageManagerFixCenter = p.FlagWindowOperationStageManagerMarginFixCenter();
  s.slimWidthTag = p.TagWindowOperationMaximizeSlimWidth();
  s.slimWidth = static_cast<float>(p.WindowOperationMaximizeSlimWidth());
  s.slimXPosition = p.TagWindowOperationMaximizeSlimXPosition();
  s.geometry = operationGeometrySettings(p);
  return s;
}

bool isGridOrMoveTarget(std::uint64_t n, bool resizable) {
  return isCellTargetNumber(n) || (isAdjacentEdgesNumber(n) && resizable) || isMoveNumber(n);
}

bool isMaximizeFamilyNumber(std::uint64_t n) {
  return isMaximizeWholeNumber(n) || isMaximizeOneWayNumber(n) || isMaximizeSlimNumber(n);
}

OperationTarget gridOrMoveTarget(const OperationTargetInput& in, const OperationTargetSettings& s,
                                 const SplitAssistState& assist) {
  OperationTarget t;
  const std::uint64_t n = in.number;
  t.placeNumber = n;
  const bool move = isMoveNumber(n);
  bool inset = s.marginOn;
  if (!move) {
    inset =
        inset && !targetNumberIn(n, MyMethod::kOperationAdjacentCellsWithoutMarginBase,
                                 MyMethod::kOperationAdjacentEdgesWithoutMarginBase + MyMethod::kOperationBottomRight);
  } else if (isMoveToEdgeNumber(n)) {
    inset = inset && !s.marginExcludingOnlyMovement;
  } else if (n == MyMethod::kOperationMoveCenterVertical || n == MyMethod::kOperationMoveCenterHorizontal) {
    inset = inset && !s.marginExcludingMaximize;
  }
  t.margin = targetMargin(in, s, inset);
  const Rect& w = in.window;
  const MovePositionInput input{
      n, w, in.given, in.visibleScreenRect, t.margin.rect, in.adjacentEdge, t.margin.delta, t.margin.stageManagerDelta};

  if (move || !in.resizable) {
    const std::optional<Point> pos = resizeRepositionWindowPosition(input, s.geometry, assist);
    t.moveOnly = true;
    if (pos) t.frame = Rect(*pos, w.size);
    return t;
  }

  Rect target;
  if (isProportionalNumber(n)) {
    const std::optional<Rect> place =
        !platform::rectIsEmpty(in.given)
            ? std::optional<Rect>(in.given)
            : resizeRepositionWindowRect(n - MyMethod::kOperationProportionallyOffset, t.margin.rect, s.geometry);
    if (!place || !isUsableArea(*place)) return t;
    const Rect& r = *place;
    const Size size = w.size.width / w.size.height < r.size.width / r.size.height
                          ? Size{roundSingle(w.size.width * r.size.height / w.size.height), r.size.height}
                          : Size{r.size.width, roundSingle(w.size.height * r.size.width / w.size.width)};
    MovePositionInput scaled = input;
    scaled.window = Rect(w.origin, size);
    scaled.target = r;
    const std::optional<Point> origin = resizeRepositionWindowPosition(scaled, s.geometry, assist);
    if (!origin) return t;
    target = Rect(*origin, size);
    t.place = r;
  } else if (!platform::rectIsEmpty(in.given)) {
    target = in.given;
  } else {
    const std::optional<Rect> cell = resizeRepositionWindowRect(n, t.margin.rect, s.geometry);
    if (!cell || !isUsableArea(*cell)) return t;
    target = *cell;
  }
  const double minSize = MyMethod::windowMinSize();
  target.size.width = std::max(target.size.width, minSize);
  target.size.height = std::max(target.size.height, minSize);
  t.frame = target;
  return t;
}

OperationTarget maximizeFamilyTarget(const OperationTargetInput& in, const OperationTargetSettings& s,
                                     const SplitAssistState& assist) {
  OperationTarget out;
  const std::uint64_t number = in.number;
  out.margin = targetMargin(in, s, s.marginOn && !s.marginExcludingMaximize);
  const MarginRect& margin = out.margin;
  const Rect& m = margin.rect;
  const Rect& v = in.visibleScreenRect;
  const Rect& w = in.window;
  const double dx = margin.delta.x, dy = margin.delta.y, cc = margin.stageManagerDelta;
  out.placeNumber = number;
  out.base = w;
  if (!isUsableArea(m)) return out;

  std::uint64_t n = number;
  Rect& base = out.base;
  if (isMaximizeSlimNumber(number)) {
    n = number + static_cast<std::uint64_t>(std::max(0, s.slimXPosition));
    if (in.slimBaseOrigin) base.origin = *in.slimBaseOrigin;
  }
  out.placeNumber = n;

  auto centred = [&](Size size) {
    double x = floorSingle(m.origin.x + m.size.width / 2 + dx + cc - size.width / 2);
    double y = floorSingle(m.origin.y + m.size.height / 2 + dy - size.height / 2);
    x = std::min(x, m.origin.x + m.size.width - size.width);
    x = std::max(m.origin.x, x);
    x = std::max(v.origin.x, x);
    y = std::max(v.origin.y, y);
    return Point{x, y};
  };
  auto movePosition = [&](std::uint64_t num, const Rect& window, const Rect& target) {
    const MovePositionInput mi{num, window, target, v, m, false, margin.delta, cc};
    return resizeRepositionWindowPosition(mi, s.geometry, assist);
  };

  if (!in.resizable) {
    std::optional<Point> pos;
    if (isMaximizeWholeNumber(number)) {
      pos = centred(w.size);
    } else if (isMaximizeOneWayNumber(number)) {
      pos = movePosition(number, w, w);
    } else {
      pos = movePosition(n, base, base);
    }
    out.moveOnly = true;
    if (pos) out.frame = Rect(*pos, w.size);
    return out;
  }

  Rect t = m;
  if (number == MyMethod::kOperationMaximizeProportionally) {
    if (w.size.width / w.size.height >= m.size.width / m.size.height) {
      t.size.height = floorSingle(w.size.height * m.size.width / w.size.width);
      t.origin.y = floorSingle(m.origin.y + m.size.height / 2 + dy - t.size.height / 2);
    } else {
      t.size.width = floorSingle(w.size.width * m.size.height / w.size.height);
      t.origin.x = floorSingle(m.origin.x + m.size.width / 2 + dx + cc - t.size.width / 2);
      t.origin.x = std::min(t.origin.x, m.origin.x + m.size.width - t.size.width);
      t.origin.x = std::max(m.origin.x, t.origin.x);
    }
  } else if (number == MyMethod::kOperationMaximizeVertical) {
    t = Rect(w.origin.x, m.origin.y, std::min(w.size.width, v.size.width), m.size.height);
    t.origin.x = std::max(v.origin.x, std::min(t.origin.x, v.origin.x + v.size.width - t.size.width));
  } else if (number == MyMethod::kOperationMaximizeHorizontal) {
    t = Rect(m.origin.x, w.origin.y, m.size.width, std::min(w.size.height, v.size.height));
    t.origin.y = std::max(v.origin.y, std::min(t.origin.y, v.origin.y + v.size.height - t.size.height));
  } else if (isMaximizeSlimNumber(number)) {
    const double value = s.slimWidth;
    switch (s.slimWidthTag) {
      case 2: t.size.width = roundSingle(value * m.size.height); break;
      case 1: t.size.width = roundSingle(value * m.size.width / 100); break;
      case 0: t.size.width = roundSingle(value); break;
      default: break;
    }
    // A slim width of 0 (which the settings offer) still leaves a window one point wide.
    t.size.width = std::max(1.0, std::min(t.size.width, v.size.width));
    if (number == MyMethod::kOperationMaximizeSlimProportionally) {
      if (base.size.width / base.size.height >= t.size.width / t.size.height) {
        t.size.height = floorSingle(base.size.height * t.size.width / base.size.width);
        t.origin.y = floorSingle(m.origin.y + m.size.height / 2 + dy - t.size.height / 2);
      } else {
        t.size.width = floorSingle(base.size.width * t.size.height / base.size.height);
      }
    }
    auto clampIntoM = [&] {
      t.origin.x = std::min(t.origin.x, m.origin.x + m.size.width - t.size.width);
      t.origin.x = std::max(m.origin.x, t.origin.x);
    };
    switch (n - number) {
      case 0:
        t.origin.x = base.origin.x;
        clampIntoM();
        break;
      case 1: t.origin.x = m.origin.x; break;
      case 2:
        t.origin.x = floorSingle(m.origin.x + m.size.width / 2 + dx + cc - t.size.width / 2);
        clampIntoM();
        break;
      case 3: t.origin.x = m.origin.x + m.size.width - t.size.width; break;
      default: break;
    }
    t.origin.x = std::min(t.origin.x, v.origin.x + v.size.width - t.size.width);
    t.origin.x = std::max(v.origin.x, t.origin.x);
  }
  out.frame = t;
  return out;
}

}  // namespace WindowOperation
