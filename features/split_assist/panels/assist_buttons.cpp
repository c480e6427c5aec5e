#include "features/split_assist/panels/assist_buttons.h"

#include <algorithm>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

namespace {

struct AssistEdgeTags {
  int edge;
  std::int64_t plain, move, proportional;
};

// Every area code with the menu tags of its plain, move-only and proportional operation.
constexpr AssistEdgeTags kAssistEdgeTags[] = {
    {1, 103, 130, 180},  {2, 104, 131, 181},  {3, 105, 132, 182},  {4, 106, 133, 183},  {5, 107, 134, 184},
    {6, 108, 135, 185},  {7, 109, 136, 186},  {8, 110, 137, 187},  {17, 122, 150, 188}, {18, 124, 152, 190},
    {19, 126, 154, 192}, {20, 123, 151, 189}, {21, 125, 153, 191}, {22, 155, 165, 193}, {23, 160, 170, 198},
    {24, 159, 169, 197}, {25, 164, 174, 202}, {26, 157, 167, 195}, {27, 162, 172, 200}, {28, 156, 166, 194},
    {29, 161, 171, 199}, {30, 158, 168, 196}, {31, 163, 173, 201},
};

// The areas still free beside a chosen one, by the free area's side and the chosen area code, in
// order of preference.
struct AssistOtherAreaRow {
  int areaEdge, chosen;
  std::array<int, 5> candidates;  // 0 ends the list
};
constexpr AssistOtherAreaRow kAssistOtherAreaRows[] = {
    {1, 2, {18, 26, 27}},
    {1, 7, {8, 25, 27, 26}},
    {1, 8, {7, 24, 26, 27}},
    {1, 18, {19, 24, 7, 25, 8}},
    {1, 19, {18, 26, 27}},
    {1, 24, {26, 27, 25, 8}},
    {1, 25, {27, 26, 24, 7}},
    {1, 26, {24, 7, 27, 25, 8}},
    {1, 27, {25, 8, 26, 24, 7}},
    {1, 30, {27, 25, 8}},
    {1, 31, {26, 24, 7}},
    {2, 1, {18, 26, 27}},
    {2, 5, {6, 23, 27, 26}},
    {2, 6, {5, 22, 26, 27}},
    {2, 17, {18, 26, 27}},
    {2, 18, {17, 22, 5, 23, 6}},
    {2, 22, {26, 27, 23, 6}},
    {2, 23, {27, 26, 22, 5}},
    {2, 26, {22, 5, 27, 23, 6}},
    {2, 27, {23, 6, 26, 22, 5}},
    {2, 28, {27, 23, 6}},
    {2, 29, {26, 22, 5}},
    {3, 6, {8, 25, 27}},
    {3, 8, {6, 23, 27}},
    {3, 23, {27, 25, 8}},
    {3, 25, {27, 23, 6}},
    {3, 27, {23, 6, 25, 8}},
    {3, 29, {25, 8}},
    {3, 31, {23, 6}},
    {4, 5, {7, 24, 26}},
    {4, 7, {5, 22, 26}},
    {4, 22, {26, 24, 7}},
    {4, 24, {26, 22, 5}},
    {4, 26, {22, 5, 24, 7}},
    {4, 28, {24, 7}},
    {4, 30, {22, 5}},
};

double assistButtonsPoint(double v, double scaleFactor) { return scaleFactor == 2.0 ? v : ui::floorF(v); }

}  // namespace

std::int64_t assistToolbarOperationTag(int edge, int assistType) {
  for (const AssistEdgeTags& t : kAssistEdgeTags) {
    if (t.edge != edge) continue;
    if (assistType == 1 || assistType == 4) return t.move;
    if (assistType == 2 || assistType == 5) return t.proportional;
    return t.plain;
  }
  return 0;
}

AssistToolbarFrames assistToolbarFrames(int layoutType, int count) {
  AssistToolbarFrames f;
  if (count <= 0) {
    f.panel = Size{29, 25};
    return f;
  }
  const bool row = layoutType == 0;
  f.altWidth = row ? Rect(22, 3, 19, 19) : Rect(5, 3, 19, 19);
  f.altHeight = row ? Rect(3, 3, 19, 19) : Rect(5, 22, 19, 19);
  f.separator = row ? Rect(43, 3, 1, 19) : Rect(3, 43, 23, 1);
  Rect button = row ? Rect(46, 3, 23, 19) : Rect(3, 46, 23, 19);
  for (int i = 0; i < count; ++i) {
    f.choices.push_back(button);
    if (row) button.origin.x += 23;
    else button.origin.y += 19;
  }
  const Rect& last = f.choices.back();
  f.panel = Size{last.maxX() + 3, last.maxY() + 3};
  return f;
}

