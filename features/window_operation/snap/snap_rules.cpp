#include "features/window_operation/snap/snap_rules.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/window_rect_type.h"
#include "core/operations/operation_catalogue.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/single_precision.h"
#include "settings/window_snap_assignment.h"

namespace WindowOperation {

namespace {

using platform::Point;
using platform::Rect;

// Bounds included, as every snap rectangle.
bool snapRulesHolds(const Rect& r, Point p) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

bool snapRulesMeets(const Rect& a, const Rect& b) {
  return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
         a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

bool within(double v, double low, double high) { return v >= low && v <= high; }

// Which of two sides moved along one axis when only that axis's extent changed: `near` is the kind
// of the side at the origin (top or left), `far` the other. Nothing when neither can be told.
int snapChangedSide(double pressedOrigin, double pressedLength, double nowOrigin, double nowLength, double point,
                    int near, int far) {
  if (std::fabs(nowOrigin - pressedOrigin) < 1) return far;
  if (std::fabs((nowOrigin + nowLength) - (pressedOrigin + pressedLength)) < 1) return near;
  const double end = pressedOrigin + pressedLength;
  if (point >= pressedOrigin + pressedLength / 2 && within(point, end - 15, end + 15)) return far;
  if (within(point, pressedOrigin - 15, pressedOrigin + 15)) return near;
  return kSnapDragNone;
}

}  // namespace

SnapDragStart snapDragStart(const Rect& pressed, const Rect& now, Point point, bool sideDrags) {
  SnapDragStart out;
  const double dx = now.origin.x - pressed.origin.x, dy = now.origin.y - pressed.origin.y;
  const double dw = now.size.width - pressed.size.width, dh = now.size.height - pressed.size.height;
  const bool sameWidth = std::fabs(dw) < 1, sameHeight = std::fabs(dh) < 1;
  if ((std::fabs(dx) >= 1 || std::fabs(dy) >= 1) && sameWidth && sameHeight) {
    out.kind = kSnapDragMove;
  } else if (sameWidth && !sameHeight) {
    if (sideDrags && within(point.x, pressed.origin.x + 15, pressed.origin.x + pressed.size.width - 15)) {
      out.kind = snapChangedSide(pressed.origin.y, pressed.size.height, now.origin.y, now.size.height, point.y,
                                 kSnapDragTop, kSnapDragBottom);
    }
  } else if (!sameWidth && sameHeight) {
    if (sideDrags && within(point.y, pressed.origin.y + 15, pressed.origin.y + pressed.size.height - 15)) {
      out.kind = snapChangedSide(pressed.origin.x, pressed.size.width, now.origin.x, now.size.width, point.x,
                                 kSnapDragLeft, kSnapDragRight);
    }
  }
  if (out.kind == kSnapDragNone && (std::fabs(dw) > 1 || std::fabs(dh) > 1)) out.resizing = true;
  return out;
}

Rect snapCorrectedStartRect(const Rect& corrected, const Rect& pressed, const Rect& after, Point delta) {
  if (platform::rectIsEmpty(after)) return corrected;
  if (std::fabs(corrected.size.width - after.size.width) < 1 &&
      std::fabs(corrected.size.height - after.size.height) < 1 &&
      std::fabs(corrected.origin.x - after.origin.x) <= std::fabs(delta.x) + 2 &&
      std::fabs(corrected.origin.y - after.origin.y) <= std::fabs(delta.y) + 2) {
    return after;
  }
  // Whether a span (origin, length) meets either end of `after`'s span on that axis.
  auto meets = [](double origin, double length, double afterOrigin, double afterLength) {
    return std::fabs(origin - afterOrigin) < 1 || std::fabs(origin + length - (afterOrigin + afterLength)) < 1;
  };
  Rect out = corrected;
  if (!meets(corrected.origin.x, corrected.size.width, after.origin.x, after.size.width) &&
      meets(pressed.origin.x, pressed.size.width, after.origin.x, after.size.width)) {
    out.origin.x = pressed.origin.x;
  }
  if (!meets(corrected.origin.y, corrected.size.height, after.origin.y, after.size.height) &&
      meets(pressed.origin.y, pressed.size.height, after.origin.y, after.size.height)) {
    out.origin.y = pressed.origin.y;
  }
  return out;
}

bool snapRestoreAcceptsType(std::int64_t type) {
  const std::int64_t t = type >= 1000 ? type - 1000 : type;
  auto in = [t](std::int64_t lo, std::int64_t hi) { return t >= lo && t <= hi; };
  return in(1, 4) || in(6, 10) || in(13, 34) || in(36, 44) || in(46, 54) || in(56, 59) || in(61, 70) || in(80, 83) ||
         in(101, 104) || in(106, 109) || in(113, 119) || in(161, 170) || in(201, 204) || in(206, 210) || in(215, 219) ||
         in(261, 270) || in(280, 283);
}

bool snapRestoreWindowInPlace(std::int64_t type, const Rect& drag, const Rect& dragBeforeCorrection, const Rect& after,
                              const Rect& margin) {
  const int t = static_cast<int>(type >= 1000 ? type - 1000 : type);
  auto anchored = [&](const Rect& r) {
    return MyMethod::windowRectTypeEqualRects(t, after, r) && MyMethod::windowRectTypeEqualRects(t, margin, r);
  };
  if (MyMethod::rectsNearlyEqual(drag, after, 2.0, 2.0) || anchored(drag)) return true;
  if (platform::rectIsEmpty(dragBeforeCorrection)) return false;
  return MyMethod::rectsNearlyEqual(dragBeforeCorrection, after, 2.0, 2.0) || anchored(dragBeforeCorrection);
}

Point snapRestoreFollowPointer(Point pressed, Point pointer, const Rect& before, const Rect& restored,
                               const Rect& visible) {
  auto roundAway = [](double v) { return std::round(v); };
  double x = roundAway(pointer.x - (pressed.x - before.origin.x) * restored.size.width / before.size.width);
  const double dy = pressed.y - before.origin.y;
  double y =
      std::fabs(dy) < 50 ? pointer.y - dy : roundAway(pointer.y - dy * restored.size.height / before.size.height);
  if (x + restored.size.width > visible.origin.x + visible.size.width)
    x = visible.origin.x + visible.size.width - restored.size.width;
  x = std::max(visible.origin.x, x);
  y = std::max(visible.origin.y, y);
  return Point{x, y};
}

std::optional<SnapScreenHit> snapScreenUnderPointer(const std::vector<Rect>& frames, Point pointer) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (snapRulesHolds(frames[i], pointer)) return SnapScreenHit{i, false};
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Rect& f = frames[i];
    const Rect grown(f.origin.x - 1, f.origin.y - 1, f.size.width + 2, f.size.height + 2);
    if (snapRulesHolds(grown, pointer)) return SnapScreenHit{i, true};
  }
  return std::nullopt;
}

