#include "features/split_assist/geometry/assist_areas.h"

#include <algorithm>
#include <cmath>

#include "core/displays/dock_clearance.h"
#include "features/window_operation/geometry/target_rect.h"

namespace split_assist {

namespace {

double areasFloorF(double x) { return std::floor(static_cast<float>(x)); }
double areasNearestF(double x) { return std::round(static_cast<float>(x)); }

double areasMaxX(const Rect& r) { return r.origin.x + r.size.width; }
double areasMaxY(const Rect& r) { return r.origin.y + r.size.height; }

// The side a base number (the side number without its family) names, with its opposite operation.
struct AreasSideOfBase {
  int edge = 0;
  std::uint64_t opposite = 0;
  bool thirdsGrid = false;  // the window stands in a third or two-thirds column
};
std::optional<AreasSideOfBase> areasSideOfBase(std::uint64_t base) {
  switch (base) {
    case 4: return AreasSideOfBase{1, 6, false};
    case 15: return AreasSideOfBase{1, 19, true};
    case 18: return AreasSideOfBase{1, 17, true};
    case 6: return AreasSideOfBase{2, 4, false};
    case 17: return AreasSideOfBase{2, 18, true};
    case 19: return AreasSideOfBase{2, 15, true};
    case 2: return AreasSideOfBase{3, 8, false};
    case 8: return AreasSideOfBase{4, 2, false};
    default: return std::nullopt;
  }
}

// The free length beyond one side of `r` in M.
double areasFreeLength(int edge, const Rect& r, const Rect& m, double p) {
  switch (edge) {
    case 1: return areasMaxX(m) - areasMaxX(r) - 2 * p;
    case 2: return r.origin.x - 2 * p - m.origin.x;
    case 3: return areasMaxY(m) - areasMaxY(r) - 2 * p;
    default: return r.origin.y - 2 * p - m.origin.y;
  }
}

}  // namespace

double assistThirdMinWidth(int number, const Rect& margin, double padding, double thirdLeftValue,
                           double thirdRightValue) {
  const double l = thirdLeftValue / 100, r = thirdRightValue / 100;
  double left = l, right = r;
  if (number == 15) {
    left = std::min(0.2, l);
  } else if (number == 17) {
    right = std::min(0.2, r);
  } else {
    right = 1 - l - std::min(0.2, (100 - thirdLeftValue - thirdRightValue) / 100);
  }
  const double total = margin.size.width + 2 * padding;
  double lw = areasFloorF(left * total);
  double cw = areasFloorF((1 - left - right) * total);
  double rw = areasFloorF(right * total);
  double rest = total - lw - cw - rw;
  if (rest > 0 && areasNearestF(left * total - lw) == 1) {
    lw += 1;
    rest -= 1;
  }
  if (rest > 0 && areasNearestF(right * total - rw) == 1) {
    rw += 1;
    rest -= 1;
  }
  if (rest > 0) cw += rest;
  const double width = number == 15 ? lw : number == 17 ? rw : cw;
  return std::min(width - 2 * padding, 480.0);
}

double AssistGeometry::minW(int number) const {
  return assistThirdMinWidth(number, margin, padding, settings.thirdLeftValue, settings.thirdRightValue);
}

double AssistGeometry::minH(int number) const {
  return WindowOperation::windowOperationAssistOppositeMinHeight(number, margin, padding);
}

bool assistOppositeThird(bool leftSide, const Rect& rect, const AssistGeometry& g) {
  const double p = g.padding;
  const Rect& m = g.margin;
  const double centre = g.engineRect(16).size.width + 2 * p;
  if (leftSide) {
    const double a = rect.origin.x - 2 * p - m.origin.x;
    if (a - centre < g.minW(15)) return false;
    return !(a - (g.engineRect(15).size.width + 2 * p) < g.minW(16));
  }
  const double a = areasMaxX(m) - (areasMaxX(rect) + 2 * p);
  if (a - centre < g.minW(17)) return false;
  return !(a - (g.engineRect(17).size.width + 2 * p) < g.minW(16));
}

std::optional<AssistEdgeResult> assistEdgeDict(std::uint64_t sideNumber, const Rect& w, const Rect& a, const Rect& t,
                                               const AssistGeometry& g) {
  if (sideNumber >= 300) return std::nullopt;
  const std::optional<AreasSideOfBase> side = areasSideOfBase(sideNumber % 100);
  if (!side) return std::nullopt;
  const Rect& m = g.margin;
  const double p = g.padding;
  const int edge = side->edge;

  // 1-2: room beyond the window.
  const double minimum = edge == 1 ? g.minW(17) : edge == 2 ? g.minW(15) : edge == 3 ? g.minH(8) : g.minH(2);
  if (areasFreeLength(edge, w, m, p) < minimum) return std::nullopt;

  // 3: clipped to M on the three sides away from the area.
  Rect r = w;
  const auto clipLeft = [&] {
    if (m.origin.x > r.origin.x) {
      r.size.width -= m.origin.x - r.origin.x;
      r.origin.x = m.origin.x;
    }
  };
  const auto clipRight = [&] {
    if (areasMaxX(r) > areasMaxX(m)) r.size.width = areasMaxX(m) - r.origin.x;
  };
  const auto clipTop = [&] {
    if (m.origin.y > r.origin.y) {
      r.size.height -= m.origin.y - r.origin.y;
      r.origin.y = m.origin.y;
    }
  };
  const auto clipBottom = [&] {
    if (areasMaxY(r) > areasMaxY(m)) r.size.height = areasMaxY(m) - r.origin.y;
  };
  switch (edge) {
    case 1: clipLeft(), clipBottom(), clipTop(); break;
    case 2: clipRight(), clipBottom(), clipTop(); break;
    case 3: clipRight(), clipLeft(), clipTop(); break;
    default: clipRight(), clipLeft(), clipBottom(); break;
  }

  // 4: thirds flags.
  int thirds = 0;
  if (g.settings.thirds) {
    if (edge == 1 || edge == 2) {
      if (assistOppositeThird(edge == 2, r, g)) thirds |= 1;
      if (side->thirdsGrid) thirds |= 2;
    } else {
      thirds = 1;
    }
  }
  if (assistRectEmpty(r)) return std::nullopt;

  // 6: the length, measured from the standard split line when the window's last operation left
  // it inside its own standard frame.
  double length = areasFreeLength(edge, r, m, p);
  bool alternative = false;
  if (!assistRectEmpty(a) && !assistRectEmpty(t)) {
    const bool horizontal = edge == 1 || edge == 2;
    const double centreA = horizontal ? a.origin.x + a.size.width / 2 : a.origin.y + a.size.height / 2;
    const double centreT = horizontal ? t.origin.x + t.size.width / 2 : t.origin.y + t.size.height / 2;
    const double inside = edge == 1   ? a.origin.x - t.origin.x
                          : edge == 2 ? areasMaxX(t) - areasMaxX(a)
                          : edge == 3 ? a.origin.y - t.origin.y
                                      : areasMaxY(t) - areasMaxY(a);
    if (std::fabs(centreA - centreT) < 1 && inside >= 1) {
      const Rect standard = g.engineRect(side->opposite);
      const double s = horizontal ? standard.size.width : standard.size.height;
      if (length >= s) {
        alternative = true;
        length = areasFreeLength(edge, t, m, p);
      }
    }
  }

  AssistEdgeResult result;
  result.dict.edge = edge;
  result.dict.rect = r;
  result.dict.third1 = result.dict.third2 = thirds;
  result.dict.altWidth = alternative && (edge == 1 || edge == 2);
  result.dict.altHeight = alternative && (edge == 3 || edge == 4);
  // 7: at equal shares a side area sorts before a row, right before left, below before above.
  switch (edge) {
    case 1: result.size = (length + 1) / m.size.width + 0.001; break;
    case 2: result.size = length / m.size.width + 0.001; break;
    case 3: result.size = (length + 1) / m.size.height; break;
    default: result.size = length / m.size.height; break;
  }
  return result;
}

AssistSideNumbers assistSideNumbersForType(std::int64_t type) {
  AssistSideNumbers s;
  std::int64_t f = -1;
  for (std::int64_t family : {0, 100, 200}) {
    const std::int64_t b = type - family;
    if ((b >= 1 && b <= 19) || (b >= 61 && b <= 70)) f = family;
  }
  if (f < 0) return s;
  const std::uint64_t fu = static_cast<std::uint64_t>(f);
  switch (type - f) {
    case 1: s = {2 + fu, 4 + fu, 6, 8}; break;
    case 2: s = {2 + fu, 4, 6, 8}; break;
    case 3: s = {2 + fu, 4, 6 + fu, 8}; break;
    case 4: s = {2, 4 + fu, 6, 8}; break;
    case 6: s = {2, 4, 6 + fu, 8}; break;
    case 7: s = {2, 4 + fu, 6, 8 + fu}; break;
    case 8: s = {2, 4, 6, 8 + fu}; break;
    case 9: s = {2, 4, 6 + fu, 8 + fu}; break;
    case 15: s = {2, 15 + fu, 6, 8}; break;
    case 16: s = {2, 18 + fu, 19 + fu, 8}; break;
    case 17: s = {2, 4, 17 + fu, 8}; break;
    case 18: s = {2, 18 + fu, 6, 8}; break;
    case 19: s = {2, 4, 19 + fu, 8}; break;
    case 61: s = {2 + fu, 15 + fu, 6, 8}; break;
    case 62: s = {2 + fu, 18 + fu, 19 + fu, 8}; break;
    case 63: s = {2 + fu, 4, 17 + fu, 8}; break;
    case 64: s = {2, 15 + fu, 6, 8 + fu}; break;
    case 65: s = {2, 18 + fu, 19 + fu, 8 + fu}; break;
    case 66: s = {2, 4, 17 + fu, 8 + fu}; break;
    case 67: s = {2 + fu, 18 + fu, 6, 8}; break;
    case 68: s = {2 + fu, 4, 19 + fu, 8}; break;
    case 69: s = {2, 18 + fu, 6, 8 + fu}; break;
    case 70: s = {2, 4, 19 + fu, 8 + fu}; break;
    default: break;  // 5 and 10-14: the whole screen or its centre
  }
  return s;
}

AssistMargin assistMarginRect(const AssistMarginInput& in) {
  AssistMargin out;
  const double s = in.stageManagerMargin;
  Rect r = in.visibleScreenRect;
  if (in.marginOn) {
    const double m = in.margin;
    r = Rect(r.origin.x + m, r.origin.y + m, r.size.width - 2 * m, r.size.height - 2 * m);
    if (s > m) {
      r.origin.x += s - m;
      r.size.width -= s - m;
      out.stageManagerMarginDelta = in.stageManagerFixCenter ? -(s - m) / 2 : 0;
    } else if (s < -m) {
      r.size.width -= -s - m;
      out.stageManagerMarginDelta = in.stageManagerFixCenter ? (-s - m) / 2 : 0;
    }
  } else {
    const int side = MyMethod::dockClearanceSide(in.screenRect, r);
    r = MyMethod::dockClearedRect(r, side);
    if (side == MyMethod::kDockClearanceLeft) out.marginDelta.x = -0.5;
    if (side == MyMethod::kDockClearanceRight) out.marginDelta.x = 0.5;
    if (side == MyMethod::kDockClearanceBottom) out.marginDelta.y = 0.5;
    if (s > 0) {
      r.origin.x += s;
      r.size.width -= s;
    } else if (s < 0) {
      r.size.width -= -s;
    }
    if (s != 0) out.stageManagerMarginDelta = in.stageManagerFixCenter ? -s / 2 : 0;
  }
  out.rect = r;
  return out;
}

std::vector<std::uint64_t> assistNumbersForPlacedOperation(std::uint64_t number) {
  if (number == 35) return {};
  const std::uint64_t family = number >= 200 ? 200 : number >= 100 ? 100 : 0;
  const std::uint64_t base = number - family;
  std::vector<std::uint64_t> asked;
  switch (base) {
    case 1: asked = {4, 2}; break;
    case 3: asked = {6, 2}; break;
    case 7: asked = {4, 8}; break;
    case 9: asked = {6, 8}; break;
    case 16: asked = {18, 19}; break;
    case 61: asked = {15, 2}; break;
    case 62: asked = {18, 19, 2}; break;
    case 63: asked = {17, 2}; break;
    case 64: asked = {15, 8}; break;
    case 65: asked = {18, 19, 8}; break;
    case 66: asked = {17, 8}; break;
    case 67: asked = {2, 18}; break;
    case 68: asked = {2, 19}; break;
    case 69: asked = {8, 18}; break;
    case 70: asked = {8, 19}; break;
    default: return {number};
  }
  for (std::uint64_t& n : asked) n += family;
  return asked;
}

std::vector<AssistBesideNumber> assistNumbersBesideRect(const Rect& r, const Rect& a, const AssistGeometry& g) {
  const Rect& v = g.margin;
  const double p = g.padding;
  std::vector<AssistBesideNumber> out;
  if (areasMaxY(v) - areasMaxY(r) - 2 * p >= g.minH(8))
    out.push_back({2, (areasMaxY(v) - areasMaxY(a) - 2 * p + 1) / v.size.height});
  if (areasMaxX(v) - areasMaxX(r) - 2 * p >= g.minW(17))
    out.push_back({4, (areasMaxX(v) - areasMaxX(a) - 2 * p + 1) / v.size.width + 0.001});
  if (r.origin.x - 2 * p - v.origin.x >= g.minW(15))
    out.push_back({6, (a.origin.x - 2 * p - v.origin.x) / v.size.width + 0.001});
  if (r.origin.y - 2 * p - v.origin.y >= g.minH(2))
    out.push_back({8, (a.origin.y - 2 * p - v.origin.y) / v.size.height});
  std::stable_sort(out.begin(), out.end(),
                   [](const AssistBesideNumber& x, const AssistBesideNumber& y) { return x.size > y.size; });
  return out;
}

}  // namespace split_assist
