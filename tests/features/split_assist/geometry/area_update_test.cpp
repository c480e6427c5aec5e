// What a placement leaves of a free area of the open split assist: its thirds flags, the order of
// its choices, the list rebuilt after a placement in a top or bottom area, and an area used up.
#include "features/split_assist/geometry/area_update.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using namespace split_assist;

const Rect kAreaUpdateMargin(0, 25, 1440, 804);

AssistGeometry areaUpdateGeometry(const AssistSettings& settings) {
  AssistGeometry g;
  g.margin = kAreaUpdateMargin;
  g.padding = 5;
  g.settings = settings;
  WindowOperation::OperationGeometrySettings engine;
  engine.padding = 5;
  g.engine = [engine](std::uint64_t n) {
    return WindowOperation::resizeRepositionWindowRect(n, kAreaUpdateMargin, engine).value_or(Rect());
  };
  return g;
}

std::vector<int> areaUpdateEdges(const std::vector<AssistOppositeRecord>& choices) {
  std::vector<int> out;
  for (const auto& c : choices) out.push_back(static_cast<int>(c.edge));
  return out;
}

const AssistOppositeRecord* areaUpdateChoice(const std::vector<AssistOppositeRecord>& choices, int edge) {
  for (const auto& c : choices)
    if (static_cast<int>(c.edge) == edge) return &c;
  return nullptr;
}

// The area's choices, then `choice` placed into it at its rectangle.
struct AreaUpdateResult {
  AssistEdgeRecord area;
  std::vector<AssistOppositeRecord> choices;
  bool left = false;
};
AreaUpdateResult areaUpdatePlace(AssistEdgeRecord area, const AssistSettings& settings, int choice) {
  AssistGeometry g = areaUpdateGeometry(settings);
  AreaUpdateResult out;
  out.choices = assistOppositeChoices(area, g);
  const AssistOppositeRecord* placed = areaUpdateChoice(out.choices, choice);
  EXPECT_NE(placed, nullptr) << choice;
  if (!placed) return out;
  const Rect x = placed->rect;
  g.placed.push_back(AssistPlacedWindow{area.edge, choice, x});
  out.left = assistUpdateAreaAfterPlacement(area, out.choices, AssistPlacement{area.edge, choice, x}, g);
  out.area = area;
  return out;
}

TEST(AssistAreaUpdateTest, ACentreThirdInASideAreaAlignsBothRowsAndPutsTheHalvesBehindTheThirds) {
  AssistSettings s;
  s.thirds = true, s.halfThirds = false, s.quarters = false;
  AssistEdgeRecord area;
  area.edge = 1;
  area.rect = Rect(0, 25, 714, 804);
  area.third1 = area.third2 = 1;
  const AreaUpdateResult r = areaUpdatePlace(area, s, 18);
  EXPECT_EQ(r.area.third1, 2);
  EXPECT_EQ(r.area.third2, 2);
  // The right half, if still offered, comes after every thirds choice.
  const std::vector<int> edges = areaUpdateEdges(r.choices);
  const auto half = std::find(edges.begin(), edges.end(), 2);
  EXPECT_TRUE(std::all_of(half, edges.end(), [](int e) { return e == 2; })) << ::testing::PrintToString(edges);
  for (const auto& c : r.choices) EXPECT_FALSE(assistRectEmpty(c.rect)) << c.edge;
}

TEST(AssistAreaUpdateTest, TheWholeHalfBelowAWindowAtTheTopUsesTheAreaUp) {
  AssistSettings s;
  s.thirds = s.halfThirds = s.quarters = true;
  AssistEdgeRecord area;
  area.edge = 3;
  area.rect = Rect(0, 25, 1440, 397);
  area.third1 = area.third2 = 1;
  const AreaUpdateResult r = areaUpdatePlace(area, s, 4);
  EXPECT_FALSE(r.left);
  EXPECT_TRUE(r.choices.empty());
  EXPECT_EQ(r.area.third1 & 3, 0);
  EXPECT_EQ(r.area.third2 & 3, 0);
}

TEST(AssistAreaUpdateTest, ABottomLeftQuarterRebuildsTheRowWithTheOtherQuarterFirst) {
  AssistSettings s;
  s.thirds = s.halfThirds = s.quarters = true;
  AssistEdgeRecord area;
  area.edge = 3;
  area.rect = Rect(0, 25, 1440, 397);
  area.third1 = area.third2 = 1;
  const AreaUpdateResult r = areaUpdatePlace(area, s, 6);
  ASSERT_TRUE(r.left);
  const std::vector<int> edges = areaUpdateEdges(r.choices);
  ASSERT_FALSE(edges.empty());
  // The right column is no longer on the thirds grid: its quarter leads, the thirds follow.
  EXPECT_EQ(edges.front(), 8) << ::testing::PrintToString(edges);
  for (const int e : edges) EXPECT_TRUE(e == 8 || e == 27 || e == 31 || e == 25) << e;
  EXPECT_EQ(r.area.third1 & 3, 0);
  EXPECT_EQ(r.area.third2 & 2, 0);
}

}  // namespace
