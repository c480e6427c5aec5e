#include "features/window_operation/snap/snap_tracking_rules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include "core/displays/dock_clearance.h"

namespace WindowOperation {

using platform::Rect;

namespace {

constexpr double kTrackingDeadZone = 4.0;

double minX(const Rect& r) { return r.origin.x; }
double minY(const Rect& r) { return r.origin.y; }
double maxX(const Rect& r) { return r.origin.x + r.size.width; }
double maxY(const Rect& r) { return r.origin.y + r.size.height; }

Rect fromEdges(double left, double top, double right, double bottom) {
  return Rect(left, top, right - left, bottom - top);
}

bool near1(double a, double b, double tol) { return std::fabs(a - b) < tol; }
bool nearPoint(double ax, double ay, double bx, double by, double tol) {
  return near1(ax, bx, tol) && near1(ay, by, tol);
}
bool onLine(double v, double line) { return std::fabs(v - line) <= kTrackingDeadZone; }
bool tracksIntersect(const Rect& a, const Rect& b) {
  const double w = std::min(maxX(a), maxX(b)) - std::max(minX(a), minX(b));
  const double h = std::min(maxY(a), maxY(b)) - std::max(minY(a), minY(b));
  return w > 0 && h > 0;
}
Rect trackingIntersection(const Rect& a, const Rect& b) {
  const double l = std::max(minX(a), minX(b)), t = std::max(minY(a), minY(b));
  const double r = std::min(maxX(a), maxX(b)), bo = std::min(maxY(a), maxY(b));
  if (r <= l || bo <= t) return Rect();
  return fromEdges(l, t, r, bo);
}
bool contains(std::initializer_list<int> list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// clang-format off
// Rows: equal, top band, left band, right band, bottom band, the four corners, full height, full
// width; columns: the dragged window for sides 2-5, then a neighbour for sides 2-5.
constexpr int kTrackingCodes[11][8] = {
    { 8,  6,  2,  4,    2,  4,  8,  6},
    {17,  3,  2,  1,    2,  1, 37,  3},
    { 7, 19,  1,  4,    1,  4,  7, 39},
    { 9,  6,  3, 11,    3, 31,  9,  6},
    { 8,  9, 13,  7,   33,  7,  8,  9},
    {14, 12,  1,  1,    1,  1, 34, 32},
    {16,  3,  3, 12,    3, 32, 36,  3},
    { 7, 18, 14,  7,   34,  7,  7, 38},
    { 9,  9, 16, 18,   36, 38,  9,  9},
    {18, 19, 12, 11,   32, 31, 38, 39},
    {17, 16, 13, 14,   33, 34, 37, 36},
};
// clang-format on

int classify(int snapType, const Rect& w, const Rect& a, bool neighbour, double tol) {
  if (snapType < 2 || snapType > 5) return 0;
  const double ax = minX(a), ay = minY(a), ar = maxX(a), ab = maxY(a);
  const double wx = minX(w), wy = minY(w), wr = maxX(w), wb = maxY(w);
  const bool tl = nearPoint(wx, wy, ax, ay, tol), tr = nearPoint(wr, wy, ar, ay, tol);
  const bool bl = nearPoint(wx, wb, ax, ab, tol), br = nearPoint(wr, wb, ar, ab, tol);
  int row = -1;
  if (near1(wx, ax, tol) && near1(wy, ay, tol) && near1(w.size.width, a.size.width, tol) &&
      near1(w.size.height, a.size.height, tol)) {
    row = 0;
  } else if (tl && tr) {
    row = 1;
  } else if (tl && bl) {
    row = 2;
  } else if (tr && br) {
    row = 3;
  } else if (bl && br) {
    row = 4;
  } else if (tl) {
    row = 5;
  } else if (tr) {
    row = 6;
  } else if (bl) {
    row = 7;
  } else if (br) {
    row = 8;
  } else if (near1(wy, ay, tol) && near1(wb, ab, tol)) {
    row = 9;
  } else if (near1(wx, ax, tol) && near1(wr, ar, tol)) {
    row = 10;
  }
  if (row >= 0) return kTrackingCodes[row][(neighbour ? 4 : 0) + snapType - 2];
  const int base = neighbour ? 30 : 10;
  if (near1(wx, ax, tol)) return base + (near1(wy, ay, tol) ? 2 : 4);
  if (near1(wy, ay, tol)) return base + 2;
  if (near1(wr, ar, tol)) return base + 6;
  if (near1(wb, ab, tol)) return base + 8;
  return 0;
}

int oppositeSide(int snapType) {
  switch (snapType) {
    case 2: return 4;
    case 3: return 5;
    case 4: return 2;
    case 5: return 3;
    default: return snapType;
  }
}

// A twin code (41-49, 51-59) as the code it stands for.
int baseCode(int code) {
  if (code >= 41 && code <= 49) return code - 40;
  if (code >= 51 && code <= 59) return code - 20;
  return code;
}

struct AcceptRow {
  int snapType;
  int relation;                        // 0 in line, 1 in line other side, 2 adjacent, 3 adjacent other side, 4 parallel
  std::initializer_list<int> dragged;  // empty: any allowed code
  std::initializer_list<int> accepted;
};

// clang-format off
const AcceptRow kTrackingAcceptance[] = {
    {2, 0, {}, {1, 2, 3, 32, 33, 34, 36}},
    {2, 1, {7, 8, 9, 18}, {8, 37}},
    {2, 1, {14, 16, 17}, {7, 8, 9, 34, 36, 37, 38}},
    {2, 2, {7, 14}, {3, 32, 36}},
    {2, 2, {9, 16}, {1, 32, 34}},
    {2, 2, {18}, {1, 3, 32, 34, 36}},
    {2, 3, {14}, {9, 36, 38}},
    {2, 3, {16}, {7, 34, 38}},
    {2, 4, {7, 14}, {9, 36, 38}},
    {2, 4, {9, 16}, {7, 34, 38}},
    {2, 4, {18}, {7, 9, 34, 36, 38}},
    {3, 0, {}, {1, 4, 7, 31, 32, 34, 38}},
    {3, 1, {3, 6, 9, 16}, {6, 39}},
    {3, 1, {12, 18, 19}, {3, 6, 9, 32, 36, 38, 39}},
    {3, 2, {3, 12}, {7, 34, 38}},
    {3, 2, {9, 18}, {1, 32, 34}},
    {3, 2, {16}, {1, 7, 32, 34, 38}},
    {3, 3, {12}, {9, 36, 38}},
    {3, 3, {18}, {3, 32, 36}},
    {3, 4, {3, 12}, {9, 36, 38}},
    {3, 4, {9, 18}, {3, 32, 36}},
    {3, 4, {16}, {3, 9, 32, 36, 38}},
    {4, 0, {}, {7, 8, 9, 34, 36, 37, 38}},
    {4, 1, {1, 2, 3, 12}, {2, 33}},
    {4, 1, {13, 14, 16}, {1, 2, 3, 32, 33, 34, 36}},
    {4, 2, {1, 14}, {9, 36, 38}},
    {4, 2, {3, 16}, {7, 34, 38}},
    {4, 2, {12}, {7, 9, 34, 36, 38}},
    {4, 3, {14}, {3, 32, 36}},
    {4, 3, {16}, {1, 32, 34}},
    {4, 4, {1, 14}, {3, 32, 36}},
    {4, 4, {3, 16}, {1, 32, 34}},
    {4, 4, {12}, {1, 3, 32, 34, 36}},
    {5, 0, {}, {3, 6, 9, 32, 36, 38, 39}},
    {5, 1, {1, 4, 7, 14}, {4, 31}},
    {5, 1, {11, 12, 18}, {1, 4, 7, 31, 32, 34, 38}},
    {5, 2, {1, 12}, {9, 36, 38}},
    {5, 2, {7, 18}, {3, 32, 36}},
    {5, 2, {14}, {3, 9, 32, 36, 38}},
    {5, 3, {12}, {7, 34, 38}},
    {5, 3, {18}, {1, 32, 34}},
    {5, 4, {1, 12}, {7, 34, 38}},
    {5, 4, {7, 18}, {1, 32, 34}},
    {5, 4, {14}, {1, 7, 32, 34, 38}},
};
// clang-format on

// The touch set of a base code: left, top, right, bottom.
struct Touch {
  bool left = false, top = false, right = false, bottom = false;
};
std::optional<Touch> touchSet(int b) {
  switch (b) {
    case 1: return Touch{true, true, false, false};
    case 2: return Touch{true, true, true, false};
    case 3: return Touch{false, true, true, false};
    case 4: return Touch{true, true, false, true};
    case 6: return Touch{false, true, true, true};
    case 7: return Touch{true, false, false, true};
    case 8: return Touch{true, false, true, true};
    case 9: return Touch{false, false, true, true};
    case 31: return Touch{false, true, false, true};
    case 32: return Touch{false, true, false, false};
    case 33: return Touch{true, false, true, false};
    case 34: return Touch{true, false, false, false};
    case 36: return Touch{false, false, true, false};
    case 37: return Touch{true, false, true, false};
    case 38: return Touch{false, false, false, true};
    case 39: return Touch{false, true, false, true};
    default: return std::nullopt;
  }
}

// The dragged side's lines and a neighbour's edges across it.
struct TrackingLines {
  int type;
  double g;
  const Rect& w;
  double dragged() const { return type == 2 ? minY(w) : type == 3 ? minX(w) : type == 4 ? maxY(w) : maxX(w); }
  // +1 when moving away from the window across the dragged side grows the coordinate.
  double away() const { return type == 4 || type == 5 ? 1.0 : -1.0; }
  double gap() const { return dragged() + away() * g; }
  double opposite() const { return type == 2 ? maxY(w) : type == 3 ? maxX(w) : type == 4 ? minY(w) : minX(w); }
  double otherSide() const { return opposite() - away() * g; }
  double facing(const Rect& b) const {
    return type == 2 ? maxY(b) : type == 3 ? maxX(b) : type == 4 ? minY(b) : minX(b);
  }
  double back(const Rect& b) const { return type == 2 ? minY(b) : type == 3 ? minX(b) : type == 4 ? maxY(b) : maxX(b); }
};

}  // namespace

bool trackingRectEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

Rect trackingDockVisibleRect(const Rect& s, const Rect& v) {
  return MyMethod::dockClearedRect(v, MyMethod::dockClearanceSide(s, v));
}

Rect trackingMarginRect(const Rect& v, const Rect& dock, bool marginOn, double m, double sm) {
  Rect u;
  if (marginOn) {
    u = Rect(v.origin.x + m, v.origin.y + m, v.size.width - 2 * m, v.size.height - 2 * m);
    if (sm > m) {
      u.origin.x += sm - m;
      u.size.width -= sm - m;
    } else if (sm < -m) {
      u.size.width -= -sm - m;
    }
  } else {
    u = dock;
    if (sm > 0) {
      u.origin.x += sm;
      u.size.width -= sm;
    } else if (sm < 0) {
      u.size.width += sm;
    }
  }
  return u;
}

int trackingDraggedCode(int snapType, const Rect& w, const Rect& area, double tolerance) {
  return classify(snapType, w, area, false, tolerance);
}

int trackingNeighbourCode(int snapType, const Rect& w, const Rect& area, bool sameSide, double tolerance) {
  return classify(sameSide ? oppositeSide(snapType) : snapType, w, area, true, tolerance);
}

bool trackingDraggedCodeAllowed(int snapType, int code) {
  switch (snapType) {
    case 2: return contains({7, 8, 9, 14, 16, 17, 18}, code);
    case 3: return contains({3, 6, 9, 12, 16, 18, 19}, code);
    case 4: return contains({1, 2, 3, 12, 13, 14, 16}, code);
    case 5: return contains({1, 4, 7, 11, 12, 14, 18}, code);
    default: return false;
  }
}

bool trackingCodeAccepted(int snapType, TrackingRelation relation, int dragged, int code) {
  int group = 0;
  switch (relation) {
    case TrackingRelation::InLine: group = 0; break;
    case TrackingRelation::InLineOtherSide: group = 1; break;
    case TrackingRelation::Adjacent: group = 2; break;
    case TrackingRelation::AdjacentOtherSide: group = 3; break;
    case TrackingRelation::Parallel:
    case TrackingRelation::ParallelOtherSide: group = 4; break;
  }
  if (group == 0 && !trackingDraggedCodeAllowed(snapType, dragged)) return false;
  const int b = baseCode(code);
  for (const AcceptRow& row : kTrackingAcceptance) {
    if (row.snapType != snapType || row.relation != group) continue;
    if (row.dragged.size() != 0 && !contains(row.dragged, dragged)) continue;
    return contains(row.accepted, b);
  }
  return false;
}

bool trackingInvalidMark(int snapType, int dragged, const Rect& w, const Rect& b) {
  const bool alongX = snapType == 2 || snapType == 4;
  const double w1 = alongX ? minX(w) : minY(w), w2 = alongX ? maxX(w) : maxY(w);
  const double b1 = alongX ? minX(b) : minY(b), b2 = alongX ? maxX(b) : maxY(b);
  const double wm = (w1 + w2) / 2, bm = (b1 + b2) / 2;
  const bool beyondEnd = bm > w2 && b1 > wm;
  const bool beforeStart = bm < w1 && b2 < wm;
  switch (snapType) {
    case 2: return (beyondEnd && contains({7, 14, 18}, dragged)) || (beforeStart && contains({9, 16, 18}, dragged));
    case 3: return (beyondEnd && contains({3, 12, 16}, dragged)) || (beforeStart && contains({9, 16, 18}, dragged));
    case 4: return (beyondEnd && contains({1, 12, 14}, dragged)) || (beforeStart && contains({3, 12, 16}, dragged));
    case 5: return (beyondEnd && contains({1, 12, 14}, dragged)) || (beforeStart && contains({7, 14, 18}, dragged));
    default: return false;
  }
}

bool trackingParallelDropsOtherSide(int snapType, int code) {
  switch (snapType) {
    case 2: return code == 38 || code == 58;
    case 3: return code == 36 || code == 56;
    case 4: return code == 32 || code == 52;
    case 5: return code == 34 || code == 54;
    default: return false;
  }
}

Rect trackingRect(int snapType, int type, const Rect& t, bool parallel, bool otherSide, const Rect& w, const Rect& dock,
                  const Rect& margin, double padding) {
  if (snapType < 2 || snapType > 5) return t;
  const bool known = (type >= 1 && type <= 9) || (type >= 31 && type <= 39) || (type >= 41 && type <= 49) ||
                     (type >= 51 && type <= 59);
  if (!known) return t;
  const Rect& a = type < 40 ? margin : dock;
  const int b = baseCode(type);
  const std::optional<Touch> touch = touchSet(b);
  if (!touch) return t;
  const double g = 2 * padding;
  double left = touch->left ? minX(a) : minX(t);
  double top = touch->top ? minY(a) : minY(t);
  double right = touch->right ? maxX(a) : maxX(t);
  double bottom = touch->bottom ? maxY(a) : maxY(t);
  if (!parallel) {
    if ((snapType == 2 && !otherSide) || (snapType == 4 && otherSide)) {
      if (!contains({1, 2, 3, 32, 33, 34, 36}, b)) return t;
      bottom = minY(w) - g;
    } else if ((snapType == 4 && !otherSide) || (snapType == 2 && otherSide)) {
      if (!contains({7, 8, 9, 34, 36, 37, 38}, b)) return t;
      top = maxY(w) + g;
    } else if ((snapType == 3 && !otherSide) || (snapType == 5 && otherSide)) {
      if (!contains({1, 4, 7, 31, 32, 34, 38}, b)) return t;
      right = minX(w) - g;
    } else {
      if (!contains({3, 6, 9, 32, 36, 38, 39}, b)) return t;
      left = maxX(w) + g;
    }
    return fromEdges(left, top, right, bottom);
  }
  const bool vertical = snapType == 2 || snapType == 4;
  if (otherSide) {
    if (!(vertical ? contains({1, 3, 7, 9, 34, 36}, b) : contains({1, 3, 7, 9, 32, 38}, b))) return t;
    if (vertical) {
      top = minY(w);
      bottom = maxY(w);
    } else {
      left = minX(w);
      right = maxX(w);
    }
    return fromEdges(left, top, right, bottom);
  }
  switch (snapType) {
    case 2:
      if (!contains({7, 9, 34, 36, 38}, b)) return t;
      top = minY(w);
      break;
    case 3:
      if (!contains({3, 9, 32, 36, 38}, b)) return t;
      left = minX(w);
      break;
    case 4:
      if (!contains({1, 3, 32, 34, 36}, b)) return t;
      bottom = maxY(w);
      break;
    default:
      if (!contains({1, 7, 32, 34, 38}, b)) return t;
      right = maxX(w);
      break;
  }
  return fromEdges(left, top, right, bottom);
}

Rect trackingRectSized(int snapType, const Rect& r, const Rect& visible, double minSize) {
  if (trackingRectEmpty(r)) return Rect();
  const Rect in = trackingIntersection(r, visible);
  const double extent = snapType == 3 || snapType == 5 ? in.size.width : in.size.height;
  if (minSize > extent) return Rect();
  return r;
}

TrackingCatch trackingCatchTest(int snapType, const Rect& r, double pointer, const Rect& start, const Rect& c,
                                TrackingRoles roles, double p) {
  TrackingCatch out;
  out.roles = roles;
  if (snapType < 2 || snapType > 5) return out;
  const TrackingLines now{snapType, 2 * p, r};
  const TrackingLines then{snapType, 2 * p, start};
  const double e0 = now.dragged();
  // A side lagging far behind the pointer is taken where the pointer is.
  const double e = std::fabs(pointer - e0) > 10 ? std::round(pointer) : e0;
  const double s0 = then.dragged();
  const double lo = std::min(s0 - 4, e), hi = std::max(s0 + 4, e);
  auto reached = [&](double v) { return v >= lo && v <= hi; };
  double adjacentValue = 0, parallelValue = 0;
  int adjacentEdge = 0, parallelEdge = 0;
  switch (snapType) {
    case 2: adjacentValue = maxY(c) + 2 * p, adjacentEdge = 4, parallelValue = minY(c), parallelEdge = 3; break;
    case 3: adjacentValue = maxX(c) + 2 * p, adjacentEdge = 2, parallelValue = minX(c), parallelEdge = 1; break;
    case 4: adjacentValue = minY(c) - 2 * p, adjacentEdge = 3, parallelValue = maxY(c), parallelEdge = 4; break;
    default: adjacentValue = minX(c) - 2 * p, adjacentEdge = 1, parallelValue = maxX(c), parallelEdge = 2; break;
  }
  if (roles.adjacent && roles.parallel) {
    if (reached(adjacentValue)) {
      out.caught = true;
      out.roles.parallel = false;
      out.edge = adjacentEdge;
    } else if (reached(parallelValue)) {
      out.caught = true;
      out.roles.adjacent = false;
      out.edge = parallelEdge;
    }
    return out;
  }
  if (roles.parallel) {
    out.caught = reached(parallelValue);
    return out;
  }
  out.caught = reached(adjacentValue);
  out.roles.parallel = false;
  return out;
}

int trackingHandOverEdge(bool caughtAdjacent, int edge, int snapType) {
  if (edge == 5 && snapType == 5) return caughtAdjacent ? 2 : 1;
  if (edge == 5 && snapType == 3) return caughtAdjacent ? 1 : 2;
  if (edge == 7 && snapType == 2) return caughtAdjacent ? 3 : 4;
  if (edge == 7 && snapType == 4) return caughtAdjacent ? 4 : 3;
  return 0;
}

namespace {

// What every step of the set-up reads: the input, the strip across the dragged side, the Dock's
// and the margin's rects, the gap lines and the padding.
struct TrackingScan {
  const TrackingSetUpInput& in;
  Rect strip, dock, marginRect;
  bool marginsPresent = false;
  int draggedCode = 0;
  double g = 0, n = 0;
  TrackingLines lines;
  bool vertical = false;