SnapNeighbours snapNeighbours(const std::vector<Rect>& frames, std::size_t index) {
  SnapNeighbours n;
  if (index >= frames.size()) return n;
  const Rect& f = frames[index];
  const double x = f.origin.x, y = f.origin.y, w = f.size.width, h = f.size.height;
  const Rect above(x, y + h, w, 10), left(x - 10, y, 10, h), right(x + w, y, 10, h), below(x, y - 10, w, 10);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i == index) continue;
    n.above = n.above || snapRulesMeets(frames[i], above);
    n.left = n.left || snapRulesMeets(frames[i], left);
    n.right = n.right || snapRulesMeets(frames[i], right);
    n.below = n.below || snapRulesMeets(frames[i], below);
  }
  return n;
}

int snapZoneCode(const SnapZoneInput& in, Point p) {
  const double x = in.frame.origin.x, y = in.frame.origin.y, w = in.frame.size.width, h = in.frame.size.height;
  const double grow = in.rim ? 1 : 0;
  auto thickness = [&](bool neighbour) { return (neighbour ? in.menuBarHeight : 5.0) + grow; };
  const double T = thickness(in.neighbours.above), B = thickness(in.neighbours.below);
  const double L = thickness(in.neighbours.left), R = thickness(in.neighbours.right);
  double c = in.kind == kSnapDragMove ? in.cornerLength : 0;
  if (c > 0) c += grow;
  // On the rim the zones lie on the frame grown by 1 pt, which is where the pointer is.
  const double X = x - grow, Y = y - grow, W = w + 2 * grow, H = h + 2 * grow;
  const int k = in.kind;
  if ((k == kSnapDragMove || k == kSnapDragTop) && snapRulesHolds(Rect(X + c, Y + H - T, W - 2 * c, T), p)) return 3;
  if ((k == kSnapDragMove || k == kSnapDragLeft) && snapRulesHolds(Rect(X, Y + c, L, H - 2 * c), p)) return 1;
  if ((k == kSnapDragMove || k == kSnapDragRight) && snapRulesHolds(Rect(X + W - R, Y + c, R, H - 2 * c), p)) {
    return 2;
  }
  if ((k == kSnapDragMove || k == kSnapDragBottom) && snapRulesHolds(Rect(X + c, Y, W - 2 * c, B), p)) return 4;
  if (k != kSnapDragMove) return 0;
  if (snapRulesHolds(Rect(X, Y + H - c, L, c), p) || snapRulesHolds(Rect(X, Y + H - T, c, T), p)) return 5;
  if (snapRulesHolds(Rect(X + W - R, Y + H - c, R, c), p) || snapRulesHolds(Rect(X + W - c, Y + H - T, c, T), p)) {
    return 7;
  }
  if (snapRulesHolds(Rect(X, Y, L, c), p) || snapRulesHolds(Rect(X, Y, c, B), p)) return 6;
  if (snapRulesHolds(Rect(X + W - R, Y, R, c), p) || snapRulesHolds(Rect(X + W - c, Y, c, B), p)) return 8;
  return 0;
}