std::array<int, 3> assistNextAreaEdges(const std::vector<int>& areaEdges, std::int64_t selection) {
  std::array<int, 3> out{0, 0, 0};
  const auto n = static_cast<std::int64_t>(areaEdges.size());
  if (n < 2) return out;
  // No selection counts as past the end: the buttons start from the first area.
  const std::int64_t i = selection < 0 ? n : selection;
  const auto next = [n](std::int64_t j) { return j + 1 >= n ? 0 : j + 1; };
  const std::int64_t j1 = next(i);
  out[0] = areaEdges[static_cast<std::size_t>(j1)];
  if (n == 2) return out;
  const std::int64_t j2 = next(j1);
  out[1] = areaEdges[static_cast<std::size_t>(j2)];
  if (n >= 4) out[2] = areaEdges[static_cast<std::size_t>(next(j2))];
  return out;
}

std::vector<Point> assistNextButtonOrigins(int layoutType, int count, Size panel, double o, double scaleFactor) {
  const double s = kAssistNextButtonSize, w = panel.width, h = panel.height;
  const double c = assistButtonsPoint((w - s) * 0.5, scaleFactor), m = assistButtonsPoint(w * 0.5, scaleFactor);
  const double cy = assistButtonsPoint((h - s) * 0.5, scaleFactor), my = assistButtonsPoint(h * 0.5, scaleFactor);
  if (layoutType != 0) {
    const double y = h - s - o;
    switch (count) {
      case 1: return {Point{c, y}};
      case 2: return {Point{m - s, y}, Point{m, y}};
      case 3:
        if (w >= 2 * o + 3 * s) return {Point{c - s, y}, Point{c, y}, Point{c + s, y}};
        return {Point{c, h - 2 * s - o}, Point{m - s, y}, Point{m, y}};
      default: return {};
    }
  }
  const double x = w - s - o;
  switch (count) {
    case 1: return {Point{x, cy}};
    case 2: return {Point{x, my - s}, Point{x, my}};
    case 3:
      if (h >= 2 * o + 3 * s) return {Point{x, cy - s}, Point{x, cy}, Point{x, cy + s}};
      return {Point{w - 2 * s - o, cy}, Point{x, my - s}, Point{x, my}};
    default: return {};
  }
}

AssistIconFrame assistIconFrame(int layoutType, Size view, double o, double iconSize, double iconBlank,
                                double scaleFactor, const std::optional<Rect>& next1) {
  Rect f(o, o, std::max(0.0, view.width - 2 * o), std::max(0.0, view.height - 2 * o));
  const double s = iconSize, b = iconBlank - o;
  Rect r(assistButtonsPoint((f.size.width - s) * 0.5, scaleFactor),
         assistButtonsPoint((f.size.height - s) * 0.5, scaleFactor), s, s);
  // Two points of room, else one, else none, between the icon and the blank it keeps.
  const auto clear = [s, b](double extent) {
    const double z = extent - b + 2 - s;
    if (z - 2 >= b + 2) return z - 2;
    if (z - 1 >= b + 1) return z - 1;
    return z;
  };
  if (next1) {
    if (layoutType != 0) {
      if (f.maxY() > next1->minY() - o) f.size.height = next1->minY() - o - f.minY();
      if (r.maxY() > f.size.height - b) r.origin.y = clear(f.size.height);
    } else {
      if (f.maxX() > next1->minX() - o) f.size.width = next1->minX() - o - f.minX();
      if (r.maxX() > f.size.width - b) r.origin.x = clear(f.size.width);
    }
  }
  return AssistIconFrame{f, r};
}

std::vector<AssistOtherArea> assistOtherAreas(int areaEdge, int chosenEdge, const Rect& chosenRect,
                                              const std::vector<AssistChoiceRect>& choices) {
  std::vector<AssistOtherArea> out;
  if (platform::rectIsEmpty(chosenRect)) return out;
  for (const AssistOtherAreaRow& row : kAssistOtherAreaRows) {
    if (row.areaEdge != areaEdge || row.chosen != chosenEdge) continue;
    for (const int e : row.candidates) {
      if (e == 0) break;
      const auto it =
          std::find_if(choices.begin(), choices.end(), [e](const AssistChoiceRect& c) { return c.edge == e; });
      if (it == choices.end()) continue;
      const Rect& r = it->rect;
      if (platform::rectIsEmpty(r) || platform::rectIntersectsRect(r, chosenRect)) continue;
      const bool overlaps = std::any_of(
          out.begin(), out.end(), [&r](const AssistOtherArea& a) { return platform::rectIntersectsRect(a.rect, r); });
      if (overlaps) continue;
      out.push_back(AssistOtherArea{MyMethod::windowOperationResizeRepositionNumberForEdge(e), r});
    }
    break;
  }
  return out;
}

}  // namespace split_assist