  // A restore-history area counts unless it is only the Dock's or the margin's visible rect.
  bool usableHistory(const Rect& a) const {
    const Rect& d = dock;
    const Rect& u = marginRect;
    return !trackingRectEmpty(a) &&
           !(near1(minX(a), minX(d), 1) && near1(minY(a), minY(d), 1) && near1(a.size.width, d.size.width, 1) &&
             near1(a.size.height, d.size.height, 1)) &&
           !(near1(minX(a), minX(u), 1) && near1(minY(a), minY(u), 1) && near1(a.size.width, u.size.width, 1) &&
             near1(a.size.height, u.size.height, 1));
  }
};

// How a window stands to the dragged side, with the marks its relation gives it.
struct TrackingStanding {
  std::optional<TrackingRelation> rel;
  bool adjacent = false, parallel = false, otherSide = false;
};

// A window beside the dragged one (not in its strip): adjacent, parallel, or both.
TrackingStanding besideStanding(const TrackingScan& scan, const Rect& b) {
  const TrackingSetUpInput& in = scan.in;
  const int type = in.snapType;
  const Rect& v = in.visible;
  const Rect& w = in.window;
  const double g = scan.g, n = scan.n;
  const TrackingLines& lines = scan.lines;
  TrackingStanding st;
  const bool borders =
      scan.vertical
          ? ((minX(w) - n <= maxX(b) && maxX(b) <= minX(w)) || (maxX(w) <= minX(b) && minX(b) <= maxX(w) + n))
          : ((minY(w) - n <= maxY(b) && maxY(b) <= minY(w)) || (maxY(w) <= minY(b) && minY(b) <= maxY(w) + n));
  if (!borders) return st;
  const double facing = lines.facing(b), back = lines.back(b);
  if (onLine(facing, lines.gap())) {
    st.rel = TrackingRelation::Adjacent;
    st.adjacent = true;
  } else if (in.option && onLine(back, lines.otherSide())) {
    st.rel = TrackingRelation::AdjacentOtherSide;
    st.adjacent = st.otherSide = true;
  } else if (!in.noParallel && onLine(back, lines.dragged())) {
    st.rel = TrackingRelation::Parallel;
    st.parallel = true;
    if (in.option && std::fabs(facing - lines.opposite()) <= kTrackingDeadZone) {
      st.rel = TrackingRelation::ParallelOtherSide;
      st.otherSide = true;
    }
  } else {
    bool a = false, q = false, beyond = false;
    switch (type) {
      case 2:
        a = maxY(b) <= maxY(w) && minY(v) + g <= maxY(b) && maxY(b) <= maxY(v) - g;
        q = minY(b) <= maxY(w) && minY(v) <= minY(b) && minY(b) <= maxY(v);
        beyond = minY(b) < minY(w) - kTrackingDeadZone;
        break;
      case 3:
        a = maxX(b) <= maxX(w) && minX(v) + g <= maxX(b) && maxX(b) <= maxX(v) - g;
        q = minX(b) <= maxX(w) && minX(v) <= minX(b) && minX(b) <= maxX(v);
        beyond = minX(b) < minX(w) - kTrackingDeadZone;
        break;
      case 4:
        a = minY(b) >= minY(w) && minY(v) + g <= minY(b) && minY(b) <= maxY(v) - g;
        q = maxY(b) >= minY(w) && minY(v) <= maxY(b) && maxY(b) <= maxY(v);
        beyond = maxY(b) > maxY(w) + kTrackingDeadZone;
        break;
      default:
        a = minX(b) >= minX(w) && minX(v) + g <= minX(b) && minX(b) <= maxX(v) - g;
        q = maxX(b) >= minX(w) && minX(v) <= maxX(b) && maxX(b) <= maxX(v);
        beyond = maxX(b) > maxX(w) + kTrackingDeadZone;
        break;
    }
    if (in.noParallel || !q) {
      if (a) {
        st.rel = TrackingRelation::Adjacent;
        st.adjacent = true;
      }
    } else {
      st.rel = TrackingRelation::Parallel;
      st.parallel = true;
      st.adjacent = a && beyond;
    }
  }
  return st;
}

// The relation of a window to the dragged side: in its strip (in line), or beside it.
TrackingStanding trackingStanding(const TrackingScan& scan, const Rect& b) {
  const TrackingSetUpInput& in = scan.in;
  const Rect& v = in.visible;
  const Rect& w = in.window;
  const double g = scan.g;
  const TrackingLines& lines = scan.lines;
  TrackingStanding st;
  if (tracksIntersect(b, scan.strip)) {
    if (onLine(lines.facing(b), lines.gap())) {
      st.rel = TrackingRelation::InLine;
    } else if (in.option && onLine(lines.back(b), lines.otherSide())) {
      st.rel = TrackingRelation::InLineOtherSide;
      st.otherSide = true;
    } else {
      bool inside = false;
      switch (in.snapType) {
        case 2: inside = maxY(b) <= maxY(w) && minY(v) + g <= maxY(b) && maxY(b) <= maxY(v) - g; break;
        case 3: inside = maxX(b) <= maxX(w) && minX(v) + g <= maxX(b) && maxX(b) <= maxX(v) - g; break;
        case 4: inside = minY(b) >= minY(w) && minY(v) + g <= minY(b) && minY(b) <= maxY(v) - g; break;
        default: inside = minX(b) >= minX(w) && minX(v) + g <= minX(b) && minX(b) <= maxX(v) - g; break;
      }
      if (inside) st.rel = TrackingRelation::InLine;
    }
    return st;
  }
  if (in.adjacent && tracksIntersect(b, in.screen)) return besideStanding(scan, b);
  return st;
}

// Whether a window in front of window `i` (those dealt with before it) covers the part that
// matters; the window's own group does not count.
bool coveredInFront(const TrackingScan& scan, std::size_t i, const std::vector<std::size_t>& front, bool inLine) {
  const TrackingWindow& win = scan.in.windows[i];
  const Rect k = trackingIntersection(win.frame, inLine ? scan.strip : scan.in.screen);
  for (const std::size_t o : front) {
    const TrackingWindow& ow = scan.in.windows[o];
    if (!tracksIntersect(ow.frame, k)) continue;
    const bool sameGroup = ow.pid == win.pid && (win.group.empty() ? ow.number == win.number
                                                                   : std::find(win.group.begin(), win.group.end(),
                                                                               ow.number) != win.group.end());
    if (!sameGroup) return true;
  }
  return false;
}

// A window's position code against the margin, then the Dock's rect, then its restore history.
int trackingPositionCode(const TrackingScan& scan, const TrackingWindow& win, bool sameSide) {
  const TrackingSetUpInput& in = scan.in;
  const int type = in.snapType;
  const Rect& b = win.frame;
  int c = trackingNeighbourCode(type, b, scan.marginRect, sameSide);
  if (c == 0 && scan.marginsPresent) {
    c = trackingNeighbourCode(type, b, scan.dock, sameSide);
    if (c >= 1 && c <= 9) c += 40;
    if (c >= 31 && c <= 39) c += 20;
  }
  if (c == 0 && scan.usableHistory(win.historyArea)) {
    c = trackingNeighbourCode(type, b, win.historyArea, sameSide);
    if (c != 0) {
      std::int64_t t = win.historyType;
      if (t >= 21 && t <= 29 && in.marginOn && in.marginExcludingOnlyMovement) t += 20;
      if (t >= 40 && t <= 59) c += c <= 9 ? 40 : 20;
    }
  }
  return c;
}

// How far a candidate keeps from where it should meet the side (its delta), and whether it
// overlaps the dragged window.
void noteKeptDistance(const TrackingScan& scan, const Rect& b, TrackingCandidate& cand) {
  const int type = scan.in.snapType;
  const Rect& w = scan.in.window;
  const double g = scan.g;
  const double dragRow = scan.lines.gap() - scan.lines.facing(b);  // signed so that positive keeps away
  const double row1 = type == 4 || type == 5 ? -dragRow : dragRow;
  double row2 = 0;
  switch (type) {
    case 2: row2 = minY(b) - (maxY(w) + g); break;
    case 3: row2 = minX(b) - (maxX(w) + g); break;
    case 4: row2 = (minY(w) - g) - maxY(b); break;
    default: row2 = (minX(w) - g) - maxX(b); break;
  }
  double row3 = 0;
  switch (type) {
    case 2: row3 = minY(b) - minY(w); break;
    case 3: row3 = minX(b) - minX(w); break;
    case 4: row3 = maxY(w) - maxY(b); break;
    default: row3 = maxX(w) - maxX(b); break;
  }
  double x = 0;
  if (cand.adjacent && cand.parallel) {
    const double x1 = std::fabs(row1) <= kTrackingDeadZone ? 0 : row1;
    const double x2 = std::fabs(row3) <= kTrackingDeadZone ? 0 : row3;
    x = x1 > 0 && x2 < 0 ? x1 : x1 < 0 ? std::max(x2, 0.0) : 0;
  } else if (cand.parallel) {
    x = row3;
  } else {
    x = cand.otherSide ? row2 : row1;
  }
  if (std::fabs(x) <= kTrackingDeadZone) x = 0;
  if (x < 0) {
    cand.delta = -x;
    cand.overlap = !cand.adjacent && !cand.parallel && -x > g;
  } else {
    cand.delta = x;
  }
}

// The candidate window `i` makes, or none: its relation, not covered, a position code that suits.
std::optional<TrackingCandidate> trackingCandidate(const TrackingScan& scan, std::size_t i,
                                                   const std::vector<std::size_t>& front) {
  const TrackingSetUpInput& in = scan.in;
  const int type = in.snapType;
  const TrackingWindow& win = in.windows[i];
  const TrackingStanding st = trackingStanding(scan, win.frame);
  if (!st.rel) return std::nullopt;
  const bool inLine = *st.rel == TrackingRelation::InLine || *st.rel == TrackingRelation::InLineOtherSide;
  if (coveredInFront(scan, i, front, inLine)) return std::nullopt;
  const int c = trackingPositionCode(scan, win, st.parallel || st.otherSide);
  // A window both adjacent and parallel is judged by the adjacent rows.
  const TrackingRelation judged = st.adjacent && st.parallel ? TrackingRelation::Adjacent : *st.rel;
  if (c <= 0 || !trackingCodeAccepted(type, judged, scan.draggedCode, c)) return std::nullopt;
  TrackingCandidate cand;
  cand.index = i;
  cand.type = c;
  cand.adjacent = st.adjacent;
  cand.parallel = st.parallel;
  cand.otherSide = st.otherSide;
  if (*st.rel == TrackingRelation::InLine)
    cand.invalid = trackingInvalidMark(type, scan.draggedCode, in.window, win.frame);
  if (*st.rel == TrackingRelation::ParallelOtherSide && trackingParallelDropsOtherSide(type, c)) cand.otherSide = false;
  noteKeptDistance(scan, win.frame, cand);
  return cand;
}

// The edge a chosen candidate's panel tracks, and whether it follows from the start.
void noteTrackingEdge(const TrackingScan& scan, const Rect& b, TrackingCandidate& cand) {
  const TrackingLines& lines = scan.lines;
  const double facing = lines.facing(b);
  // Both marks: a window meeting the gap line, or short of it, follows as adjacent only.
  if (cand.adjacent && cand.parallel) {
    const bool onGap = onLine(facing, lines.gap());
    const bool short_ = (facing - lines.gap()) * lines.away() > kTrackingDeadZone;
    if (onGap || short_) cand.parallel = false;
  }
  const int ix = scan.in.snapType - 2;
  static constexpr int kFacingEdge[4] = {4, 2, 3, 1};
  static constexpr int kBackEdge[4] = {3, 1, 4, 2};
  static constexpr int kTwoEdges[4] = {7, 5, 8, 6};
  static constexpr int kReachingEdges[4] = {7, 5, 7, 5};
  if (cand.adjacent && cand.parallel) {
    cand.tracking = false;
    cand.edge = kReachingEdges[ix];
    cand.panelOtherSide = false;
  } else if (cand.parallel) {
    cand.tracking = onLine(lines.back(b), lines.dragged());
    cand.edge = cand.otherSide ? kTwoEdges[ix] : kBackEdge[ix];
    cand.panelOtherSide = cand.otherSide;
  } else if (cand.otherSide) {
    cand.tracking = onLine(lines.back(b), lines.otherSide());
    cand.edge = kBackEdge[ix];
    cand.panelOtherSide = true;
  } else {
    cand.tracking = onLine(facing, lines.gap());
    cand.edge = kFacingEdge[ix];
    cand.panelOtherSide = false;
  }
}

// The lanes the chosen windows take: a window behind another that follows in the same lane stays.
class TrackingLanes {
 public:
  explicit TrackingLanes(const TrackingScan& scan) : scan_(scan) {}