bool snapNeighbourBeyond(int code, const SnapNeighbours& n) {
  switch (code) {
    case 1: return n.left;
    case 2: return n.right;
    case 3: return n.above;
    case 4: return n.below;
    case 5: return n.left || n.above;
    case 6: return n.below || n.left;
    case 7: return n.above || n.right;
    case 8: return n.below || n.right;
    default: return false;
  }
}

int snapSegmentCode(int code, int sideType, const Rect& frame, Point p) {
  if (code < 1 || code > 4 || (sideType != 1 && sideType != 2)) return code;
  // Computed in single precision, as the snap bar and the preview compute them.
  const float x = static_cast<float>(frame.origin.x), y = static_cast<float>(frame.origin.y);
  const float w = static_cast<float>(frame.size.width), h = static_cast<float>(frame.size.height);
  const bool horizontal = code == 3 || code == 4;
  if (sideType == 1) {
    if (horizontal) {
      const double m = roundSingle(x + w / 2);
      if (code == 3) return p.x <= m ? 9 : 10;
      return p.x <= m ? 11 : 12;
    }
    const double m = roundSingle(y + h / 2);
    if (code == 1) return p.y >= m ? 13 : 14;
    return p.y >= m ? 15 : 16;
  }
  if (horizontal) {
    const double a = roundSingle(x + w / 3), b = roundSingle(x + w - w / 3);
    const int base = code == 3 ? 32 : 35;  // middle, left, right
    if (p.x <= a) return base + 1;
    if (p.x >= b) return base + 2;
    return base;
  }
  const double a = roundSingle(y + h - h / 3), b = roundSingle(y + h / 3);
  const int base = code == 1 ? 38 : 41;  // middle, upper, lower
  if (p.y >= a) return base + 1;
  if (p.y <= b) return base + 2;
  return base;
}

