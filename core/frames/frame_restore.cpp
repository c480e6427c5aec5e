// frame_restore.cpp: restoreWindowRef, the variant of setWindowRefRect that puts a saved frame (or
// one computed on another display) back: the target is first clamped into the visible frame, all
// tolerances are 1 point, the display the window is on now is consulted before staging, and no size
// is read back.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/core_log.h"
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

  Rect target = args.newWindowRect;
  const Rect current = args.windowRect;
  const Rect screen = args.windowScreenRect;
  const Rect visible = args.windowVisibleScreenRect;

  // A frame saved above the menu bar or taller than the display now is brought inside first.
  if (visible.origin.y > target.origin.y) target.origin.y = visible.origin.y;
  if (target.size.height > visible.size.height) target.size.height = visible.size.height;

  auto sizedAgainst = [&](const Rect& from) {
    return std::abs(target.size.width - from.size.width) >= 1 || std::abs(target.size.height - from.size.height) >= 1;
  };
  bool moved = movedBetween(target, current);
  bool sized = sizedAgainst(current);
  if (!sized) {
    if (!moved) return false;
    const bool ok = setWindowRefPosition(element, target.origin);
    (ok ? rep.positionWritten : rep.positionRefused) = true;
    return ok;
  }

  const Survey sv = surveyDisplays(screen, visible, current);
  const DisplayNeighbourhood& nb = sv.neighbourhood;
  // Between displays on both sides a wider frame could only hang over one of them.
  if (nb.displayBeyondLeft && nb.displayBeyondRight && target.size.width > visible.size.width) {
    target.size.width = visible.size.width;
    if (visible.origin.x > target.origin.x) target.origin.x = visible.origin.x;
    sized = sizedAgainst(current);
    // The clamp may have moved the target's x; a window already at the old x must still move.
    moved = movedBetween(target, current);
  }

  const double dw = target.size.width - current.size.width, dh = target.size.height - current.size.height;
  const bool widthChanged = std::abs(dw) >= 1, heightChanged = std::abs(dh) >= 1;
  const bool narrower = dw <= -1, shorter = dh <= -1;
  const double rightLimit = sv.limits.rightLimit, bottomLimit = sv.limits.bottomLimit;
  const double maxWidth = std::max(target.size.width, current.size.width),
               maxHeight = std::max(target.size.height, current.size.height);
  const double minWidth = std::min(target.size.width, current.size.width),
               minHeight = std::min(target.size.height, current.size.height);
  const bool left = nb.displayToLeft(), toRight = nb.displayToRight(), below = nb.displayBelow();

  FrameWriter w(element, rep);
  auto moveThenResize = [&] {
    bool ok = false;
    if (moved && w.position(target.origin)) {
      ok = true;
      if (nb.windowOnOtherDisplay) platform::runtime().sleep(kOtherDisplayWait);
    }
    if (w.size(target.size)) ok = true;
    return ok;
  };
  auto resizeThenMove = [&] {
    bool ok = w.size(target.size);
    if (moved && w.position(target.origin)) ok = true;
    return ok;
  };
  // The resize-first conditions against a display frame, its visible frame, limits and neighbours.
  auto resizeFirstFits = [&](const Rect& ds, const Rect& dv, const Survey& dsv) {
    return !(current.origin.x + target.size.width > dsv.limits.rightLimit && current.origin.x + minWidth <= right(ds) &&
             widthChanged) &&
           current.origin.x + minWidth > dv.origin.x &&
           !(current.origin.y + target.size.height > dsv.limits.bottomLimit &&
             current.origin.y + minHeight <= bottom(ds) && heightChanged) &&
           current.origin.y >= dv.origin.y && bottom(current) <= bottom(dv) && !crossesNeighbour(current, ds, dsv);
  };

  const Rect targetAtCurrentSize(target.origin.x, target.origin.y, current.size.width, current.size.height);
  const Rect insideScreen = platform::rectIntersection(targetAtCurrentSize, screen);
  const double insideW = platform::rectIsNull(insideScreen) ? 0 : insideScreen.size.width;
  const double insideH = platform::rectIsNull(insideScreen) ? 0 : insideScreen.size.height;
  // A target left of the visible frame (target x + current width <= visible x) never moves first: the window would be
  // put entirely off its display before its size is written.
  const bool startsVisible = target.origin.x + current.size.width > visible.origin.x;
  const bool moveFirst = !(right(target) > rightLimit && widthChanged) && startsVisible &&
                         !(bottom(target) > bottomLimit && heightChanged) &&
                         !crossesNeighbour(targetAtCurrentSize, screen, sv) && insideW <= target.size.width &&
                         insideH <= target.size.height;

  bool ok = false;
  bool decided = true;
  if (moveFirst) {
    ok = moveThenResize();
  } else if (resizeFirstFits(screen, visible, sv)) {
    ok = resizeThenMove();
  } else if (!(target.origin.x + maxWidth > rightLimit && widthChanged) && startsVisible &&
             !(target.origin.y + maxHeight > bottomLimit && heightChanged) &&
             !(sv.multi && left && screen.origin.x > target.origin.x)) {
    ok = moveThenResize();
  } else {
    decided = false;
  }

  // The display the window is on now: a resize there first may be safe even where the target's
  // display asks for staging.
  if (!decided && sv.multi && args.nowWindowScreenRect && args.nowWindowVisibleScreenRect) {
    const Rect nowScreen = *args.nowWindowScreenRect, nowVisible = *args.nowWindowVisibleScreenRect;
    Survey now = surveyDisplays(nowScreen, nowVisible, current);
    now.neighbourhood.windowOnOtherDisplay = false;
    if (resizeFirstFits(nowScreen, nowVisible, now)) {
      ok = resizeThenMove();
      decided = true;
    }
  }

  if (!decided) {
    const double hLimit = sv.limits.dockAtRight ? right(visible) - 1 : right(visible);
    const double vLimit = sv.limits.dockAtBottom ? bottom(visible) - 1 : bottom(visible);
    const double dW = narrower ? current.size.width - target.size.width : 1;
    const double dH = shorter ? current.size.height - target.size.height : 1;
    const double extra = sv.extra;
    Point p = target.origin;
    Size interimSize = target.size;
    bool shiftedX = false, shiftedY = false, interW = false, interH = false;
    int wSign = 0;
    int hSign = !heightChanged ? 0 : shorter ? -1 : 1;
    const int sSign = narrower ? -1 : 1;
    const double rightEdgeFallback = right(screen) + dW - current.size.width;

    if (widthChanged) {
      bool done = false;
      if (target.origin.x >= visible.origin.x && right(target) <= hLimit) {
        wSign = sSign;
        done = true;
      } else if (visible.origin.x > target.origin.x &&
                 (left || visible.origin.x + 1 > target.origin.x + current.size.width)) {
        p.x = left ? visible.origin.x : visible.origin.x + 1 - current.size.width;
        shiftedX = true;
        if (right(target) <= hLimit && p.x + target.size.width <= hLimit) wSign = sSign, done = true;
      } else {
        shiftedX = false;
        if (right(target) <= hLimit) wSign = sSign, done = true;
      }
      if (!done && toRight) {
        p.x = hLimit - maxWidth;
        shiftedX = true;
        if (screen.origin.x <= p.x) {
          wSign = sSign;
        } else if (!left && visible.origin.x + 1 <= p.x + current.size.width) {
          wSign = sSign;
        } else if (!(nb.displayBeyondRight && !nb.separateSpaces)) {
          p.x = std::max(visible.origin.x, rightEdgeFallback);
          wSign = 1;
        } else {
          p.x = visible.origin.x;
          wSign = sSign;
        }
      } else if (!done) {
        wSign = 1;
        if (!(p.x + target.size.width > right(screen) && p.x + current.size.width > right(screen))) {
          p.x = hLimit - maxWidth;
          shiftedX = true;
          if (screen.origin.x > p.x && (left || visible.origin.x + 1 > current.size.width + p.x)) {
            p.x = std::max(visible.origin.x, rightEdgeFallback);
          } else {
            const double alt = std::max(visible.origin.x, rightEdgeFallback);
            if (visible.origin.x <= target.origin.x &&
                std::abs(alt - target.origin.x) < std::abs(p.x - target.origin.x)) {
              p.x = alt;
            } else {
              wSign = sSign;
            }
          }
        }
      }
    }

    if (heightChanged && bottom(target) > vLimit) {
      if (below) {
        p.y = vLimit - maxHeight;
        shiftedY = true;
        if (visible.origin.y > p.y) {
          if (nb.separateSpaces) {
            p.y = std::max(visible.origin.y, extra + dH + bottom(screen) - current.size.height);
            hSign = 1;
          } else {
            p.y = visible.origin.y;
          }
        }
      } else if (bottom(target) > bottom(screen) && target.origin.y + current.size.height > bottom(screen)) {
        hSign = 1;
      } else {
        const double clearOfDockY = vLimit - maxHeight;
        const double overhangY = std::max(visible.origin.y, extra + dH + bottom(screen) - current.size.height);
        shiftedY = true;
        if (visible.origin.y > clearOfDockY ||
            std::abs(overhangY - target.origin.y) < std::abs(clearOfDockY - target.origin.y)) {
          p.y = overhangY;
          hSign = 1;
        } else {
          p.y = clearOfDockY;
        }
      }
    }

    if (wSign == -1 && nb.displayBeyondRight && p.x + current.size.width > rightLimit) {
      p.x = rightLimit - current.size.width;
      shiftedX = true;
      if (screen.origin.x > p.x && (left || visible.origin.x + 1 > p.x + current.size.width)) {
        p.x = visible.origin.x;
        interimSize.width = std::min(rightLimit - visible.origin.x, target.size.width);
        interW = true;
      }
    }
    if (hSign == -1 && below && p.y + current.size.height > bottomLimit) {
      p.y = bottomLimit - current.size.height;
      shiftedY = true;
      if (visible.origin.y > p.y) {
        p.y = visible.origin.y;
        interimSize.height = std::min(bottomLimit - 1 - visible.origin.y, target.size.height);
        interH = true;
      }
    }

    FinalStage f;
    if (shiftedX || shiftedY) {
      if (!shiftedX) {
        if (toRight && p.x + maxWidth > right(screen)) p.x = rightLimit - maxWidth;
        if (left && screen.origin.x > p.x) p.x = visible.origin.x;
      }
      if (!shiftedY) {
        if (below && p.y + maxHeight > bottom(screen)) p.y = bottomLimit - maxHeight;
        if (visible.origin.y > p.y) p.y = visible.origin.y;
      }
      if (w.position(p, false)) f.stagedPosition = true;
      if ((interW || interH) && w.size(interimSize, false)) f.stagedSize = true;
    }

    f.target = target, f.current = current, f.screen = screen, f.visible = visible, f.maxWidth = maxWidth,
    f.maxHeight = maxHeight;
    f.moved = moved, f.sizeDiffers = sized, f.readBackAfterSize = false;
    ok = runFinalStage(w, f, sv);
  }

  if (ok) {
    platform::runtime().sleep(kSettleWait);
  } else {
    qCDebug(lcCore) << "window frame not set; position refused:" << rep.positionRefused
                    << "size refused:" << rep.sizeRefused;
  }
  return ok;
}

}  // namespace MyMethod