  // Whether the candidate still follows (its marks dropped where a lane blocks them).
  bool admits(TrackingCandidate& cand, const Rect& b) const {
    if (cand.otherSide) return true;
    if (!cand.adjacent && !cand.parallel) {
      for (const Lane& lane : inLine_)
        if (tracksIntersect(b, lane.valid)) return false;
      return true;
    }
    if (cand.adjacent && !survives(adjacent_, b, true)) cand.adjacent = false;
    if (cand.parallel && !survives(parallel_, b, false)) cand.parallel = false;
    return cand.adjacent || cand.parallel;
  }

  void take(const TrackingCandidate& cand, const Rect& b) {
    if (cand.otherSide) return;
    const Rect& s = scan_.in.screen;
    const Lane lane{b, scan_.vertical ? Rect(minX(b), minY(s), b.size.width, s.size.height)
                                      : Rect(minX(s), minY(b), s.size.width, b.size.height)};
    if (cand.adjacent) adjacent_.push_back(lane);
    if (cand.parallel) parallel_.push_back(lane);
    if (!cand.adjacent && !cand.parallel) inLine_.push_back(lane);
  }

 private:
  struct Lane {
    Rect window, valid;
  };
  bool survives(const std::vector<Lane>& lanes, const Rect& b, bool adjacentMark) const {
    const TrackingLines& lines = scan_.lines;
    const double line = adjacentMark ? lines.gap() : lines.dragged();
    for (const Lane& lane : lanes) {
      if (!tracksIntersect(b, lane.valid)) continue;
      const double e = adjacentMark ? lines.facing(lane.window) : lines.back(lane.window);
      const double c = adjacentMark ? lines.facing(b) : lines.back(b);
      if (!((e > line + kTrackingDeadZone && c < e) || (e < line - kTrackingDeadZone && c > e))) return false;
    }
    return true;
  }