int snapSideOfSegment(int code) {
  if (code == 9 || code == 10 || (code >= 32 && code <= 34)) return 3;
  if (code == 11 || code == 12 || (code >= 35 && code <= 37)) return 4;
  if (code == 13 || code == 14 || (code >= 38 && code <= 40)) return 1;
  if (code == 15 || code == 16 || (code >= 41 && code <= 43)) return 2;
  return code;
}

bool snapSideDragInSpan(int kind, const Rect& r, Point p) {
  if (kind == kSnapDragTop || kind == kSnapDragBottom) {
    return within(p.x, r.origin.x + 15, r.origin.x + r.size.width - 15);
  }
  if (kind == kSnapDragLeft || kind == kSnapDragRight) {
    return within(p.y, r.origin.y + 15, r.origin.y + r.size.height - 15);
  }
  return false;
}

std::uint64_t snapSideDragOperation(int kind, int code, bool resizable) {
  if (!resizable) return 0;
  if ((kind == kSnapDragTop && code == 3) || (kind == kSnapDragBottom && code == 4)) return 13;
  if ((kind == kSnapDragLeft && code == 1) || (kind == kSnapDragRight && code == 2)) return 14;
  return 0;
}

SnapAssignedOperation snapAssignedOperation(std::int64_t assignment, const platform::PlistArray& barList) {
  std::int64_t n = assignment < 0 ? 0 : assignment;
  if (n == settings::kWindowSnapBar) {
    n = barList.empty() ? 0 : MyMethod::windowOperationResizeRepositionNumberForTag(barList.front().toInt());
  }
  SnapAssignedOperation out;
  if (n <= 0 || n == settings::kWindowSnapPresetBase) return out;
  if (n > settings::kWindowSnapPresetBase) {
    out.number = MyMethod::kOperationPresetRequest;
    out.preset = n - settings::kWindowSnapPresetBase;
    return out;
  }
  out.number = static_cast<std::uint64_t>(n);
  return out;
}

int snapAssistEdgeGroup(std::uint64_t number) {
  const std::uint64_t n = number > 200 ? number - 200 : number > 100 ? number - 100 : number;
  switch (n) {
    case 2: return 3;
    case 4:
    case 15:
    case 18: return 1;
    case 6:
    case 17:
    case 19: return 2;
    case 8: return 4;
    default: return 0;
  }
}

bool snapAssistAlongDisplayEdge(std::uint64_t number, int edgeCode) {
  const int group = snapAssistEdgeGroup(number);
  return group != 0 && snapSideOfSegment(edgeCode) == group;
}

bool snapMoveSpaceSide(std::int64_t code) {
  return code == 1 || code == 2 || (code >= 13 && code <= 16) || (code >= 38 && code <= 43);
}

SnapSpaceMove snapSpaceMove(const std::vector<SnapDesktop>& desktops, std::int64_t current, int code, bool cycle) {
  SnapSpaceMove out;
  if (desktops.size() < 2 || (code != 1 && code != 2)) return out;
  const bool left = code == 1;
  const SnapDesktop& end = left ? desktops.front() : desktops.back();
  if (end.id64 != current) {
    out.kind = SnapSpaceMove::kSwitch;
    out.left = left;
    out.right = !left;
    return out;
  }
  // At the first or last desktop: round to the other end, or wait armed.
  const SnapDesktop& other = left ? desktops.back() : desktops.front();
  if (!cycle || other.spaceIndex <= 0) {
    out.kind = SnapSpaceMove::kKeepArmed;
    return out;
  }
  out.kind = SnapSpaceMove::kSwitch;
  out.desktop = other.spaceIndex;
  return out;
}

}  // namespace WindowOperation
