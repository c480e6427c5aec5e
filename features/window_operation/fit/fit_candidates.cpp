#include "features/window_operation/fit/fit_candidates.h"

#include <algorithm>
#include <cmath>

#include "core/displays/dock_clearance.h"
#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

using platform::Rect;

namespace {

bool fitNearlyEqualRects(const Rect& a, const Rect& b, double tolerance) {
  return std::fabs(a.origin.x - b.origin.x) < tolerance && std::fabs(a.origin.y - b.origin.y) < tolerance &&
         std::fabs(a.size.width - b.size.width) < tolerance && std::fabs(a.size.height - b.size.height) < tolerance;
}

bool fitIsQuarterBase(int base) { return base == 1 || base == 3 || base == 7 || base == 9; }

// The number whose edges the alignment test compares.
int fitAlignmentNumber(int base, unsigned part) {
  if (!fitIsQuarterBase(base) || part == 0) return base;
  if (part == 1) return (base == 1 || base == 7) ? 4 : 6;
  if (part == 2) return (base == 1 || base == 3) ? 2 : 8;
  return base;
}

}  // namespace

bool FitWindowEntry::hasInSet(std::int64_t n) const {
  return std::find(windowIDSet.begin(), windowIDSet.end(), n) != windowIDSet.end();
}

bool fitWindowIsCovered(const Rect& area, int pid, const std::vector<std::int64_t>& windowIDSet,
                        const std::vector<FitOccluderEntry>& occluders) {
  for (const FitOccluderEntry& o : occluders) {
    if (!platform::rectIntersectsRect(area, o.rect)) continue;
    if (o.pid != pid) return true;
    if (std::find(windowIDSet.begin(), windowIDSet.end(), o.number) == windowIDSet.end()) return true;
  }
  return false;
}

Rect fitDockTrimmedVisibleFrame(const Rect& screenRect, const Rect& visibleRect) {
  return MyMethod::dockClearedRect(visibleRect, MyMethod::dockClearanceSide(screenRect, visibleRect));
}

double resizeRepositionWindowFitMinSize(int number, const Rect& m, const OperationGeometrySettings& s) {
  const double p = s.padding;
  switch (number) {
    case 2: return std::min(twoWaySplit(m.size.height, p, 20.0).first, 300.0);
    case 8: return std::min(twoWaySplit(m.size.height, p, 80.0).second, 300.0);
    case 4: return std::min(twoWaySplit(m.size.width, p, std::min(20.0, s.thirdLeftValue)).first, 480.0);
    case 6: return std::min(twoWaySplit(m.size.width, p, 100.0 - std::min(20.0, s.thirdRightValue)).second, 480.0);
    default: return kFitNoSize;
  }
}

