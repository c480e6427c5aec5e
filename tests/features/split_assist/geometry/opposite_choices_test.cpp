// The opposite choices of a free area and their target rectangles: the order the toolbar offers
// them in, the refusals, and the engine's frame fitted to the room that is really free.
#include <gtest/gtest.h>

#include <cmath>

#include "features/split_assist/geometry/opposite_choices.h"
#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using split_assist::AssistGeometry;
using split_assist::AssistSettings;
using split_assist::OppositeRequest;

const Rect kChoicesMargin(0, 25, 1440, 804);

AssistGeometry choicesGeometry() {
  AssistGeometry g;
  g.margin = kChoicesMargin;
  g.padding = 5;
  WindowOperation::OperationGeometrySettings engine;
  engine.padding = 5;
  g.engine = [engine](std::uint64_t n) {
    return WindowOperation::resizeRepositionWindowRect(n, kChoicesMargin, engine).value_or(Rect());
  };
  return g;
}

double choicesRight(const Rect& r) { return r.origin.x + r.size.width; }
double choicesBottom(const Rect& r) { return r.origin.y + r.size.height; }

TEST(OppositeChoicesTest, TheSequenceFollowsTheSettingsAndTheThirdsFlags) {
  using V = std::vector<int>;
  const auto settings = [](bool q, bool t, bool h) {
    AssistSettings s;
    s.quarters = q, s.thirds = t, s.halfThirds = h;
    return s;
  };
  const struct {
    int edge, third1;
    AssistSettings s;
    V codes;
  } rows[] = {
      {0, 3, settings(true, true, true), {}},
      {7, 3, settings(true, true, true), {}},
      {1, 0, settings(false, false, false), {2}},
      {2, 0, settings(false, false, false), {1}},
      {3, 0, settings(false, false, false), {4}},
      {4, 0, settings(false, false, false), {3}},
      {1, 2, settings(true, true, false), {19}},
      {1, 2, settings(true, false, false), {2, 7, 8}},
      {1, 3, settings(true, true, true), {18, 21, 19, 26, 30, 24, 27, 31, 25, 2, 7, 8}},
      {1, 1, settings(false, true, false), {2, 18, 21, 19}},
      {2, 1, settings(true, true, true), {1, 5, 6, 18, 20, 17, 26, 28, 22, 27, 29, 23}},
      {3, 0, settings(true, false, true), {4, 6, 8}},
      {4, 0, settings(true, true, true), {3, 5, 7, 22, 28, 26, 30, 24}},
      {1, 7, settings(true, true, true), {18, 21, 19, 26, 30, 24, 27, 31, 25, 2, 7, 8}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(split_assist::assistOppositeChoiceSequence(row.edge, row.third1, row.s), row.codes)
        << "edge " << row.edge << " third1 " << row.third1;
}

TEST(OppositeChoicesTest, ConflictsAreSymmetricAndAPlacedQuarterRefusesItsNeighbours) {
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  for (int a : codes)
    for (int b : codes)
      EXPECT_EQ(split_assist::assistChoicesConflict(a, b), split_assist::assistChoicesConflict(b, a)) << a << " " << b;
  AssistGeometry g = choicesGeometry();
  g.placed = {{1, 7, Rect(725, 25, 715, 397)}};
  const Rect half = g.engineRect(4);
  for (int refused : {2, 3, 19, 21, 24, 30}) {
    OppositeRequest q{refused, 1, half, 1, 1, {}, {}};
    EXPECT_EQ(split_assist::assistOppositeRect(q, false, false, g), Rect()) << refused;
  }
  OppositeRequest eight{8, 1, half, 1, 1, {}, {}};
  EXPECT_FALSE(split_assist::assistRectEmpty(split_assist::assistOppositeRect(eight, false, false, g)));
}

TEST(OppositeChoicesTest, TheThirdsFlagsGateTheChoicesOfASideArea) {
  const AssistGeometry g = choicesGeometry();
  const Rect third = g.engineRect(15);
  const auto offered = [&](int code, int t1, int t2, const AssistGeometry& geometry) {
    OppositeRequest q{code, 1, third, t1, t2, {}, {}};
    return !split_assist::assistRectEmpty(split_assist::assistOppositeRect(q, false, false, geometry));
  };
  // Both halves can take thirds: every code of the right side passes (the left third leaves room).
  for (int code : {2, 7, 8, 18, 19, 21, 24, 25}) EXPECT_TRUE(offered(code, 1, 1, g)) << code;
  // Neither can: the thirds are refused, and the third quarters while the quarters are on.
  for (int code : {18, 19, 21, 26, 27, 30, 31, 24, 25}) EXPECT_FALSE(offered(code, 0, 0, g)) << code;
  // Placed on the thirds grid without room for two thirds: no half while thirds are on, the
  // quarters only without half-thirds.
  EXPECT_FALSE(offered(2, 2, 2, g));
  EXPECT_TRUE(offered(7, 2, 2, g));
  AssistGeometry halfThirds = g;
  halfThirds.settings.halfThirds = true;
  EXPECT_FALSE(offered(7, 2, 2, halfThirds));
  EXPECT_FALSE(offered(8, 2, 2, halfThirds));
}

TEST(OppositeChoicesTest, ARightHalfStartsBesideANarrowerLeftWindow) {
  const AssistGeometry g = choicesGeometry();
  const Rect half = g.engineRect(4);
  const Rect narrower(half.origin.x, half.origin.y, half.size.width - 20, half.size.height);
  OppositeRequest q{2, 1, narrower, 0, 0, {}, {}};
  const auto record = split_assist::assistOppositeDict(q, g);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->rect, Rect(choicesRight(narrower) + 10, 25, 1440 - choicesRight(narrower) - 10, 804));
  EXPECT_EQ(record->altWidthRect, g.engineRect(6));
  // The mirror: a left half ends beside a narrower right window.
  const Rect right = g.engineRect(6);
  const Rect narrowRight(right.origin.x + 20, right.origin.y, right.size.width - 20, right.size.height);
  OppositeRequest mirrored{1, 2, narrowRight, 0, 0, {}, {}};
  EXPECT_EQ(split_assist::assistOppositeRect(mirrored, false, false, g), Rect(0, 25, narrowRight.origin.x - 10, 804));
}

TEST(OppositeChoicesTest, TheCentreThirdSharesItsShiftWithTheRightColumn) {
  const AssistGeometry g = choicesGeometry();
  const Rect centre = g.engineRect(16);
  // The placed window ends 40 points before the centre third would start.
  const Rect placed(0, 25, centre.origin.x - 40 - 10, 804);
  OppositeRequest q{18, 1, placed, 1, 1, {}, {}};
  const Rect t = split_assist::assistOppositeRect(q, false, false, g);
  EXPECT_EQ(t.origin.x, choicesRight(placed) + 10);
  EXPECT_EQ(t.size.width, centre.size.width + 20);  // 40 - nearest(33.33 x 40 / 66.67)
  EXPECT_EQ(choicesRight(t), choicesRight(centre) - 20);
  // Less than a point leaves the engine's third.
  const Rect close(0, 25, centre.origin.x - 0.5 - 10, 804);
  OppositeRequest near{18, 1, close, 1, 1, {}, {}};
  EXPECT_EQ(split_assist::assistOppositeRect(near, false, false, g), centre);
}

TEST(OppositeChoicesTest, RowsBesideAWindowInTheTopHalfMeetItsBottomEdge) {
  const AssistGeometry g = choicesGeometry();
  const Rect placed = g.engineRect(1);  // the top-left quarter, touching the top of M
  OppositeRequest top{7, 1, placed, 0, 0, {}, {}};
  OppositeRequest below{8, 1, placed, 0, 0, {}, {}};
  const Rect t7 = split_assist::assistOppositeRect(top, false, false, g);
  const Rect t8 = split_assist::assistOppositeRect(below, false, false, g);
  EXPECT_EQ(choicesBottom(t7), choicesBottom(placed));
  EXPECT_EQ(t8.origin.y, choicesBottom(placed) + 10);
  EXPECT_EQ(t7.origin.x, choicesRight(placed) + 10);
  EXPECT_EQ(choicesBottom(t8), choicesBottom(kChoicesMargin));
}

TEST(OppositeChoicesTest, BelowATopWindowTheCentreThirdStartsBesideAPlacedQuarter) {
  AssistGeometry g = choicesGeometry();
  const Rect top = g.engineRect(2);
  const Rect quarter = g.engineRect(7);
  g.placed = {{3, 6, quarter}};
  OppositeRequest q{27, 3, top, 1, 1, {}, {}};
  const Rect t = split_assist::assistOppositeRect(q, false, false, g);
  const Rect engine = g.engineRect(65);
  const double d = engine.origin.x - (choicesRight(quarter) + 10);
  EXPECT_EQ(t.origin.x, choicesRight(quarter) + 10);
  EXPECT_EQ(t.size.width, engine.size.width + d - std::round(static_cast<float>(33.33f * d / (100 - 33.33f))));
  EXPECT_EQ(t.origin.y, choicesBottom(top) + 10);

  // A window a side assist placed in the top row does not reach below the placed one: no change.
  AssistGeometry side = choicesGeometry();
  OppositeRequest plain{27, 3, top, 1, 1, {}, {}};
  const Rect before = split_assist::assistOppositeRect(plain, false, false, side);
  side.placed = {{1, 7, Rect(725, 25, 715, choicesBottom(top) - 25)}};
  EXPECT_EQ(split_assist::assistOppositeRect(plain, false, false, side), before);
}

TEST(OppositeChoicesTest, APlaceTooNarrowForTheMinimumThirdIsNoChoice) {
  const AssistGeometry g = choicesGeometry();
  // 279 points are left to the right: one below the narrowest right third.
  const Rect wide(0, 25, 1440 - 10 - 279, 804);
  OppositeRequest q{2, 1, wide, 0, 0, {}, {}};
  EXPECT_FALSE(split_assist::assistOppositeDict(q, g).has_value());
  // A free area beside a left half offers the right half and its two quarters.
  split_assist::AssistEdgeRecord area;
  area.edge = 1;
  area.rect = g.engineRect(4);
  const auto choices = split_assist::assistOppositeChoices(area, g);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].edge, 2u);
  EXPECT_EQ(choices[0].rect, g.engineRect(6));
  EXPECT_EQ(choices[1].edge, 7u);
  EXPECT_EQ(choices[2].edge, 8u);
}

}  // namespace
