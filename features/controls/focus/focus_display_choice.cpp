#include "features/controls/focus/focus_display_choice.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace controls {

using platform::Rect;

namespace {

double rightEdge(const Rect& r) { return r.origin.x + r.size.width; }
double bottomEdge(const Rect& r) { return r.origin.y + r.size.height; }

// The gap from C to S on the asked side (negative when S is not wholly there) and their overlap
// along the other axis.
double sideDistance(int number, const Rect& C, const Rect& S) {
  switch (number) {
    case kFocusDisplayLeft: return C.origin.x - rightEdge(S);
    case kFocusDisplayRight: return S.origin.x - rightEdge(C);
    case kFocusDisplayTop: return C.origin.y - bottomEdge(S);
    default: return S.origin.y - bottomEdge(C);
  }
}
double acrossOverlap(int number, const Rect& C, const Rect& S) {
  if (number == kFocusDisplayLeft || number == kFocusDisplayRight)
    return std::min(bottomEdge(S), bottomEdge(C)) - std::max(C.origin.y, S.origin.y);
  return std::min(rightEdge(S), rightEdge(C)) - std::max(C.origin.x, S.origin.x);
}
int oppositeOf(int number) {
  switch (number) {
    case kFocusDisplayLeft: return kFocusDisplayRight;
    case kFocusDisplayRight: return kFocusDisplayLeft;
    case kFocusDisplayTop: return kFocusDisplayBottom;
    default: return kFocusDisplayTop;
  }
}

}  // namespace

std::vector<std::size_t> focusDisplayCandidates(const FocusDisplayChoiceInput& in) {
  const std::size_t n = in.displays.size();
  std::vector<std::size_t> out;
  if (in.current >= n) return out;
  const auto rank = [&](std::size_t i) { return i < in.orderRank.size() ? in.orderRank[i] : i; };
  bool primaryAdded = false;
  if (in.number == kFocusDisplayPrimary) {
    if (in.current != 0) {
      out.push_back(0);
      primaryAdded = true;
    }
  } else if (in.number >= kFocusDisplayLeft && in.number <= kFocusDisplayBottom) {
    struct Direct {
      std::size_t index;
      double distance, overlap;
    };
    std::vector<Direct> direct;
    const Rect& C = in.displays[in.current];
    for (std::size_t i = 0; i < n; ++i) {
      if (i == in.current) continue;
      const double d = sideDistance(in.number, C, in.displays[i]);
      if (d >= 0) direct.push_back({i, d, acrossOverlap(in.number, C, in.displays[i])});
    }
    std::stable_sort(direct.begin(), direct.end(), [&](const Direct& a, const Direct& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      if (a.overlap != b.overlap) return a.overlap > b.overlap;
      return rank(a.index) < rank(b.index);
    });
    for (const Direct& d : direct) out.push_back(d.index);

    const bool horizontal = in.number == kFocusDisplayLeft || in.number == kFocusDisplayRight;
    if (horizontal ? in.cycleLeftRight : in.cycleTopBottom) {
      // The walk goes outwards on the other side, one display at a time.
      const int away = oppositeOf(in.number);
      std::size_t reference = in.current;
      for (std::size_t step = 1; step < n; ++step) {
        std::optional<std::size_t> best;
        double bestDistance = 0, bestOverlap = 0;
        const Rect& R = in.displays[reference];
        for (std::size_t i = 0; i < n; ++i) {
          if (i == reference) continue;
          const double d = sideDistance(away, R, in.displays[i]);
          if (d < 0) continue;
          const double overlap = acrossOverlap(in.number, R, in.displays[i]);
          const bool better = !best || (std::fabs(d - bestDistance) < 1 ? overlap > bestOverlap : d < bestDistance);
          if (better) {
            best = i;
            bestDistance = d;
            bestOverlap = overlap;
          }
        }
        if (!best) break;
        out.push_back(*best);
        reference = *best;
      }
    }
  }
  if (in.currentIsFallback && !primaryAdded) out.insert(out.begin(), in.current);
  return out;
}

}  // namespace controls
