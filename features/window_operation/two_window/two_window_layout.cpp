#include "features/window_operation/two_window/two_window_layout.h"

#include <cmath>
#include <cstring>

#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

bool twoWindowSideBySide(int code) { return code == kTwoWindowLeftRight || code == kTwoWindowMoveLeftRight; }
// The resize form: both windows take their halves' frames (the move form only moves them).
bool twoWindowResizeForm(int code) { return code == kTwoWindowLeftRight || code == kTwoWindowTopBottom; }
// The halves: the left column or the top row first, the right column or the bottom row second.
std::uint64_t twoWindowFirstHalf(bool sideBySide) {
  return sideBySide ? MyMethod::kOperationLeft : MyMethod::kOperationTop;
}
std::uint64_t twoWindowSecondHalf(bool sideBySide) {
  return sideBySide ? MyMethod::kOperationRight : MyMethod::kOperationBottom;
}

// Along the split axis: a rect's start, extent and a point's coordinate.
double twoWindowStart(const Rect& r, bool x) { return x ? r.origin.x : r.origin.y; }
double twoWindowExtent(const Rect& r, bool x) { return x ? r.size.width : r.size.height; }
double& twoWindowStartRef(Rect& r, bool x) { return x ? r.origin.x : r.origin.y; }
double& twoWindowExtentRef(Rect& r, bool x) { return x ? r.size.width : r.size.height; }
double& twoWindowCoord(Point& p, bool x) { return x ? p.x : p.y; }

// The half gives way by `o` (at its near edge when it is the second half), never below a tenth of
// the visible frame's extent. False when nothing changed.
bool twoWindowGiveWay(Rect& half, bool isSecondHalf, double o, double visibleExtent, bool x) {
  if (!(o > 0)) return false;
  const double floorExtent = visibleExtent / 10;
  double s = o;
  if (twoWindowExtent(half, x) - o < floorExtent) s = twoWindowExtent(half, x) - floorExtent;
  if (!(s > 0)) return false;
  if (isSecondHalf) twoWindowStartRef(half, x) += s;
  twoWindowExtentRef(half, x) -= s;
  return true;
}

std::optional<Point> twoWindowMoveOrigin(std::uint64_t number, const Rect& window, const Rect& area,
                                         const TwoWindowLayoutInput& in) {
  MovePositionInput m;
  m.number = number;
  m.window = window;
  m.target = area;
  m.visibleScreenRect = in.visibleRect;
  m.visibleScreenMarginRect = in.margin.rect;
  m.adjacentEdge = false;
  m.marginDelta = in.margin.delta;
  m.stageManagerMarginDelta = in.margin.stageManagerDelta;
  return resizeRepositionWindowPosition(m, in.settings, SplitAssistState{});
}

}  // namespace

bool isTwoWindowCode(int code) {
  return code == kTwoWindowLeftRight || code == kTwoWindowTopBottom || code == kTwoWindowMoveLeftRight ||
         code == kTwoWindowMoveTopBottom;
}

int twoWindowCodeForMenuTag(std::int64_t tag) {
  switch (tag) {
    case 111: return kTwoWindowLeftRight;
    case 112: return kTwoWindowTopBottom;
    case 138: return kTwoWindowMoveLeftRight;
    case 139: return kTwoWindowMoveTopBottom;
    default: return 0;
  }
}

int twoWindowCodeForHotKey(const char* identifier) {
  if (std::strcmp(identifier, "Zentile.hotkey.windowOperationLeftRight") == 0) return kTwoWindowLeftRight;
  if (std::strcmp(identifier, "Zentile.hotkey.windowOperationTopBottom") == 0) return kTwoWindowTopBottom;
  if (std::strcmp(identifier, "Zentile.hotkey.windowOperationMoveLeftRight") == 0) return kTwoWindowMoveLeftRight;
  if (std::strcmp(identifier, "Zentile.hotkey.windowOperationMoveTopBottom") == 0) return kTwoWindowMoveTopBottom;
  return 0;
}

std::uint64_t twoWindowExpectedNumber(int code, bool resizable) {
  const bool side = twoWindowSideBySide(code);
  if (resizable && twoWindowResizeForm(code)) return twoWindowFirstHalf(side);
  return twoWindowFirstHalf(side) + MyMethod::kOperationMoveOffset;
}

