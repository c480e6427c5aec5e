// The window snap's pure decisions as tables of numbers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "features/window_operation/snap/snap_rules.h"

namespace {

using namespace WindowOperation;
using platform::PlistArray;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

TEST(SnapRules, DragStartTellsMovesFromSideDragsAndOtherResizes) {
  const Rect r(100, 100, 800, 600);  // top-left
  struct Case {
    Rect now;
    Point press;
    bool sideDrags;
    int kind;
    bool resizing;
  } cases[] = {
      {Rect(100.5, 100.5, 800, 600), {300, 110}, true, kSnapDragNone, false},  // under 1 pt
      {Rect(101, 100, 800, 600), {300, 110}, true, kSnapDragMove, false},
      {Rect(150, 300, 800.5, 600.5), {300, 110}, true, kSnapDragMove, false},
      {Rect(100, 100, 800, 600), {300, 110}, true, kSnapDragNone, false},    // nothing changed
      {Rect(100, 100, 800, 650), {300, 700}, true, kSnapDragBottom, false},  // top kept
      {Rect(100, 50, 800, 650), {300, 100}, true, kSnapDragTop, false},      // bottom kept
      {Rect(100, 100, 850, 600), {900, 300}, true, kSnapDragRight, false},   // left kept
      {Rect(50, 100, 850, 600), {100, 300}, true, kSnapDragLeft, false},     // right kept
      {Rect(100, 100, 800, 650), {110, 700}, true, kSnapDragNone, true},     // in the 15 pt corner zone
      {Rect(100, 100, 800, 650), {300, 700}, false, kSnapDragNone, true},    // side drags off
      {Rect(100, 100, 850, 650), {900, 700}, true, kSnapDragNone, true},     // both sizes
      {Rect(120, 100, 850, 600), {300, 300}, true, kSnapDragNone, true},     // both sides moved, press mid-window
  };
  for (const auto& c : cases) {
    const SnapDragStart s = snapDragStart(r, c.now, c.press, c.sideDrags);
    EXPECT_EQ(s.kind, c.kind) << c.now.origin.x << "," << c.now.origin.y << " " << c.now.size.width;
    EXPECT_EQ(s.resizing, c.resizing) << c.now.origin.x << "," << c.now.origin.y << " " << c.now.size.width;
  }
}

TEST(SnapRules, ThePressFrameTakenBackByTheDeltaMeetsTheLastPlacement) {
  const Rect after(0, 25, 720, 804);  // the left half the last operation gave the window
  struct Case {
    const char* name;
    Rect corrected, pressed;
    Point delta;
    Rect result;
  } cases[] = {
      {"no placement known", Rect(5, 30, 720, 804), Rect(10, 35, 720, 804), {5, 5}, Rect(5, 30, 720, 804)},
      {"still at the placement", Rect(-4, 21, 720, 804), Rect(1, 26, 720, 804), {5, 5}, after},
      {"another size: only axes where the press frame met an edge",
       Rect(-6, 40, 700, 600),
       Rect(0, 45, 700, 600),
       {6, 5},
       Rect(0, 40, 700, 600)},
      {"the corrected frame meets an edge itself",
       Rect(0, 60, 700, 600),
       Rect(6, 65, 700, 600),
       {6, 5},
       Rect(0, 60, 700, 600)},
      {"too far from the placement",
       Rect(100, 200, 720, 804),
       Rect(105, 205, 720, 804),
       {5, 5},
       Rect(100, 200, 720, 804)},
  };
  for (const auto& c : cases) {
    const Rect known = std::string(c.name) == "no placement known" ? Rect() : after;
    EXPECT_EQ(snapCorrectedStartRect(c.corrected, c.pressed, known, c.delta), c.result) << c.name;
  }
}

TEST(SnapRules, ScreenUnderPointerFallsBackToTheRim) {
  const std::vector<Rect> frames = {Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080)};
  struct Case {
    Point p;
    std::optional<std::size_t> index;
    bool rim;
  } cases[] = {
      {{100, 100}, 0, false},   {{1440, 100}, 0, false},  // a shared side belongs to the first display
      {{1441, 1000}, 1, false}, {{-1, 450}, 0, true},    {{700, 901}, 0, true}, {{-1.5, 450}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto hit = snapScreenUnderPointer(frames, c.p);
    ASSERT_EQ(hit.has_value(), c.index.has_value()) << c.p.x << "," << c.p.y;
    if (!hit) continue;
    EXPECT_EQ(hit->index, *c.index) << c.p.x << "," << c.p.y;
    EXPECT_EQ(hit->rim, c.rim) << c.p.x << "," << c.p.y;
  }
  const SnapNeighbours n = snapNeighbours(frames, 0);
  EXPECT_TRUE(n.right);
  EXPECT_FALSE(n.left || n.above || n.below);
  EXPECT_TRUE(snapNeighbours(frames, 1).left);
  // What lies beyond each target: a corner has two sides.
  const SnapNeighbours rightOnly = n, aboveOnly{true, false, false, false};
  const std::tuple<int, SnapNeighbours, bool> beyond[] = {
      {2, rightOnly, true}, {1, rightOnly, false}, {7, rightOnly, true},  {8, rightOnly, true},  {5, rightOnly, false},
      {5, aboveOnly, true}, {3, aboveOnly, true},  {6, aboveOnly, false}, {0, rightOnly, false}, {13, rightOnly, false},
  };
  for (const auto& [code, neighbours, result] : beyond) {
    EXPECT_EQ(snapNeighbourBeyond(code, neighbours), result) << code;
  }
}

TEST(SnapRules, ZonesOfAMoveAndOfSideDrags) {
  SnapZoneInput in;
  in.frame = Rect(0, 0, 1440, 900);
  in.cornerLength = 25;
  in.menuBarHeight = 24;
  struct Case {
    int kind;
    Point p;
    bool rim;
    bool neighbourRight;
    int code;
  } cases[] = {
      {kSnapDragMove, {700, 900}, false, false, 3},    {kSnapDragMove, {700, 895}, false, false, 3},
      {kSnapDragMove, {700, 894}, false, false, 0},    {kSnapDragMove, {25, 900}, false, false, 3},  // arm's end: top
      {kSnapDragMove, {24, 900}, false, false, 5},     {kSnapDragMove, {0, 450}, false, false, 1},
      {kSnapDragMove, {5, 450}, false, false, 1},      {kSnapDragMove, {1440, 450}, false, false, 2},
      {kSnapDragMove, {1420, 450}, false, true, 2},  // a display beyond: as thick as the menu bar
      {kSnapDragMove, {1420, 450}, false, false, 0},   {kSnapDragMove, {700, 0}, false, false, 4},
      {kSnapDragMove, {0, 0}, false, false, 6},        {kSnapDragMove, {1440, 900}, false, false, 7},
      {kSnapDragMove, {1440, 0}, false, false, 8},     {kSnapDragMove, {3, 20}, false, false, 6},
      {kSnapDragMove, {-1, 450}, true, false, 1},  // just outside: the grown zones hold it
      {kSnapDragMove, {700, 901}, true, false, 3},     {kSnapDragMove, {-1, 901}, true, false, 5},
      {kSnapDragTop, {700, 900}, false, false, 3},     {kSnapDragTop, {0, 450}, false, false, 0},
      {kSnapDragTop, {0, 900}, false, false, 3},  // no corners for side drags
      {kSnapDragLeft, {0, 450}, false, false, 1},      {kSnapDragLeft, {700, 900}, false, false, 0},
      {kSnapDragRight, {1440, 10}, false, false, 2},   {kSnapDragBottom, {700, 0}, false, false, 4},
      {kSnapDragBottom, {1440, 450}, false, false, 0},
  };
  for (const auto& c : cases) {
    in.kind = c.kind;
    in.rim = c.rim;
    in.neighbours = {};
    in.neighbours.right = c.neighbourRight;
    EXPECT_EQ(snapZoneCode(in, c.p), c.code) << "kind " << c.kind << " at " << c.p.x << "," << c.p.y;
  }
}

TEST(SnapRules, SidesDivideIntoHalvesAndThirds) {
  const Rect f(0, 0, 1440, 900);
  struct Case {
    int code, type;
    Point p;
    int result;
  } cases[] = {
      {3, 0, {100, 900}, 3},   {3, 1, {720, 900}, 9},  {3, 1, {721, 900}, 10},  {4, 1, {100, 0}, 11},
      {4, 1, {1000, 0}, 12},   {1, 1, {0, 450}, 13},   {1, 1, {0, 449}, 14},    {2, 1, {1440, 800}, 15},
      {2, 1, {1440, 100}, 16}, {3, 2, {480, 900}, 33}, {3, 2, {481, 900}, 32},  {3, 2, {960, 900}, 34},
      {4, 2, {700, 0}, 35},    {4, 2, {100, 0}, 36},   {4, 2, {1300, 0}, 37},   {1, 2, {0, 600}, 39},
      {1, 2, {0, 450}, 38},    {1, 2, {0, 300}, 40},   {2, 2, {1440, 700}, 42}, {2, 2, {1440, 450}, 41},
      {2, 2, {1440, 10}, 43},  {5, 1, {0, 900}, 5},    {0, 2, {0, 0}, 0},       {3, 7, {100, 900}, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snapSegmentCode(c.code, c.type, f, c.p), c.result) << c.code << " type " << c.type << " at " << c.p.x;
  }
  const std::pair<int, int> sides[] = {{9, 3},  {34, 3}, {11, 4}, {37, 4}, {13, 1}, {40, 1},
                                       {16, 2}, {41, 2}, {1, 1},  {5, 5},  {0, 0},  {17, 17}};
  for (const auto& [segment, side] : sides) EXPECT_EQ(snapSideOfSegment(segment), side) << segment;
}

TEST(SnapRules, SideDragsMaximiseAlongTheirOwnSideOnly) {
  const Rect r(100, 100, 800, 600);
  EXPECT_TRUE(snapSideDragInSpan(kSnapDragTop, r, {115, 0}));
  EXPECT_FALSE(snapSideDragInSpan(kSnapDragTop, r, {114, 0}));
  EXPECT_TRUE(snapSideDragInSpan(kSnapDragRight, r, {0, 685}));
  EXPECT_FALSE(snapSideDragInSpan(kSnapDragRight, r, {0, 686}));
  EXPECT_FALSE(snapSideDragInSpan(kSnapDragMove, r, {500, 400}));
  struct Case {
    int kind, code;
    bool resizable;
    std::uint64_t number;
  } cases[] = {
      {kSnapDragTop, 3, true, 13},   {kSnapDragBottom, 4, true, 13}, {kSnapDragLeft, 1, true, 14},
      {kSnapDragRight, 2, true, 14}, {kSnapDragTop, 4, true, 0},     {kSnapDragLeft, 2, true, 0},
      {kSnapDragTop, 3, false, 0},   {kSnapDragMove, 3, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snapSideDragOperation(c.kind, c.code, c.resizable), c.number) << c.kind << " on " << c.code;
  }
}

TEST(SnapRules, AssignmentsNameOperationsPresetsOrTheBarsFirstItem) {
  const PlistArray bar = {PlistValue::integer(10000007), PlistValue::integer(-1)};
  struct Case {
    std::int64_t assignment;
    PlistArray list;
    std::uint64_t number;
    std::optional<std::int64_t> preset;
  } cases[] = {
      {4, {}, 4, std::nullopt}, {0, {}, 0, std::nullopt}, {-3, {}, 0, std::nullopt},       {500, {}, 0, std::nullopt},
      {500, bar, 35, 7},        {10000012, {}, 35, 12},   {10000000, {}, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const SnapAssignedOperation op = snapAssignedOperation(c.assignment, c.list);
    EXPECT_EQ(op.number, c.number) << c.assignment;
    EXPECT_EQ(op.preset, c.preset) << c.assignment;
  }
}

TEST(SnapRules, TheSplitAssistGoesAlongTheEdgeOfItsOwnSide) {
  struct Case {
    std::uint64_t number;
    int edge;
    bool along;
  } cases[] = {
      {4, 1, true},   {104, 13, true}, {204, 40, true}, {4, 2, false}, {6, 42, true}, {17, 2, true},
      {18, 14, true}, {119, 16, true}, {2, 9, true},    {2, 5, false}, {8, 37, true}, {8, 3, false},
      {16, 3, false}, {1, 5, false},   {10, 3, false},  {4, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snapAssistAlongDisplayEdge(c.number, c.edge), c.along) << c.number << " on " << c.edge;
  }
}

TEST(SnapRules, TheSpaceMoveGoesToTheNeighbourOrRoundTheEnds) {
  for (std::int64_t code : {1, 2, 13, 16, 38, 43}) EXPECT_TRUE(snapMoveSpaceSide(code)) << code;
  for (std::int64_t code : {0, 3, 4, 5, 12, 17, 37, 44}) EXPECT_FALSE(snapMoveSpaceSide(code)) << code;

  const std::vector<SnapDesktop> three{{10, 1}, {20, 2}, {30, 3}};
  using K = SnapSpaceMove;
  struct Case {
    std::vector<SnapDesktop> desktops;
    std::int64_t current;
    int code;
    bool cycle;
    SnapSpaceMove expected;
  } cases[] = {
      {three, 20, 1, true, {K::kSwitch, 0, true, false}},      {three, 20, 2, true, {K::kSwitch, 0, false, true}},
      {three, 10, 1, true, {K::kSwitch, 3, false, false}},     {three, 30, 2, true, {K::kSwitch, 1, false, false}},
      {three, 10, 1, false, {K::kKeepArmed, 0, false, false}}, {three, 30, 2, false, {K::kKeepArmed, 0, false, false}},
      {{{10, 1}}, 10, 2, true, {K::kDisarm, 0, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " code " + std::to_string(c.code));
    EXPECT_EQ(snapSpaceMove(c.desktops, c.current, c.code, c.cycle), c.expected);
  }
}

}  // namespace

namespace {

TEST(SnapRules, TheDragAwayRestoreTakesPlacedWindowsOnly) {
  for (const std::int64_t t : {1, 4, 9, 10, 13, 34, 61, 80, 83, 104, 113, 161, 204, 210, 219, 283, 1002, 1070})
    EXPECT_TRUE(snapRestoreAcceptsType(t)) << t;
  for (const std::int64_t t : {0, 5, 11, 12, 35, 45, 55, 60, 71, 105, 111, 120, 205, 284, 1005})
    EXPECT_FALSE(snapRestoreAcceptsType(t)) << t;
}

TEST(SnapRules, AWindowStillInItsPlaceIsRestored) {
  const Rect half(0, 25, 720, 804), margin(0, 25, 1440, 804);
  struct Case {
    const char* name;
    Rect drag, uncorrected;
    bool inPlace;
  } cases[] = {
      {"where it was put", Rect(1, 26, 720, 804), Rect(), true},
      {"narrowed but on its anchored left side", Rect(0, 25, 500, 804), Rect(), true},
      {"moved off its left side", Rect(40, 25, 680, 804), Rect(), false},
      {"only the frame before the correction is in place", Rect(40, 25, 680, 804), half, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(snapRestoreWindowInPlace(4, c.drag, c.uncorrected, half, margin), c.inPlace);
  }
}

TEST(SnapRules, ARestoredWindowFollowsThePointer) {
  const Rect visible(0, 25, 1440, 875);
  struct Case {
    const char* name;
    Point pressed, pointer;
    Rect before, restored;
    Point origin;
  } cases[] = {
      // Grabbed 100 pt into a 720 pt wide window: 100 * 400 / 720 = 56 pt into the 400 pt one.
      {"grabbed near the top keeps its distance from it",
       {100, 35},
       {600, 300},
       Rect(0, 25, 720, 804),
       Rect(0, 25, 400, 300),
       {544, 290}},
      {"grabbed low scales that distance too",
       {100, 425},
       {600, 500},
       Rect(0, 25, 720, 800),
       Rect(0, 25, 400, 300),
       {544, 350}},
      {"kept inside the right side of the visible frame",
       {700, 35},
       {1430, 300},
       Rect(0, 25, 720, 804),
       Rect(0, 25, 400, 300),
       {1040, 290}},
      {"and below its top", {100, 35}, {600, 20}, Rect(0, 25, 720, 804), Rect(0, 25, 400, 300), {544, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(snapRestoreFollowPointer(c.pressed, c.pointer, c.before, c.restored, visible), c.origin);
  }
}

}  // namespace
