#include "features/split_assist/geometry/opposite_choices.h"

#include <algorithm>
#include <initializer_list>

#include "core/operations/operation_catalogue.h"

namespace split_assist {

namespace {

bool choicesIn(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// clang-format off
// The codes each placed code overlaps (the relation is symmetric).
struct ChoicesConflictRow {
  int placed;
  std::initializer_list<int> codes;
};
const ChoicesConflictRow kChoicesConflicts[] = {
    {1, {3, 4, 5, 6, 17, 20, 22, 23, 28, 29}},
    {2, {3, 4, 7, 8, 19, 21, 24, 25, 30, 31}},
    {3, {1, 2, 5, 7, 17, 18, 19, 20, 21, 22, 24, 26, 28, 30}},
    {4, {1, 2, 6, 8, 17, 18, 19, 20, 21, 23, 25, 27, 29, 31}},
    {5, {1, 3, 17, 20, 22, 28}},
    {6, {1, 4, 17, 20, 23, 29}},
    {7, {2, 3, 19, 21, 24, 30}},
    {8, {2, 4, 19, 21, 25, 31}},
    {17, {1, 3, 4, 5, 6, 20, 22, 23, 28, 29}},
    {18, {3, 4, 20, 21, 26, 27, 28, 29, 30, 31}},
    {19, {2, 3, 4, 7, 8, 21, 24, 25, 30, 31}},
    {20, {1, 3, 4, 5, 6, 17, 18, 21, 22, 23, 26, 27, 28, 29, 30, 31}},
    {21, {2, 3, 4, 7, 8, 18, 19, 20, 24, 25, 26, 27, 28, 29, 30, 31}},
    {22, {1, 3, 5, 17, 20, 28}},
    {23, {1, 4, 6, 17, 20, 29}},
    {24, {2, 3, 7, 19, 21, 30}},
    {25, {2, 4, 8, 19, 21, 31}},
    {26, {3, 18, 20, 21, 28, 30}},
    {27, {4, 18, 20, 21, 29, 31}},
    {28, {1, 3, 5, 17, 18, 20, 21, 22, 26, 30}},
    {29, {1, 4, 6, 17, 18, 20, 21, 23, 27, 31}},
    {30, {2, 3, 7, 18, 19, 20, 21, 24, 26, 28}},
    {31, {2, 4, 8, 18, 19, 20, 21, 25, 27, 29}},
};
// clang-format on

// Step 1: whether the free area's thirds flags and the settings let the choice be offered.
bool choicesGatePasses(int a, int c, int t1, int t2, const Rect& e1, const Rect& e2, const AssistSettings& s) {
  const auto halfRule = [&] { return !((t1 & 3) == 2 && (t2 & 3) == 2 && s.thirds); };
  const auto halfThirdsRule = [&](int t) { return !((t & 3) == 2 && s.thirds && s.halfThirds); };
  const auto quartersRule = [&](int t) { return !((t & 3) == 0 && s.quarters); };
  const auto thirdRule = [&] {
    const bool b1 = (t1 & 3) != 0, b2 = (t2 & 3) != 0;
    if (!b1 && !b2) return false;
    if (b1 && b2) return true;
    return s.thirds && s.halfThirds;
  };
  const bool bit1 = (t1 & 1) != 0, bit2 = (t2 & 1) != 0;
  const bool e1Empty = assistRectEmpty(e1), e2Empty = assistRectEmpty(e2);
  switch (a) {
    case 1:
    case 2: {
      // The codes of edge 2 are the mirror images of edge 1's.
      const bool left = a == 2;
      if (c == (left ? 1 : 2)) return halfRule();
      if (c == (left ? 5 : 7)) return halfThirdsRule(t1);
      if (c == (left ? 6 : 8)) return halfThirdsRule(t2);
      if (c == 18 || c == (left ? 20 : 21)) return bit1 && bit2;
      if (c == (left ? 17 : 19)) return thirdRule();
      if (c == (left ? 22 : 24)) return quartersRule(t1);
      if (c == (left ? 23 : 25)) return quartersRule(t2);
      if (c == 26 || c == (left ? 28 : 30)) return bit1;
      if (c == 27 || c == (left ? 29 : 31)) return bit2;
      return true;
    }
    case 3:
    case 4: {
      const bool top = a == 4;
      if (c == (top ? 3 : 4)) return e1Empty && e2Empty;
      if (c == (top ? 5 : 6)) return e2Empty && halfThirdsRule(t1);
      if (c == (top ? 7 : 8)) return e1Empty && halfThirdsRule(t2);
      if (c == (top ? 22 : 23)) return e2Empty && quartersRule(t1);
      if (c == (top ? 24 : 25)) return e1Empty && quartersRule(t2);
      if (c == (top ? 28 : 29)) return bit1 && e2Empty;
      if (c == (top ? 30 : 31)) return bit2 && e1Empty;
      return true;
    }
    default: return true;
  }
}

}  // namespace

bool assistChoicesConflict(int placed, int choice) {
  if (placed == choice) return true;
  for (const ChoicesConflictRow& row : kChoicesConflicts) {
    if (row.placed == placed) return std::find(row.codes.begin(), row.codes.end(), choice) != row.codes.end();
  }
  return false;
}

std::vector<int> assistOppositeChoiceSequence(int edge, int third1, const AssistSettings& s) {
  std::vector<int> out;
  const auto add = [&out](std::initializer_list<int> codes) { out.insert(out.end(), codes.begin(), codes.end()); };
  const bool b1 = (third1 & 1) != 0, b2 = (third1 & 2) != 0;
  if (edge == 1 || edge == 2) {
    const bool left = edge == 2;
    const auto halves = [&] {
      add({left ? 1 : 2});
      if (s.quarters) left ? add({5, 6}) : add({7, 8});
    };
    const auto thirds = [&] {
      if (!s.thirds) return;
      left ? add({18, 20, 17}) : add({18, 21, 19});
      if (s.halfThirds) left ? add({26, 28, 22, 27, 29, 23}) : add({26, 30, 24, 27, 31, 25});
    };
    if (b2 && !b1 && s.thirds) {
      add({left ? 17 : 19});
      if (s.halfThirds) left ? add({22, 23}) : add({24, 25});
    } else if (b1 && !b2) {
      halves();
      thirds();
    } else if (b1 && b2) {
      thirds();
      halves();
    } else {
      halves();
    }
  } else if (edge == 3) {
    add({4});
    if (s.quarters) add({6, 8});
    if (s.thirds && s.halfThirds) add({23, 29, 27, 31, 25});
  } else if (edge == 4) {
    add({3});
    if (s.quarters) add({5, 7});
    if (s.thirds && s.halfThirds) add({22, 28, 26, 30, 24});
  }
  return out;
}

Rect assistOppositeRect(const OppositeRequest& q, bool altWidth, bool altHeight, const AssistGeometry& g) {
  const int c = q.choice;
  if (!choicesGatePasses(q.assistEdge, c, q.third1, q.third2, q.executedRect1, q.executedRect2, g.settings))
    return Rect();
  for (const AssistPlacedWindow& placed : g.placed)
    if (assistChoicesConflict(placed.edge, c)) return Rect();
  const int number = MyMethod::windowOperationResizeRepositionNumberForEdge(c);
  if (number == 0) return Rect();
  Rect t = g.engineRect(static_cast<std::uint64_t>(number));
  t = assistFitOpposite(q, t, altWidth, altHeight, g);

  // Step 7: too narrow or too low a place is no place.
  const double p = g.padding;
  if (!altWidth) {
    const double w = t.size.width;
    bool drop = false;
    if (choicesIn(c, {1, 5, 6, 17, 22, 23})) {
      drop = w < g.minW(15);
    } else if (choicesIn(c, {2, 7, 8, 19, 24, 25})) {
      drop = w < g.minW(17);
    } else if (choicesIn(c, {18, 26, 27})) {
      drop = w < g.minW(16);
    } else if (choicesIn(c, {20, 28, 29})) {
      drop = w - (g.engineRect(16).size.width + 2 * p) < g.minW(15) ||
             w - (g.engineRect(15).size.width + 2 * p) < g.minW(16);
    } else if (choicesIn(c, {21, 30, 31})) {
      drop = w - (g.engineRect(16).size.width + 2 * p) < g.minW(17) ||
             w - (g.engineRect(17).size.width + 2 * p) < g.minW(16);
    } else if (c == 3 || c == 4) {
      drop = w < g.margin.size.width;
    }
    if (drop) t.size.width = 0;
  }
  if (!altHeight) {
    const double h = t.size.height;
    bool drop = false;
    if (choicesIn(c, {3, 5, 7, 22, 24, 26, 28, 30})) {
      drop = h < g.minH(2);
    } else if (choicesIn(c, {4, 6, 8, 23, 25, 27, 29, 31})) {
      drop = h < g.minH(8);
    } else if (choicesIn(c, {1, 2, 17, 18, 19, 20, 21})) {
      drop = h < g.margin.size.height;
    }
    if (drop) t.size.height = 0;
  }
  return t;
}

std::optional<AssistOppositeRecord> assistOppositeDict(const OppositeRequest& q, const AssistGeometry& g) {
  const Rect plain = assistOppositeRect(q, false, false, g);
  if (assistRectEmpty(plain)) return std::nullopt;
  AssistOppositeRecord r;
  r.edge = static_cast<std::uint32_t>(q.choice);
  r.rect = plain;
  r.altWidthRect = assistOppositeRect(q, true, false, g);
  r.altHeightRect = assistOppositeRect(q, false, true, g);
  r.altWidthHeightRect = assistOppositeRect(q, true, true, g);
  return r;
}

std::vector<AssistOppositeRecord> assistOppositeChoices(const AssistEdgeRecord& area, const AssistGeometry& g) {
  std::vector<AssistOppositeRecord> out;
  for (int code : assistOppositeChoiceSequence(area.edge, area.third1, g.settings)) {
    OppositeRequest q{code, area.edge, area.rect, area.third1, area.third2, area.executedRect1, area.executedRect2};
    if (std::optional<AssistOppositeRecord> r = assistOppositeDict(q, g)) out.push_back(*r);
  }
  return out;
}

}  // namespace split_assist
