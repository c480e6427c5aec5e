// frame_restore.cpp: restoreWindowRef, the variant of setWindowRefRect that puts a saved frame (or
// one computed on another display) back: the target is first clamped into the visible frame, all
// tolerances are 1 point, the display the window is on now is consulted before staging, and no size
// is read back.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/frames/frame_primitives.h"
#include "core/frames/frame_writes.h"
#include "platform/runtime.h"

namespace MyMethod {

using namespace frame_detail;
using platform::AXElement;

bool restoreWindowRef(const AXElement& element, const WindowFrameArgumentRecord& args, FrameWriteReport* report) {
  FrameWriteReport local;
  FrameWriteReport& rep = report ? *report : local;
  rep = FrameWriteReport{};
  if (!element) return false;

  Rect n = args.newWindowRect;
  const Rect o = args.windowRect;
  const Rect s = args.windowScreenRect;
  const Rect v = args.windowVisibleScreenRect;

  // A frame saved above the menu bar or taller than the display now is brought inside first.
  if (v.origin.y > n.origin.y) n.origin.y = v.origin.y;
  if (n.size.height > v.size.height) n.size.height = v.size.height;

  auto sizedAgainst = [&](const Rect& from) {
    return std::abs(n.size.width - from.size.width) >= 1 || std::abs(n.size.height - from.size.height) >= 1;
  };
  bool moved = movedBetween(n, o);
  bool sized = sizedAgainst(o);
  if (!sized) {
    if (!moved) return false;
    const bool ok = setWindowRefPosition(element, n.origin);
    (ok ? rep.positionWritten : rep.positionRefused) = true;
    return ok;
  }

  const Survey sv = surveyDisplays(s, v, o);
  const DisplayNeighbourhood& nb = sv.n;
  // Between displays on both sides a wider frame could only hang over one of them.
  if (nb.displayBeyondLeft && nb.displayBeyondRight && n.size.width > v.size.width) {
    n.size.width = v.size.width;
    if (v.origin.x > n.origin.x) n.origin.x = v.origin.x;
    sized = sizedAgainst(o);
    // The clamp may have moved the target's x; a window already at the old x must still move.
    moved = movedBetween(n, o);
  }

  const double dw = n.size.width - o.size.width, dh = n.size.height - o.size.height;
  const bool widthChanged = std::abs(dw) >= 1, heightChanged = std::abs(dh) >= 1;
  const bool narrower = dw <= -1, shorter = dh <= -1;
  const double rL = sv.limits.rightLimit, bL = sv.limits.bottomLimit;
  const double M = std::max(n.size.width, o.size.width), MH = std::max(n.size.height, o.size.height);
  const double m = std::min(n.size.width, o.size.width), mh = std::min(n.size.height, o.size.height);
  const bool left = nb.displayToLeft(), toRight = nb.displayToRight(), below = nb.displayBelow();

  FrameWriter w(element, rep);
  auto moveThenResize = [&] {
    bool ok = false;
    if (moved && w.position(n.origin)) {
      ok = true;
      if (nb.windowOnOtherDisplay) platform::runtime().sleep(kOtherDisplayWait);
    }
    if (w.size(n.size)) ok = true;
    return ok;
  };
  auto resizeThenMove = [&] {
    bool ok = w.size(n.size);
    if (moved && w.position(n.origin)) ok = true;
    return ok;
  };
  // The resize-first conditions against a display frame, its visible frame, limits and neighbours.
  auto resizeFirstFits = [&](const Rect& ds, const Rect& dv, const Survey& dsv) {
    return !(o.origin.x + n.size.width > dsv.limits.rightLimit && o.origin.x + m <= right(ds) && widthChanged) &&
           o.origin.x + m > dv.origin.x &&
           !(o.origin.y + n.size.height > dsv.limits.bottomLimit && o.origin.y + mh <= bottom(ds) && heightChanged) &&
           o.origin.y >= dv.origin.y && bottom(o) <= bottom(dv) && !crossesNeighbour(o, ds, dsv);
  };

  const Rect t(n.origin.x, n.origin.y, o.size.width, o.size.height);
  const Rect tInside = platform::rectIntersection(t, s);
  const double insideW = platform::rectIsNull(tInside) ? 0 : tInside.size.width;
  const double insideH = platform::rectIsNull(tInside) ? 0 : tInside.size.height;
  // A target left of the visible frame (N.x + O.w <= V.x) never moves first: the window would be
  // put entirely off its display before its size is written.
  const bool startsVisible = n.origin.x + o.size.width > v.origin.x;
  const bool moveFirst = !(right(n) > rL && widthChanged) && startsVisible && !(bottom(n) > bL && heightChanged) &&
                         !crossesNeighbour(t, s, sv) && insideW <= n.size.width && insideH <= n.size.height;

  bool ok = false;
  bool decided = true;
  if (moveFirst) {
    ok = moveThenResize();
  } else if (resizeFirstFits(s, v, sv)) {
    ok = resizeThenMove();
  } else if (!(n.origin.x + M > rL && widthChanged) && startsVisible && !(n.origin.y + MH > bL && heightChanged) &&
             !(sv.multi && left && s.origin.x > n.origin.x)) {
    ok = moveThenResize();
  } else {
    decided = false;
  }

  // The display the window is on now: a resize there first may be safe even where the target's
  // display asks for staging.
  if (!decided && sv.multi && args.nowWindowScreenRect && args.nowWindowVisibleScreenRect) {
    const Rect ns = *args.nowWindowScreenRect, nv = *args.nowWindowVisibleScreenRect;
    Survey now = surveyDisplays(ns, nv, o);
    now.n.windowOnOtherDisplay = false;
    if (resizeFirstFits(ns, nv, now)) {
      ok = resizeThenMove();
      decided = true;
    }
  }

  if (!decided) {
    const double hLimit = sv.limits.dockAtRight ? right(v) - 1 : right(v);
    const double vLimit = sv.limits.dockAtBottom ? bottom(v) - 1 : bottom(v);
    const double dW = narrower ? o.size.width - n.size.width : 1;
    const double dH = shorter ? o.size.height - n.size.height : 1;
    const double extra = sv.extra;
    Point p = n.origin;
    Size z = n.size;
    bool shiftedX = false, shiftedY = false, interW = false, interH = false;
    int wSign = 0;
    int hSign = !heightChanged ? 0 : shorter ? -1 : 1;
    const int sSign = narrower ? -1 : 1;
    const double rightEdgeFallback = right(s) + dW - o.size.width;

    if (widthChanged) {
      bool done = false;
      if (n.origin.x >= v.origin.x && right(n) <= hLimit) {
        wSign = sSign;
        done = true;
      } else if (v.origin.x > n.origin.x && (left || v.origin.x + 1 > n.origin.x + o.size.width)) {
        p.x = left ? v.origin.x : v.origin.x + 1 - o.size.width;
        shiftedX = true;
        if (right(n) <= hLimit && p.x + n.size.width <= hLimit) wSign = sSign, done = true;
      } else {
        shiftedX = false;
        if (right(n) <= hLimit) wSign = sSign, done = true;
      }
      if (!done && toRight) {
        p.x = hLimit - M;
        shiftedX = true;
        if (s.origin.x <= p.x) {
          wSign = sSign;
        } else if (!left && v.origin.x + 1 <= p.x + o.size.width) {
          wSign = sSign;
        } else if (!(nb.displayBeyondRight && !nb.separateSpaces)) {
          p.x = std::max(v.origin.x, rightEdgeFallback);
          wSign = 1;
        } else {
          p.x = v.origin.x;
          wSign = sSign;
        }
      } else if (!done) {
        wSign = 1;
        if (!(p.x + n.size.width > right(s) && p.x + o.size.width > right(s))) {
          p.x = hLimit - M;
          shiftedX = true;
          if (s.origin.x > p.x && (left || v.origin.x + 1 > o.size.width + p.x)) {
            p.x = std::max(v.origin.x, rightEdgeFallback);
          } else {
            const double alt = std::max(v.origin.x, rightEdgeFallback);
            if (v.origin.x <= n.origin.x && std::abs(alt - n.origin.x) < std::abs(p.x - n.origin.x)) {
              p.x = alt;
            } else {
              wSign = sSign;
            }
          }
        }
      }
    }

    if (heightChanged && bottom(n) > vLimit) {
      if (below) {
        p.y = vLimit - MH;
        shiftedY = true;
        if (v.origin.y > p.y) {
          if (nb.separateSpaces) {
            p.y = std::max(v.origin.y, extra + dH + bottom(s) - o.size.height);
            hSign = 1;
          } else {
            p.y = v.origin.y;
          }
        }
      } else if (bottom(n) > bottom(s) && n.origin.y + o.size.height > bottom(s)) {
        hSign = 1;
      } else {
        const double y6 = vLimit - MH;
        const double y9 = std::max(v.origin.y, extra + dH + bottom(s) - o.size.height);
        shiftedY = true;
        if (v.origin.y > y6 || std::abs(y9 - n.origin.y) < std::abs(y6 - n.origin.y)) {
          p.y = y9;
          hSign = 1;
        } else {
          p.y = y6;
        }
      }
    }

    if (wSign == -1 && nb.displayBeyondRight && p.x + o.size.width > rL) {
      p.x = rL - o.size.width;
      shiftedX = true;
      if (s.origin.x > p.x && (left || v.origin.x + 1 > p.x + o.size.width)) {
        p.x = v.origin.x;
        z.width = std::min(rL - v.origin.x, n.size.width);
        interW = true;
      }
    }
    if (hSign == -1 && below && p.y + o.size.height > bL) {
      p.y = bL - o.size.height;
      shiftedY = true;
      if (v.origin.y > p.y) {
        p.y = v.origin.y;
        z.height = std::min(bL - 1 - v.origin.y, n.size.height);
        interH = true;
      }
    }

    FinalStage f;
    if (shiftedX || shiftedY) {
      if (!shiftedX) {
        if (toRight && p.x + M > right(s)) p.x = rL - M;
        if (left && s.origin.x > p.x) p.x = v.origin.x;
      }
      if (!shiftedY) {
        if (below && p.y + MH > bottom(s)) p.y = bL - MH;
        if (v.origin.y > p.y) p.y = v.origin.y;
      }
      if (w.position(p, false)) f.stagedPosition = true;
      if ((interW || interH) && w.size(z, false)) f.stagedSize = true;
    }

    f.n = n, f.o = o, f.s = s, f.v = v, f.maxW = M, f.maxH = MH;
    f.moved = moved, f.sizeDiffers = sized, f.readBackAfterSize = false;
    ok = runFinalStage(w, f, sv);
  }

  if (ok) platform::runtime().sleep(kSettleWait);
  return ok;
}

}  // namespace MyMethod