std::optional<TwoWindowLayout> twoWindowLayout(const TwoWindowLayoutInput& in) {
  if (!isTwoWindowCode(in.code)) return std::nullopt;
  const bool x = twoWindowSideBySide(in.code);
  const Rect& m = in.margin.rect;
  const auto h1 = resizeRepositionWindowRect(twoWindowFirstHalf(x), m, in.settings);
  const auto h2 = resizeRepositionWindowRect(twoWindowSecondHalf(x), m, in.settings);
  if (!h1 || !h2) return std::nullopt;
  TwoWindowLayout out;
  out.h1 = *h1;
  out.h2 = *h2;
  out.swap = in.swap;
  out.a1 = in.swap ? out.h2 : out.h1;
  out.a2 = in.swap ? out.h1 : out.h2;
  const double visibleExtent = twoWindowExtent(in.visibleRect, x);
  const std::uint64_t firstHalf = twoWindowFirstHalf(x), secondHalf = twoWindowSecondHalf(x);

  // The first window.
  const bool firstResize = in.firstResizable && twoWindowResizeForm(in.code);
  bool a2Changed = false;
  out.first.resize = firstResize;
  if (firstResize) {
    out.first.number = in.swap ? secondHalf : firstHalf;
  } else {
    out.first.number = (in.swap ? secondHalf : firstHalf) + MyMethod::kOperationMoveOffset;
    const auto p1 = twoWindowMoveOrigin(out.first.number, in.firstRect, out.a1, in);
    if (!p1) return std::nullopt;
    out.first.origin = *p1;
    const double start = twoWindowCoord(out.first.origin, x);
    const double o =
        in.swap ? twoWindowStart(out.h2, x) - start
                : start + twoWindowExtent(in.firstRect, x) - (twoWindowStart(out.h1, x) + twoWindowExtent(out.h1, x));
    a2Changed = twoWindowGiveWay(out.a2, !in.swap, o, visibleExtent, x);
  }
  if (!in.secondRect) return out;

  // The second window.
  TwoWindowPlacement second;
  second.resize = in.secondResizable && twoWindowResizeForm(in.code);
  if (second.resize) {
    second.number = in.swap ? firstHalf : secondHalf;
    second.area = a2Changed ? out.a2 : Rect();
    out.second = second;
    return out;
  }
  second.number = (in.swap ? firstHalf : secondHalf) + MyMethod::kOperationMoveOffset;
  const auto p2 = twoWindowMoveOrigin(second.number, *in.secondRect, out.a2, in);
  if (!p2) return std::nullopt;
  second.origin = *p2;
  bool drawn = false;
  if (!firstResize) {
    // Two moved windows: draw them a third of the smaller outer gap towards the split.
    const double mStart = twoWindowStart(m, x), mEnd = mStart + twoWindowExtent(m, x);
    const double p1 = twoWindowCoord(out.first.origin, x), p2c = twoWindowCoord(second.origin, x);
    const double g1 = in.swap ? mEnd - (p1 + twoWindowExtent(in.firstRect, x)) : p1 - mStart;
    const double g2 = in.swap ? p2c - mStart : mEnd - (p2c + twoWindowExtent(*in.secondRect, x));
    if (g1 > 1 && g2 > 1) {
      const double k = roundSingle(std::min(g1, g2) / 3);
      twoWindowCoord(out.first.origin, x) += in.swap ? -k : k;
      twoWindowCoord(second.origin, x) += in.swap ? k : -k;
      drawn = true;
    }
    if (!drawn && !a2Changed) {
      // The second window may overlap the first window's half, which then gives way.
      const double start = twoWindowCoord(second.origin, x);
      const double o = in.swap ? start + twoWindowExtent(*in.secondRect, x) -
                                     (twoWindowStart(out.h1, x) + twoWindowExtent(out.h1, x))
                               : twoWindowStart(out.h2, x) - start;
      if (twoWindowGiveWay(out.a1, in.swap, o, visibleExtent, x)) {
        const auto p1again = twoWindowMoveOrigin(out.first.number, in.firstRect, out.a1, in);
        if (p1again) out.first.origin = *p1again;
      }
    }
  }
  out.second = second;
  return out;
}

std::optional<Rect> twoWindowRefitArea(const TwoWindowLayout& layout, int code, const platform::Size& firstSize,
                                       const Rect& visibleRect) {
  const bool x = twoWindowSideBySide(code);
  double d = (x ? firstSize.width : firstSize.height) - twoWindowExtent(layout.a1, x);
  if (std::fabs(d) < 1) return std::nullopt;
  const double v = twoWindowExtent(visibleRect, x);
  Rect a2 = layout.a2;
  const double extent = twoWindowExtent(a2, x);
  if (extent - d < v / 10) {
    d = extent - v / 10;
  } else if (extent - d > v * 9 / 10) {
    d = extent - v * 9 / 10;
  }
  if (std::fabs(d) < 1) return std::nullopt;
  if (!layout.swap) twoWindowStartRef(a2, x) += d;
  twoWindowExtentRef(a2, x) -= d;
  return a2;
}

}  // namespace WindowOperation
