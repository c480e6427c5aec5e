#include "core/frames/frame_primitives.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/frames/frame_writes.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/runtime.h"

namespace MyMethod {

using platform::AXElement;
using platform::AXError;
using platform::AXValue;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace frame_detail {

bool FrameWriter::record(bool ok, bool deciding, bool& written, bool& refused) {
  if (deciding) {
    (ok ? written : refused) = true;
  } else if (ok) {
    report_.staged = true;
  }
  return ok;
}

bool FrameWriter::position(Point p, bool deciding) {
  const bool ok = platform::accessibility().setAttributeValue(element_, "AXPosition", AXValue(p)) == AXError::Success;
  return record(ok, deciding, report_.positionWritten, report_.positionRefused);
}

bool FrameWriter::size(Size s, bool deciding) {
  const bool ok = platform::accessibility().setAttributeValue(element_, "AXSize", AXValue(s)) == AXError::Success;
  return record(ok, deciding, report_.sizeWritten, report_.sizeRefused);
}

std::optional<Size> FrameWriter::readSize() const {
  Size s;
  if (platform::axCopySize(platform::accessibility(), element_, "AXSize", s) != AXError::Success) return std::nullopt;
  return s;
}

std::optional<Rect> FrameWriter::readFrame() const { return readWindowRefRect(element_); }

double extraBelowRoom(bool adjacentBelow) {
  if (!adjacentBelow) return 0;
  const std::int32_t code = systemVersion();
  return code >= 13 && code <= 15 ? 22 : 24;
}

Survey surveyDisplays(const Rect& s, const Rect& v, const Rect& o) {
  Survey sv;
  int count = 0;
  sv.n = currentDisplayNeighbourhood(s, o, &count);
  sv.multi = count >= 2;
  sv.limits = computeFrameLimits(s, v, sv.n);
  sv.extra = extraBelowRoom(sv.n.displayAdjacentBelow);
  return sv;
}

bool crossesNeighbour(const Rect& r, const Rect& s, const Survey& sv) {
  if (!sv.multi) return false;
  return (r.origin.x < s.origin.x && sv.n.displayToLeft()) || (right(r) > right(s) && sv.n.displayToRight()) ||
         (bottom(r) > bottom(s) && sv.n.displayBelow());
}

void keepInsideVisible(FrameWriter& w, Rect& n, const Rect& v) {
  Size actual = n.size;
  if (auto read = w.readSize()) actual = *read;
  // An application with a larger minimum size than asked would otherwise hang over the edge.
  const double x = n.origin.x + actual.width > right(v) ? right(v) - actual.width : n.origin.x;
  n.origin.x = std::max(v.origin.x, x);
  const double y = n.origin.y + actual.height > bottom(v) ? bottom(v) - actual.height : n.origin.y;
  n.origin.y = std::max(v.origin.y, y);
}

bool runFinalStage(FrameWriter& w, FinalStage& f, const Survey& sv) {
  const DisplayNeighbourhood& nb = sv.n;
  const FrameLimits& l = sv.limits;
  Rect& n = f.n;
  Rect& o = f.o;
  auto sizeStillDiffers = [&] {
    return std::abs(n.size.width - o.size.width) >= f.tw || std::abs(n.size.height - o.size.height) >= f.th;
  };

  // Nothing staged yet: keep the window off the neighbours' edges on its way to the target.
  if (!f.stagedPosition && sv.multi) {
    Point p = n.origin;
    bool corrected = false;
    if (nb.displayToRight() && p.x + f.maxW > right(f.s)) p.x = l.rightLimit - f.maxW, corrected = true;
    if (nb.displayToLeft() && f.s.origin.x > p.x) p.x = f.v.origin.x, corrected = true;
    if (nb.displayBelow() && p.y + f.maxH > bottom(f.s)) p.y = l.bottomLimit - f.maxH, corrected = true;
    if (f.v.origin.y > p.y) p.y = f.v.origin.y, corrected = true;
    if (corrected && w.position(p, false)) f.stagedPosition = true;
  }

  bool ok = false;
  if (f.stagedPosition || f.stagedSize) {
    platform::runtime().sleep(kSettleWait);
    if (f.stagedSize) {
      if (auto frame = w.readFrame()) o = *frame;
      f.moved = movedBetween(n, o);
      f.sizeDiffers = sizeStillDiffers();
    }
    if (f.sizeDiffers && w.size(n.size)) {
      ok = true;
      if (f.readBackAfterSize) {
        keepInsideVisible(w, n, f.v);
        f.moved = movedBetween(n, o);
      }
    }
    if ((f.moved || f.stagedPosition) && w.position(n.origin)) ok = true;
    return ok;
  }

  // A window taller than the visible frame gets its size first, so that the position write is not
  // clamped against the bottom of the display.
  if (o.size.height > f.v.size.height && f.sizeDiffers && w.size(n.size)) {
    ok = true;
    if (auto frame = w.readFrame()) o = *frame;
    f.moved = movedBetween(n, o);
    f.sizeDiffers = sizeStillDiffers();
  }
  if (f.moved && w.position(n.origin)) {
    ok = true;
    if (nb.windowOnOtherDisplay && f.sizeDiffers) platform::runtime().sleep(kOtherDisplayWait);
  }
  if (f.sizeDiffers && w.size(n.size)) ok = true;
  return ok;
}

}  // namespace frame_detail

using namespace frame_detail;

std::optional<Rect> readWindowRefRect(const AXElement& element) {
  if (!element) return std::nullopt;
  Rect r;
  if (platform::axCopyRect(platform::accessibility(), element, "AXFrame", r) != AXError::Success) return std::nullopt;
  return r;
}

Rect getWindowRefRect(const AXElement& element) { return readWindowRefRect(element).value_or(Rect()); }

bool setWindowRefPosition(const AXElement& element, Point position) {
  if (!element) return false;
  if (platform::accessibility().setAttributeValue(element, "AXPosition", AXValue(position)) != AXError::Success)
    return false;
  platform::runtime().sleep(kSettleWait);
  return true;
}

bool setWindowRefSize(const AXElement& element, Size size) {
  if (!element) return false;
  if (platform::accessibility().setAttributeValue(element, "AXSize", AXValue(size)) != AXError::Success) return false;
  platform::runtime().sleep(kSettleWait);
  return true;
}

bool setWindowRefRect(const AXElement& element, const WindowFrameArgumentRecord& args, FrameWriteReport* report) {
  FrameWriteReport local;
  FrameWriteReport& rep = report ? *report : local;
  rep = FrameWriteReport{};
  if (!element) return false;

  Rect n = args.newWindowRect;
  Rect o = args.windowRect;
  const Rect s = args.windowScreenRect;
  const Rect v = args.windowVisibleScreenRect;
  const double tw = args.maximize ? static_cast<double>(args.widthDelta) : 1.0;
  const double th = args.maximize ? static_cast<double>(args.heightDelta) : 1.0;

  bool moved = movedBetween(n, o);
  const double dw = n.size.width - o.size.width;
  const double dh = n.size.height - o.size.height;
  const bool widthChanged = std::abs(dw) >= tw;
  const bool heightChanged = std::abs(dh) >= th;
  const bool narrower = dw <= -1;
  const bool shorter = heightChanged && dh <= -1;

  FrameWriter w(element, rep);
  if (!widthChanged && !heightChanged) {
    if (!moved) return false;
    const bool ok = setWindowRefPosition(element, n.origin);
    (ok ? rep.positionWritten : rep.positionRefused) = true;
    return ok;
  }

  const Survey sv = surveyDisplays(s, v, o);
  const DisplayNeighbourhood& nb = sv.n;
  const double rL = sv.limits.rightLimit, bL = sv.limits.bottomLimit;
  const double M = std::max(n.size.width, o.size.width), MH = std::max(n.size.height, o.size.height);
  const double m = std::min(n.size.width, o.size.width), mh = std::min(n.size.height, o.size.height);
  const bool left = nb.displayToLeft(), toRight = nb.displayToRight(), below = nb.displayBelow();

  // The target position with the current size must not reach over onto a neighbour, and the
  // current size must not poke out of the display more than the new one will.
  const Rect t(n.origin.x, n.origin.y, o.size.width, o.size.height);
  const Rect tInside = platform::rectIntersection(t, s);
  const double insideW = platform::rectIsNull(tInside) ? 0 : tInside.size.width;
  const double insideH = platform::rectIsNull(tInside) ? 0 : tInside.size.height;
  const bool moveFirst = !(right(n) > rL && widthChanged) && !(bottom(n) > bL && heightChanged) &&
                         !crossesNeighbour(t, s, sv) && insideW <= n.size.width && insideH <= n.size.height;
  const bool resizeFirst =
      !(o.origin.x + n.size.width > rL && o.origin.x + m <= right(s) && widthChanged) &&
      o.origin.x + m > v.origin.x &&
      !(o.origin.y + n.size.height > bL && o.origin.y + mh <= bottom(s) && heightChanged) &&
      o.origin.y >= v.origin.y && bottom(o) <= bottom(v) && !crossesNeighbour(o, s, sv);
  const bool largerFits = !(n.origin.x + M > rL && widthChanged) && !(n.origin.y + MH > bL && heightChanged);

  bool ok = false;
  if (moveFirst || (!resizeFirst && largerFits)) {
    if (moved && w.position(n.origin)) {
      ok = true;
      if (nb.windowOnOtherDisplay) platform::runtime().sleep(kOtherDisplayWait);
    }
    if (w.size(n.size)) ok = true;
  } else if (resizeFirst) {
    if (w.size(n.size)) {
      ok = true;
      if (!args.maximize && sv.multi) {
        keepInsideVisible(w, n, v);
        moved = movedBetween(n, o);
      }
    }
    if (moved && w.position(n.origin)) ok = true;
  } else {
    // Staged move: first to a position (and size) from which the final writes cannot push the
    // window over a neighbouring display or under the Dock.
    FinalStage f;
    f.s = s, f.v = v, f.tw = tw, f.th = th, f.maxW = M, f.maxH = MH;
    f.readBackAfterSize = !args.maximize && sv.multi;
    Point p = n.origin;
    Size z = n.size;
    const bool wShrink = narrower && widthChanged;
    const double dW = wShrink ? o.size.width - n.size.width : 1;
    const double dH = shorter ? o.size.height - n.size.height : 1;
    bool shiftedX = false, interW = false, interH = false;
    enum class Next { Write, RightDock, BottomDock } next;

    // window at x=30 w=890 on a 1440-wide display with another to its right: stage at 1416-890
    if (nb.displayBeyondRight && wShrink && n.origin.x + o.size.width > rL) {
      p.x = rL - o.size.width;
      shiftedX = true;
      if (s.origin.x > p.x && (left || v.origin.x + 1 > rL)) {
        p.x = v.origin.x;
        z.width = std::min(rL - v.origin.x, n.size.width);
        interW = true;
      }
    }
    if (below && shorter && n.origin.y + o.size.height > bL) {
      p.y = bL - o.size.height;
      if (v.origin.y > p.y) {
        p.y = v.origin.y;
        z.height = std::min(bL - 1 - v.origin.y, n.size.height);
        interH = true;
      }
      if (!shiftedX) {
        if (toRight && p.x + M > right(s)) p.x = rL - M;
        if (left && s.origin.x > p.x) p.x = v.origin.x;
      }
      next = Next::Write;
    } else if (shiftedX) {
      const double ty = below && n.origin.y + MH > bottom(s) ? bL - MH : n.origin.y;
      p.y = v.origin.y > ty ? v.origin.y : ty;
      next = Next::Write;
    } else {
      next = widthChanged && sv.limits.dockAtRight ? Next::RightDock : Next::BottomDock;
    }

    if (next == Next::Write) {
      if (widthChanged && sv.limits.dockAtRight && right(n) >= right(v) && right(s) + dW >= n.origin.x + o.size.width) {
        const double x6 = right(v) - 1 - M;
        std::optional<double> x;
        if (x6 >= v.origin.x) {
          x = x6;
        } else if (nb.separateSpaces || !nb.displayBeyondRight) {
          x = std::max(v.origin.x, right(s) + dW - o.size.width);
        } else if (!left && o.size.width + x6 > v.origin.x) {
          x = x6;
        }
        if (x) p.x = *x, z.width = o.size.width, interW = false;
      } else if (sv.limits.dockAtBottom && heightChanged && bottom(n) >= bottom(v)) {
        const double lim = bottom(s) + dH + sv.extra;
        if (lim >= n.origin.y + o.size.height) {
          const double y2 = bottom(v) - 1 - MH;
          std::optional<double> y;
          if (y2 >= v.origin.y) {
            y = y2;
          } else if (nb.separateSpaces || !below) {
            y = std::max(v.origin.y, lim - o.size.height);
          }
          if (y) p.y = *y, z.height = o.size.height, interH = false;
        }
      }
      if (w.position(p, false)) f.stagedPosition = true;
      if ((interW || interH) && w.size(z, false)) f.stagedSize = true;
    } else if (next == Next::RightDock) {
      if (right(n) >= right(v) && right(s) + dW >= n.origin.x + o.size.width) {
        const double x5 = right(v) - 1 - M;
        std::optional<double> x;
        if (x5 >= v.origin.x) {
          x = x5;
        } else if (!nb.separateSpaces && nb.displayBeyondRight) {
          if (!left && o.size.width + x5 > v.origin.x) x = x5;
        } else {
          x = std::max(v.origin.x, right(s) + dW - o.size.width);
        }
        if (x) {
          double y = below && n.origin.y + MH > bottom(s) ? bL - MH : n.origin.y;
          if (v.origin.y > y) y = v.origin.y;
          if (w.position(Point{*x, y}, false)) f.stagedPosition = true;
        }
      }
    } else if (sv.limits.dockAtBottom && heightChanged && bottom(n) >= bottom(v)) {
      const double lim = bottom(s) + dH + sv.extra;
      if (lim >= n.origin.y + o.size.height) {
        const double y2 = bottom(v) - 1 - MH;
        std::optional<double> y;
        if (y2 >= v.origin.y) {
          y = y2;
        } else if (nb.separateSpaces || !below) {
          y = std::max(v.origin.y, lim - o.size.height);
        }
        if (y) {
          double x = toRight && n.origin.x + M > right(s) ? rL - M : n.origin.x;
          if (left && s.origin.x > x) x = v.origin.x;
          if (w.position(Point{x, *y}, false)) f.stagedPosition = true;
        }
      }
    }

    f.n = n, f.o = o, f.moved = moved, f.sizeDiffers = true;
    ok = runFinalStage(w, f, sv);
  }

  if (ok) platform::runtime().sleep(kSettleWait);
  return ok;
}

bool disableEnhancedUserInterface(const AXElement& application) {
  if (!application) return false;
  platform::Accessibility& ax = platform::accessibility();
  AXValue value;
  if (ax.copyAttributeValue(application, "AXEnhancedUserInterface", value) != AXError::Success) return false;
  // Only a real Boolean true counts; a number or anything else reads as off.
  if (value.type() != AXValue::Type::Boolean || !*value.boolean()) return false;
  ax.setAttributeValue(application, "AXEnhancedUserInterface", AXValue(false));
  return true;
}

void enableEnhancedUserInterface(const AXElement& application) {
  if (!application) return;
  platform::accessibility().setAttributeValue(application, "AXEnhancedUserInterface", AXValue(true));
}

}  // namespace MyMethod
