#include "features/controls/focus/focus_scoring.h"

#include <algorithm>
#include <cmath>

namespace controls {

using platform::Rect;

namespace {

double rightOf(const Rect& r) { return r.origin.x + r.size.width; }
double bottomOf(const Rect& r) { return r.origin.y + r.size.height; }

// The region beyond an edge: horizontal regions span A's height, vertical ones A's width; the band
// takes V's rows or columns.
void horizontalRegion(double from, double to, const Rect& V, const Rect& A, Rect& region, Rect& band) {
  region = Rect(from, A.origin.y, to - from, A.size.height);
  band = Rect(from, V.origin.y, to - from, V.size.height);
}
void verticalRegion(double from, double to, const Rect& V, const Rect& A, Rect& region, Rect& band) {
  region = Rect(A.origin.x, from, A.size.width, to - from);
  band = Rect(V.origin.x, from, V.size.width, to - from);
}

}  // namespace

Rect focusIntersection(const Rect& a, const Rect& b) {
  const Rect r = platform::rectIntersection(a, b);
  return platform::rectIsEmpty(r) ? Rect() : r;
}

platform::Point focusRoundedCentre(const Rect& r) {
  const auto rounded = [](double v) { return static_cast<double>(std::round(static_cast<float>(v))); };
  return platform::Point{rounded(r.origin.x + r.size.width / 2), rounded(r.origin.y + r.size.height / 2)};
}

FocusRegions focusSearchRegions(int direction, const Rect& F, const Rect& V, const Rect& A, bool cycleLeftRight,
                                bool cycleTopBottom) {
  FocusRegions r;
  const bool beforeX = F.origin.x > A.origin.x, afterX = rightOf(A) > rightOf(F);
  const bool beforeY = F.origin.y > A.origin.y, afterY = bottomOf(A) > bottomOf(F);
  switch (direction) {
    case kFocusLeft:
      if (beforeX) horizontalRegion(A.origin.x, F.origin.x, V, A, r.search, r.band);
      if (cycleLeftRight && afterX) horizontalRegion(rightOf(F), rightOf(A), V, A, r.wrap, r.wrapBand);
      break;
    case kFocusRight:
      if (afterX) horizontalRegion(rightOf(F), rightOf(A), V, A, r.search, r.band);
      if (cycleLeftRight && beforeX) horizontalRegion(A.origin.x, F.origin.x, V, A, r.wrap, r.wrapBand);
      break;
    case kFocusTop:
      if (beforeY) verticalRegion(A.origin.y, F.origin.y, V, A, r.search, r.band);
      if (cycleTopBottom && afterY) verticalRegion(bottomOf(F), bottomOf(A), V, A, r.wrap, r.wrapBand);
      break;
    case kFocusBottom:
      if (afterY) verticalRegion(bottomOf(F), bottomOf(A), V, A, r.search, r.band);
      if (cycleTopBottom && beforeY) verticalRegion(A.origin.y, F.origin.y, V, A, r.wrap, r.wrapBand);
      break;
    case kFocusBack: r.search = V; break;
    default: break;
  }
  return r;
}

std::optional<FocusScore> scoreFocusCandidate(int direction, bool wrap, const Rect& V, const Rect& K, const Rect& R,
                                              const Rect& B, const std::set<std::uint32_t>* associated,
                                              const std::vector<FocusOccluderEntry>& occluders) {
  if (direction < kFocusLeft || direction > kFocusBottom) return std::nullopt;
  const Rect C = focusIntersection(K, R);
  if (platform::rectIsEmpty(C)) return std::nullopt;
  for (const FocusOccluderEntry& o : occluders) {
    if (associated && associated->count(o.number)) continue;
    if (platform::rectIntersectsRect(C, o.rect)) return std::nullopt;
  }
  FocusScore s;
  const Rect inBand = focusIntersection(C, B);
  switch (direction) {
    case kFocusLeft:
      s.distance = std::fabs(rightOf(C) - rightOf(R));
      s.primaryScale = inBand.size.height;
      s.intersect = wrap ? V.origin.x >= K.origin.x : rightOf(K) >= rightOf(V);
      break;
    case kFocusRight:
      s.distance = std::fabs(C.origin.x - R.origin.x);
      s.primaryScale = inBand.size.height;
      s.intersect = wrap ? rightOf(K) >= rightOf(V) : V.origin.x >= K.origin.x;
      break;
    case kFocusTop:
      s.distance = std::fabs(bottomOf(C) - bottomOf(R));
      s.primaryScale = inBand.size.width;
      s.intersect = wrap ? V.origin.y >= K.origin.y : bottomOf(K) >= bottomOf(V);
      break;
    default:
      s.distance = std::fabs(C.origin.y - R.origin.y);
      s.primaryScale = inBand.size.width;
      s.intersect = wrap ? bottomOf(K) >= bottomOf(V) : V.origin.y >= K.origin.y;
      break;
  }
  s.primary = platform::rectIntersectsRect(K, B);
  s.overlap = platform::rectIntersectsRect(K, V);
  return s;
}

void rankFocusCandidates(std::vector<FocusCandidateRecord>& records, bool wrapList) {
  // Each key: negative when a ranks first, positive when b does, 0 when equal.
  const auto ascending = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  std::stable_sort(records.begin(), records.end(), [&](const FocusCandidateRecord& a, const FocusCandidateRecord& b) {
    const FocusScore &x = a.score, &y = b.score;
    int keys[6] = {};
    if (wrapList) {
      keys[0] = -ascending(x.primary, y.primary);
      keys[1] = ascending(x.intersect, y.intersect);
      keys[2] = ascending(x.distance, y.distance);
      keys[3] = ascending(x.overlap, y.overlap);
      keys[4] = -ascending(x.primaryScale, y.primaryScale);
    } else {
      keys[0] = ascending(a.otherDisplay, b.otherDisplay);
      keys[1] = -ascending(x.primary, y.primary);
      keys[2] = ascending(x.overlap, y.overlap);
      keys[3] = ascending(x.intersect, y.intersect);
      keys[4] = ascending(x.distance, y.distance);
      keys[5] = -ascending(x.primaryScale, y.primaryScale);
    }
    for (int k : keys)
      if (k != 0) return k < 0;
    return false;
  });
}

}  // namespace controls
