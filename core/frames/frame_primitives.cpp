#include "core/frames/frame_primitives.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/core_log.h"
#include "core/frames/frame_writes.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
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

bool FrameWriter::size(Size wanted, bool deciding) {
  const bool ok = platform::accessibility().setAttributeValue(element_, "AXSize", AXValue(wanted)) == AXError::Success;
  return record(ok, deciding, report_.sizeWritten, report_.sizeRefused);
}

std::optional<Size> FrameWriter::readSize() const {
  Size actual;
  if (platform::axCopySize(platform::accessibility(), element_, "AXSize", actual) != AXError::Success)
    return std::nullopt;
  return actual;
}

std::optional<Rect> FrameWriter::readFrame() const { return readWindowRefRect(element_); }

double extraBelowRoom(bool adjacentBelow) {
  if (!adjacentBelow) return 0;
  const std::int32_t code = systemVersion();
  return code >= kSystemVersion10_13 && code <= kSystemVersion10_15 ? 22 : 24;
}

Survey surveyDisplays(const Rect& screen, const Rect& visible, const Rect& current) {
  Survey sv;
  int count = 0;
  sv.neighbourhood = currentDisplayNeighbourhood(screen, current, &count);
  sv.multi = count >= 2;
  sv.limits = computeFrameLimits(screen, visible, sv.neighbourhood);
  sv.extra = extraBelowRoom(sv.neighbourhood.displayAdjacentBelow);
  return sv;
}

bool crossesNeighbour(const Rect& r, const Rect& screen, const Survey& sv) {
  if (!sv.multi) return false;
  return (r.origin.x < screen.origin.x && sv.neighbourhood.displayToLeft()) ||
         (right(r) > right(screen) && sv.neighbourhood.displayToRight()) ||
         (bottom(r) > bottom(screen) && sv.neighbourhood.displayBelow());
}

void keepInsideVisible(FrameWriter& w, Rect& target, const Rect& visible) {
  Size actual = target.size;
  if (auto read = w.readSize()) actual = *read;
  // An application with a larger minimum size than asked would otherwise hang over the edge.
  const double x = target.origin.x + actual.width > right(visible) ? right(visible) - actual.width : target.origin.x;
  target.origin.x = std::max(visible.origin.x, x);
  const double y =
      target.origin.y + actual.height > bottom(visible) ? bottom(visible) - actual.height : target.origin.y;
  target.origin.y = std::max(visible.origin.y, y);
}