bool subSubResizeRepositionWindowFitRect3(int number, const Rect& a, const Rect& b, double tolerance) {
  const auto near = [tolerance](double u, double v) { return std::fabs(u - v) < tolerance; };
  const bool left = near(a.origin.x, b.origin.x);
  const bool right = near(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const bool top = near(a.origin.y, b.origin.y);
  const bool bottom = near(a.origin.y + a.size.height, b.origin.y + b.size.height);
  switch (number) {
    case 1: return right || bottom;
    case 2: return bottom || left || right;
    case 3: return left || bottom;
    case 4: return right || top || bottom;
    case 6: return left || top || bottom;
    case 7: return right || top;
    case 8: return top || left || right;
    case 9: return left || top;
    default: return false;
  }
}

bool subResizeRepositionWindowFitRect3(int base, unsigned part, const Rect& a, const FitFrames& frames,
                                       std::int64_t number) {
  constexpr double kTolerance = 2.0;
  const int n = fitAlignmentNumber(base, part);
  const Rect& v = frames.dockTrimmedVisibleFrame;
  const Rect& m = frames.marginRect;
  if (subSubResizeRepositionWindowFitRect3(n, a, v, kTolerance)) return true;
  if (!fitNearlyEqualRects(m, v, 1.0) && subSubResizeRepositionWindowFitRect3(n, a, m, kTolerance)) return true;
  if (number > 0 && frames.neighbourMarginRect) {
    const std::optional<Rect> own = frames.neighbourMarginRect(number);
    if (own && !platform::rectIsEmpty(*own) && !fitNearlyEqualRects(*own, v, 1.0) &&
        !fitNearlyEqualRects(*own, m, 1.0) && subSubResizeRepositionWindowFitRect3(n, a, *own, kTolerance)) {
      return true;
    }
  }
  return false;
}

std::optional<FitCandidateRecord> subResizeRepositionWindowFitRect1(int base, int mask, const Rect& a,
                                                                    const FitFrames& frames, std::int64_t number,
                                                                    int layer) {
  const Rect& m = frames.marginRect;
  const Rect& b = frames.normalRect;
  const double p2 = 2 * frames.padding();
  const OperationGeometrySettings& s = frames.settings;

  // The fitted width (right or left free edge) and height (bottom or top free edge); 0 when the
  // neighbour does not face that edge.
  double w = 0, h = 0;
  const bool widthRight = base == 4 || base == 1 || base == 7;
  const bool widthLeft = base == 6 || base == 3 || base == 9;
  const bool heightBottom = base == 2 || base == 1 || base == 3;
  const bool heightTop = base == 8 || base == 7 || base == 9;
  if (widthRight && a.origin.x < m.origin.x + m.size.width) w = a.origin.x - m.origin.x - p2;
  if (widthLeft && a.origin.x + a.size.width > m.origin.x)
    w = (m.origin.x + m.size.width) - (a.origin.x + a.size.width) - p2;
  if (heightBottom && a.origin.y < m.origin.y + m.size.height) h = a.origin.y - m.origin.y - p2;
  if (heightTop && a.origin.y + a.size.height > m.origin.y)
    h = (m.origin.y + m.size.height) - (a.origin.y + a.size.height) - p2;

  FitCandidateRecord record;
  record.rect = a;
  record.number = number;
  record.layer = layer;

  if (!fitIsQuarterBase(base)) {
    const bool wide = base == 4 || base == 6;
    const bool tall = base == 2 || base == 8;
    if (!wide && !tall) return std::nullopt;
    const double size = wide ? w : h;
    const double limit = wide ? m.size.width : m.size.height;
    if (size <= 0 || size < resizeRepositionWindowFitMinSize(base, m, s) || !(size < limit)) return std::nullopt;
    if (!subResizeRepositionWindowFitRect3(base, 0, a, frames, number)) return std::nullopt;
    (wide ? record.width : record.height) = size;
    return record;
  }

  if (!(mask & 1)) w = 0;
  if (!(mask & 2)) h = 0;
  if (w < resizeRepositionWindowFitMinSize(widthRight ? 4 : 6, m, s) || !(w < m.size.width)) w = 0;
  if (h < resizeRepositionWindowFitMinSize(heightBottom ? 2 : 8, m, s) || !(h < m.size.height)) h = 0;
  if (w <= 0 && h <= 0) return std::nullopt;
  if (w > 0 && h > 0 && subResizeRepositionWindowFitRect3(base, 0, a, frames, number)) {
    record.diagonal = true;
    record.width = w;
    record.height = h;
    return record;
  }
  if (w > 0) {
    const bool beyond =
        heightBottom ? a.origin.y > b.origin.y + b.size.height + p2 : b.origin.y - p2 > a.origin.y + a.size.height;
    if (beyond || !subResizeRepositionWindowFitRect3(base, 1, a, frames, number)) w = 0;
  }
  if (h > 0) {
    const bool beside =
        widthRight ? a.origin.x > b.origin.x + b.size.width + p2 : b.origin.x - p2 > a.origin.x + a.size.width;
    if (beside || !subResizeRepositionWindowFitRect3(base, 2, a, frames, number)) h = 0;
  }
  if (w <= 0 && h <= 0) return std::nullopt;
  record.width = w > 0 ? w : kFitNoSize;
  record.height = h > 0 ? h : kFitNoSize;
  return record;
}

}  // namespace WindowOperation
