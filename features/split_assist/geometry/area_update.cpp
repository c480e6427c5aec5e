#include "features/split_assist/geometry/area_update.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace split_assist {

namespace {

bool areaUpdateIn(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// A half that can no longer take two third columns but stands on the thirds grid.
int areaUpdateAligned(int t) { return (t & ~3) | 2; }
int areaUpdateBit(int t, int bit, bool on) { return on ? (t | bit) : (t & ~bit); }

// Bit 1 of a flag by the choice placed: set for the codes in `set`, cleared for those in `clear`.
int areaUpdateGrid(int t, int e, std::initializer_list<int> set, std::initializer_list<int> clear) {
  if (areaUpdateIn(e, set)) return t | 2;
  if (areaUpdateIn(e, clear)) return t & ~2;
  return t;
}

OppositeRequest areaUpdateRequest(int code, const AssistEdgeRecord& a) {
  OppositeRequest r;
  r.choice = code;
  r.assistEdge = a.edge;
  r.placedRect = a.rect;
  r.third1 = a.third1;
  r.third2 = a.third2;
  r.executedRect1 = a.executedRect1;
  r.executedRect2 = a.executedRect2;
  return r;
}

// Every choice's rectangles again for the area as it is now; an empty one marks it for the clean-up.
void areaUpdateRefresh(const AssistEdgeRecord& a, std::vector<AssistOppositeRecord>& choices, const AssistGeometry& g) {
  for (AssistOppositeRecord& c : choices) {
    if (auto fresh = assistOppositeDict(areaUpdateRequest(static_cast<int>(c.edge), a), g)) c = *fresh;
    else c.rect = Rect();
  }
}

bool areaUpdateCleanUp(std::vector<AssistOppositeRecord>& choices) {
  choices.erase(std::remove_if(choices.begin(), choices.end(),
                               [](const AssistOppositeRecord& c) { return assistRectEmpty(c.rect); }),
                choices.end());
  return !choices.empty();
}

// The halves and quarters of the area go behind its thirds once a thirds placement was made.
void areaUpdateReorder(std::vector<AssistOppositeRecord>& choices, std::initializer_list<int> halves) {
  if (choices.empty() || !areaUpdateIn(static_cast<int>(choices.front().edge), halves)) return;
  std::stable_partition(choices.begin(), choices.end(), [&halves](const AssistOppositeRecord& c) {
    return !areaUpdateIn(static_cast<int>(c.edge), halves);
  });
}

// A new list from `codes` (0 entries skipped), the quarter in front or behind.
void areaUpdateRebuild(const AssistEdgeRecord& a, std::vector<AssistOppositeRecord>& choices,
                       const std::vector<int>& codes, int quarter, bool quarterFirst, const AssistGeometry& g) {
  choices.clear();
  std::vector<int> order;
  if (quarter && quarterFirst) order.push_back(quarter);
  for (const int c : codes)
    if (c) order.push_back(c);
  if (quarter && !quarterFirst) order.push_back(quarter);
  for (const int c : order)
    if (auto r = assistOppositeDict(areaUpdateRequest(c, a), g)) choices.push_back(*r);
}

}  // namespace

bool assistUpdateAreaAfterPlacement(AssistEdgeRecord& a, std::vector<AssistOppositeRecord>& choices,
                                    const AssistPlacement& placement, const AssistGeometry& g) {
  const int A = a.edge, P = placement.areaEdge, e = placement.choice;
  const Rect& X = placement.rect;
  const Rect& M = g.margin;
  const Rect R = a.rect;
  const double p = g.padding;
  const double hTop = g.minH(2), hBottom = g.minH(8);
  const bool thirds = g.settings.thirds && g.settings.halfThirds, quarters = g.settings.quarters;
  const bool roomAbove = X.origin.y - 2 * p - M.origin.y >= hTop;
  const bool roomBelow = M.maxY() - (X.maxY() + 2 * p) >= hBottom;
  const auto refreshed = [&] {
    areaUpdateRefresh(a, choices, g);
    return areaUpdateCleanUp(choices);
  };

  if ((A == 1 || A == 2) && P == A) {
    if (a.third1 & 1) {
      if (e == 18 || e == 26 || (e == 27 && !roomAbove)) a.third1 = areaUpdateAligned(a.third1);
    }
    if (a.third2 & 1) {
      if (e == 18 || e == 27 || (e == 26 && !roomBelow)) a.third2 = areaUpdateAligned(a.third2);
    }
    const bool thirdsCode =
        A == 1 ? areaUpdateIn(e, {18, 24, 25, 26, 27, 30, 31}) : areaUpdateIn(e, {18, 22, 23, 26, 27, 28, 29});
    if (thirdsCode)
      areaUpdateReorder(choices, A == 1 ? std::initializer_list<int>{2, 7, 8} : std::initializer_list<int>{1, 5, 6});
    return refreshed();
  }

  if ((A == 1 || A == 2) && (P == 3 || P == 4)) {
    const bool below = P == 3;  // placed in the area under a window at the top
    Rect& E = below ? a.executedRect1 : a.executedRect2;
    const bool reaches = A == 1 ? R.maxX() < X.maxX() && (assistRectEmpty(E) || E.maxX() <= X.maxX())
                                : X.origin.x < R.origin.x && (assistRectEmpty(E) || X.origin.x <= E.origin.x);
    if (!reaches) return refreshed();
    E = X;
    // Too little left beside it for a window: it counts as filling the whole height.
    if (below ? !roomAbove : !roomBelow) {
      E.origin.y = M.origin.y;
      E.size.height = M.size.height;
    }
    const std::initializer_list<int> set =
        below ? std::initializer_list<int>{23, 25, 27, 29, 31} : std::initializer_list<int>{22, 24, 26, 28, 30};
    const std::initializer_list<int> clear =
        below ? std::initializer_list<int>{4, 6, 8} : std::initializer_list<int>{3, 5, 7};
    const bool sideLeft = A == 2;
    const auto update = [&](int& t) {
      t = areaUpdateBit(t, 1, assistOppositeThird(sideLeft, E, g));
      t = areaUpdateGrid(t, e, set, clear);
    };
    const bool topRow = below ? std::fabs(E.origin.y - M.origin.y) < 1 : true;
    const bool bottomRow = below ? true : std::fabs(E.maxY() - M.maxY()) < 1;
    if (topRow && (a.third1 & 1)) update(a.third1);
    if (bottomRow && (a.third2 & 1)) update(a.third2);
    if (areaUpdateIn(e, set))
      areaUpdateReorder(choices, A == 1 ? std::initializer_list<int>{2, 7, 8} : std::initializer_list<int>{1, 5, 6});
    return refreshed();
  }

  if ((A == 3 || A == 4) && P == A) {
    const bool bottom = A == 3;
    const int half = bottom ? 4 : 3, lq = bottom ? 6 : 5, rq = bottom ? 8 : 7, lt = bottom ? 23 : 22,
              rt = bottom ? 25 : 24, ct = bottom ? 27 : 26, l2 = bottom ? 29 : 28, r2 = bottom ? 31 : 30;
    const bool left1 = a.third1 & 1, right1 = a.third2 & 1;
    if (left1) {
      if (e == half || e == lq) a.third1 &= ~3;
      else if (e == lt || e == l2 || e == ct) a.third1 = areaUpdateAligned(a.third1);
      else if (e == rq) a.third1 = areaUpdateBit(areaUpdateBit(a.third1, 1, assistOppositeThird(true, X, g)), 2, false);
      else if (e == rt || e == r2)
        a.third1 = areaUpdateBit(areaUpdateBit(a.third1, 1, assistOppositeThird(true, X, g)), 2, true);
    }
    if (right1) {
      if (e == half || e == rq) a.third2 &= ~3;
      else if (e == rt || e == r2 || e == ct) a.third2 = areaUpdateAligned(a.third2);
      else if (e == lq)
        a.third2 = areaUpdateBit(areaUpdateBit(a.third2, 1, assistOppositeThird(false, X, g)), 2, false);
      else if (e == lt || e == l2)
        a.third2 = areaUpdateBit(areaUpdateBit(a.third2, 1, assistOppositeThird(false, X, g)), 2, true);
    }
    if (!left1 || !right1) return refreshed();
    if (e == lq || e == lt || e == l2) {
      std::vector<int> codes;
      if (thirds) codes = {ct, (a.third2 & 1) ? r2 : 0, rt};
      areaUpdateRebuild(a, choices, codes, quarters ? rq : 0, !(a.third2 & 2), g);
    } else if (e == rq || e == rt || e == r2) {
      std::vector<int> codes;
      if (thirds) codes = {ct, (a.third1 & 1) ? l2 : 0, lt};
      areaUpdateRebuild(a, choices, codes, quarters ? lq : 0, !(a.third1 & 2), g);
    } else if (e == ct) {
      areaUpdateRebuild(a, choices, thirds ? std::vector<int>{lt, rt} : std::vector<int>{}, 0, false, g);
    } else {
      choices.clear();
    }
    return areaUpdateCleanUp(choices);
  }

  if ((A == 3 || A == 4) && (P == 1 || P == 2)) {
    const bool bottom = A == 3;  // the area under a window at the top
    if (bottom ? !(X.maxY() > R.maxY()) : !(X.origin.y < R.origin.y)) return refreshed();
    if (bottom ? roomBelow : roomAbove) return refreshed();
    const int ct = bottom ? 27 : 26;
    if (P == 1) {
      Rect& E1 = a.executedRect1;
      if (!assistRectEmpty(E1) && E1.origin.x < X.origin.x) return refreshed();
      E1 = X;
      const std::initializer_list<int> set = {18, 19, 21, 24, 25, 26, 27, 30, 31}, clear = {2, 7, 8};
      if (a.third2 & 1) a.third2 = areaUpdateGrid(a.third2 & ~1, e, set, clear);
      if (a.third1 & 1) {
        a.third1 = areaUpdateGrid(areaUpdateBit(a.third1, 1, assistOppositeThird(true, E1, g)), e, set, clear);
        std::vector<int> codes;
        if (thirds) codes = {ct, (a.third1 & 1) ? (bottom ? 29 : 28) : 0, bottom ? 23 : 22};
        areaUpdateRebuild(a, choices, codes, quarters ? (bottom ? 6 : 5) : 0, !(a.third1 & 2), g);
        return areaUpdateCleanUp(choices);
      }
      if (choices.empty() || assistRectEmpty(a.executedRect2)) return refreshed();
      areaUpdateRebuild(a, choices, thirds ? std::vector<int>{ct} : std::vector<int>{}, 0, false, g);
      return areaUpdateCleanUp(choices);
    }
    Rect& E2 = a.executedRect2;
    if (!assistRectEmpty(E2) && X.maxX() < E2.maxX()) return refreshed();
    E2 = X;
    const std::initializer_list<int> set = {17, 18, 20, 22, 23, 26, 27, 28, 29}, clear = {1, 5, 6};
    if (a.third1 & 1) a.third1 = areaUpdateGrid(a.third1 & ~1, e, set, clear);
    if (a.third2 & 1) {
      a.third2 = areaUpdateGrid(areaUpdateBit(a.third2, 1, assistOppositeThird(false, E2, g)), e, set, clear);
      std::vector<int> codes;
      if (thirds) codes = {ct, (a.third2 & 1) ? (bottom ? 31 : 30) : 0, bottom ? 25 : 24};
      areaUpdateRebuild(a, choices, codes, quarters ? (bottom ? 8 : 7) : 0, !(a.third2 & 2), g);
      return areaUpdateCleanUp(choices);
    }
    if (choices.empty() || assistRectEmpty(a.executedRect1)) return refreshed();
    areaUpdateRebuild(a, choices, thirds ? std::vector<int>{ct} : std::vector<int>{}, 0, false, g);
    return areaUpdateCleanUp(choices);
  }
  return refreshed();
}

}  // namespace split_assist