  const TrackingScan& scan_;
  std::vector<Lane> inLine_, adjacent_, parallel_;
};

}  // namespace

TrackingSetUp trackingSetUp(const TrackingSetUpInput& in, const std::function<bool(const TrackingWindow&)>& usable) {
  TrackingSetUp out;
  const int type = in.snapType;
  const Rect& s = in.screen;
  const Rect& w = in.window;
  // The strip across the dragged side: the window's column or row over the whole display.
  Rect strip;
  if (type == 2 || type == 4) {
    strip = trackingIntersection(Rect(minX(w), minY(s), w.size.width, s.size.height), s);
  } else if (type == 3 || type == 5) {
    strip = trackingIntersection(Rect(minX(s), minY(w), s.size.width, w.size.height), s);
  }
  if (trackingRectEmpty(strip)) return out;
  out.dock = trackingDockVisibleRect(s, in.visible);
  out.marginRect = trackingMarginRect(in.visible, out.dock, in.marginOn, in.margin, in.stageManager);
  const double g = 2 * trackingPadding(in.paddingOn, in.padding);
  TrackingScan scan{in,
                    strip,
                    out.dock,
                    out.marginRect,
                    in.marginOn || in.stageManager != 0,
                    0,
                    g,
                    std::max(1.0, g),
                    TrackingLines{type, g, w},
                    type == 2 || type == 4};
  int dc = trackingDraggedCode(type, w, out.marginRect);
  if (dc == 0 && scan.marginsPresent) dc = trackingDraggedCode(type, w, out.dock);
  if (dc == 0 && scan.usableHistory(in.windowHistoryArea)) dc = trackingDraggedCode(type, w, in.windowHistoryArea);
  if (!trackingDraggedCodeAllowed(type, dc)) return out;
  out.draggedCode = scan.draggedCode = dc;

  std::vector<TrackingCandidate> candidates;
  std::vector<std::size_t> front;  // windows dealt with before, in front of the next one
  for (std::size_t i = 0; i < in.windows.size(); ++i) {
    if (auto cand = trackingCandidate(scan, i, front)) candidates.push_back(*cand);
    front.push_back(i);
  }
  // Dragged side first, in line first, valid, not overlapping, nearest, frontmost.
  std::stable_sort(candidates.begin(), candidates.end(), [](const TrackingCandidate& a, const TrackingCandidate& b) {
    return std::make_tuple(a.otherSide, a.adjacent || a.parallel, a.invalid, a.overlap, a.delta, a.index) <
           std::make_tuple(b.otherSide, b.adjacent || b.parallel, b.invalid, b.overlap, b.delta, b.index);
  });
  TrackingLanes lanes(scan);
  for (TrackingCandidate cand : candidates) {
    const TrackingWindow& win = in.windows[cand.index];
    if (!lanes.admits(cand, win.frame)) continue;
    if (usable && !usable(win)) continue;
    noteTrackingEdge(scan, win.frame, cand);
    lanes.take(cand, win.frame);
    out.chosen.push_back(cand);
  }
  return out;
}

}  // namespace WindowOperation