bool runFinalStage(FrameWriter& w, FinalStage& f, const Survey& sv) {
  const DisplayNeighbourhood& nb = sv.neighbourhood;
  const FrameLimits& limits = sv.limits;
  Rect& target = f.target;
  Rect& current = f.current;
  auto sizeStillDiffers = [&] {
    return std::abs(target.size.width - current.size.width) >= f.widthTolerance ||
           std::abs(target.size.height - current.size.height) >= f.heightTolerance;
  };

  // Nothing staged yet: keep the window off the neighbours' edges on its way to the target.
  if (!f.stagedPosition && sv.multi) {
    Point p = target.origin;
    bool corrected = false;
    if (nb.displayToRight() && p.x + f.maxWidth > right(f.screen))
      p.x = limits.rightLimit - f.maxWidth, corrected = true;
    if (nb.displayToLeft() && f.screen.origin.x > p.x) p.x = f.visible.origin.x, corrected = true;
    if (nb.displayBelow() && p.y + f.maxHeight > bottom(f.screen))
      p.y = limits.bottomLimit - f.maxHeight, corrected = true;
    if (f.visible.origin.y > p.y) p.y = f.visible.origin.y, corrected = true;
    if (corrected && w.position(p, false)) f.stagedPosition = true;
  }

  bool ok = false;
  if (f.stagedPosition || f.stagedSize) {
    platform::runtime().sleep(kSettleWait);
    if (f.stagedSize) {
      if (auto frame = w.readFrame()) current = *frame;
      f.moved = movedBetween(target, current);
      f.sizeDiffers = sizeStillDiffers();
    }
    if (f.sizeDiffers && w.size(target.size)) {
      ok = true;
      if (f.readBackAfterSize) {
        keepInsideVisible(w, target, f.visible);
        f.moved = movedBetween(target, current);
      }
    }
    if ((f.moved || f.stagedPosition) && w.position(target.origin)) ok = true;
    return ok;
  }

  // A window taller than the visible frame gets its size first, so that the position write is not
  // clamped against the bottom of the display.
  if (current.size.height > f.visible.size.height && f.sizeDiffers && w.size(target.size)) {
    ok = true;
    if (auto frame = w.readFrame()) current = *frame;
    f.moved = movedBetween(target, current);
    f.sizeDiffers = sizeStillDiffers();
  }
  if (f.moved && w.position(target.origin)) {
    ok = true;
    if (nb.windowOnOtherDisplay && f.sizeDiffers) platform::runtime().sleep(kOtherDisplayWait);
  }
  if (f.sizeDiffers && w.size(target.size)) ok = true;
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

  Rect target = args.newWindowRect;
  Rect current = args.windowRect;
  const Rect screen = args.windowScreenRect;
  const Rect visible = args.windowVisibleScreenRect;
  const double widthTolerance = args.maximize ? static_cast<double>(args.widthDelta) : 1.0;
  const double heightTolerance = args.maximize ? static_cast<double>(args.heightDelta) : 1.0;

  bool moved = movedBetween(target, current);
  const double dw = target.size.width - current.size.width;
  const double dh = target.size.height - current.size.height;
  const bool widthChanged = std::abs(dw) >= widthTolerance;
  const bool heightChanged = std::abs(dh) >= heightTolerance;
  const bool narrower = dw <= -1;
  const bool shorter = heightChanged && dh <= -1;

  FrameWriter w(element, rep);
  if (!widthChanged && !heightChanged) {
    if (!moved) return false;
    const bool ok = setWindowRefPosition(element, target.origin);
    (ok ? rep.positionWritten : rep.positionRefused) = true;
    return ok;
  }

  const Survey sv = surveyDisplays(screen, visible, current);
  const DisplayNeighbourhood& nb = sv.neighbourhood;
  const double rightLimit = sv.limits.rightLimit, bottomLimit = sv.limits.bottomLimit;
  const double maxWidth = std::max(target.size.width, current.size.width),
               maxHeight = std::max(target.size.height, current.size.height);
  const double minWidth = std::min(target.size.width, current.size.width),
               minHeight = std::min(target.size.height, current.size.height);
  const bool left = nb.displayToLeft(), toRight = nb.displayToRight(), below = nb.displayBelow();

  // The target position with the current size must not reach over onto a neighbour, and the
  // current size must not poke out of the display more than the new one will.
  const Rect targetAtCurrentSize(target.origin.x, target.origin.y, current.size.width, current.size.height);
  const Rect insideScreen = platform::rectIntersection(targetAtCurrentSize, screen);
  const double insideW = platform::rectIsNull(insideScreen) ? 0 : insideScreen.size.width;
  const double insideH = platform::rectIsNull(insideScreen) ? 0 : insideScreen.size.height;
  const bool moveFirst = !(right(target) > rightLimit && widthChanged) &&
                         !(bottom(target) > bottomLimit && heightChanged) &&
                         !crossesNeighbour(targetAtCurrentSize, screen, sv) && insideW <= target.size.width &&
                         insideH <= target.size.height;
  const bool resizeFirst = !(current.origin.x + target.size.width > rightLimit &&
                             current.origin.x + minWidth <= right(screen) && widthChanged) &&
                           current.origin.x + minWidth > visible.origin.x &&
                           !(current.origin.y + target.size.height > bottomLimit &&
                             current.origin.y + minHeight <= bottom(screen) && heightChanged) &&
                           current.origin.y >= visible.origin.y && bottom(current) <= bottom(visible) &&
                           !crossesNeighbour(current, screen, sv);
  const bool largerFits = !(target.origin.x + maxWidth > rightLimit && widthChanged) &&
                          !(target.origin.y + maxHeight > bottomLimit && heightChanged);

  bool ok = false;
  if (moveFirst || (!resizeFirst && largerFits)) {
    if (moved && w.position(target.origin)) {
      ok = true;
      if (nb.windowOnOtherDisplay) platform::runtime().sleep(kOtherDisplayWait);
    }
    if (w.size(target.size)) ok = true;
  } else if (resizeFirst) {
    if (w.size(target.size)) {
      ok = true;
      if (!args.maximize && sv.multi) {
        keepInsideVisible(w, target, visible);
        moved = movedBetween(target, current);
      }
    }
    if (moved && w.position(target.origin)) ok = true;
  } else {
    // Staged move: first to a position (and size) from which the final writes cannot push the
    // window over a neighbouring display or under the Dock.
    FinalStage f;
    f.screen = screen, f.visible = visible, f.widthTolerance = widthTolerance, f.heightTolerance = heightTolerance,
    f.maxWidth = maxWidth, f.maxHeight = maxHeight;
    f.readBackAfterSize = !args.maximize && sv.multi;
    Point p = target.origin;
    Size interimSize = target.size;
    const bool wShrink = narrower && widthChanged;
    const double dW = wShrink ? current.size.width - target.size.width : 1;
    const double dH = shorter ? current.size.height - target.size.height : 1;
    bool shiftedX = false, interW = false, interH = false;
    enum class Next { Write, RightDock, BottomDock } next;

    // window at x=30 w=890 on a 1440-wide display with another to its right: stage at 1416-890
    if (nb.displayBeyondRight && wShrink && target.origin.x + current.size.width > rightLimit) {
      p.x = rightLimit - current.size.width;
      shiftedX = true;
      if (screen.origin.x > p.x && (left || visible.origin.x + 1 > rightLimit)) {
        p.x = visible.origin.x;
        interimSize.width = std::min(rightLimit - visible.origin.x, target.size.width);
        interW = true;
      }
    }
    if (below && shorter && target.origin.y + current.size.height > bottomLimit) {
      p.y = bottomLimit - current.size.height;
      if (visible.origin.y > p.y) {
        p.y = visible.origin.y;
        interimSize.height = std::min(bottomLimit - 1 - visible.origin.y, target.size.height);
        interH = true;
      }
      if (!shiftedX) {
        if (toRight && p.x + maxWidth > right(screen)) p.x = rightLimit - maxWidth;
        if (left && screen.origin.x > p.x) p.x = visible.origin.x;
      }
      next = Next::Write;
    } else if (shiftedX) {
      const double ty =
          below && target.origin.y + maxHeight > bottom(screen) ? bottomLimit - maxHeight : target.origin.y;
      p.y = visible.origin.y > ty ? visible.origin.y : ty;
      next = Next::Write;
    } else {
      next = widthChanged && sv.limits.dockAtRight ? Next::RightDock : Next::BottomDock;
    }

    if (next == Next::Write) {
      if (widthChanged && sv.limits.dockAtRight && right(target) >= right(visible) &&
          right(screen) + dW >= target.origin.x + current.size.width) {
        const double clearOfDockX = right(visible) - 1 - maxWidth;
        std::optional<double> x;
        if (clearOfDockX >= visible.origin.x) {
          x = clearOfDockX;
        } else if (nb.separateSpaces || !nb.displayBeyondRight) {
          x = std::max(visible.origin.x, right(screen) + dW - current.size.width);
        } else if (!left && current.size.width + clearOfDockX > visible.origin.x) {
          x = clearOfDockX;
        }
        if (x) p.x = *x, interimSize.width = current.size.width, interW = false;
      } else if (sv.limits.dockAtBottom && heightChanged && bottom(target) >= bottom(visible)) {
        const double lim = bottom(screen) + dH + sv.extra;
        if (lim >= target.origin.y + current.size.height) {
          const double clearOfDockY = bottom(visible) - 1 - maxHeight;
          std::optional<double> y;
          if (clearOfDockY >= visible.origin.y) {
            y = clearOfDockY;
          } else if (nb.separateSpaces || !below) {
            y = std::max(visible.origin.y, lim - current.size.height);
          }
          if (y) p.y = *y, interimSize.height = current.size.height, interH = false;
        }
      }
      if (w.position(p, false)) f.stagedPosition = true;
      if ((interW || interH) && w.size(interimSize, false)) f.stagedSize = true;
    } else if (next == Next::RightDock) {
      if (right(target) >= right(visible) && right(screen) + dW >= target.origin.x + current.size.width) {
        const double clearOfDockX = right(visible) - 1 - maxWidth;
        std::optional<double> x;
        if (clearOfDockX >= visible.origin.x) {
          x = clearOfDockX;
        } else if (!nb.separateSpaces && nb.displayBeyondRight) {
          if (!left && current.size.width + clearOfDockX > visible.origin.x) x = clearOfDockX;
        } else {
          x = std::max(visible.origin.x, right(screen) + dW - current.size.width);
        }
        if (x) {
          double y = below && target.origin.y + maxHeight > bottom(screen) ? bottomLimit - maxHeight : target.origin.y;
          if (visible.origin.y > y) y = visible.origin.y;
          if (w.position(Point{*x, y}, false)) f.stagedPosition = true;
        }
      }
    } else if (sv.limits.dockAtBottom && heightChanged && bottom(target) >= bottom(visible)) {
      const double lim = bottom(screen) + dH + sv.extra;
      if (lim >= target.origin.y + current.size.height) {
        const double clearOfDockY = bottom(visible) - 1 - maxHeight;
        std::optional<double> y;
        if (clearOfDockY >= visible.origin.y) {
          y = clearOfDockY;
        } else if (nb.separateSpaces || !below) {
          y = std::max(visible.origin.y, lim - current.size.height);
        }
        if (y) {
          double x = toRight && target.origin.x + maxWidth > right(screen) ? rightLimit - maxWidth : target.origin.x;
          if (left && screen.origin.x > x) x = visible.origin.x;
          if (w.position(Point{x, *y}, false)) f.stagedPosition = true;
        }
      }
    }

    f.target = target, f.current = current, f.moved = moved, f.sizeDiffers = true;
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
