#include "features/window_operation/geometry/move_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using WindowOperation::AssistPlacedWindow;
using WindowOperation::MovePositionInput;
using WindowOperation::OperationGeometrySettings;
using WindowOperation::resizeRepositionWindowAfterPosition;
using WindowOperation::resizeRepositionWindowPosition;
using WindowOperation::SplitAssistState;

struct ExpectedPosition {
  std::uint64_t number;
  Point origin;
};

MovePositionInput input(std::uint64_t n, const Rect& window, const Rect& area) {
  MovePositionInput in;
  in.number = n;
  in.window = window;
  in.visibleScreenRect = area;
  in.visibleScreenMarginRect = area;
  return in;
}

void expectPositionTable(MovePositionInput in, const OperationGeometrySettings& settings,
                         const std::vector<ExpectedPosition>& table) {
  for (const ExpectedPosition& row : table) {
    SCOPED_TRACE(testing::Message() << "number " << row.number);
    in.number = row.number;
    const std::optional<Point> got = resizeRepositionWindowPosition(in, settings, {});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, row.origin);
  }
}

// A window of 500 x 400 that cannot be resized, at (100, 300) on the primary display's working
// area (0, 25, 1440, 875): every resize number only moves it, centred in its place but not
// beyond the place's outer edges; the adjacent-window numbers 31-59 leave it where it is.
TEST(MovePositionTest, WindowThatCannotBeResizedMovesIntoEveryPlace) {
  const Rect area(0, 25, 1440, 875);
  // clang-format off
  expectPositionTable(input(0, Rect(100, 300, 500, 400), area), {}, {
      {1, {107, 41}},  {2, {470, 41}},  {3, {833, 41}},
      {4, {107, 262}}, {6, {833, 262}},
      {7, {107, 485}}, {8, {470, 485}}, {9, {833, 485}},
      // Left third 472 wide: centring gives -14, the left edge wins; right third: 940 is its limit.
      {15, {0, 262}}, {16, {470, 262}}, {17, {940, 262}}, {18, {228, 262}}, {19, {712, 262}},
      {61, {0, 41}}, {62, {470, 41}}, {63, {940, 41}}, {64, {0, 485}}, {66, {940, 485}}, {70, {712, 485}},
      {10, {470, 262}}, {13, {100, 262}}, {14, {470, 300}},
      {31, {100, 300}}, {34, {100, 300}}, {39, {100, 300}}, {41, {100, 300}}, {44, {100, 300}},
      {49, {100, 300}}, {51, {100, 300}}, {59, {100, 300}},
      {5, {100, 300}}, {11, {100, 300}}, {12, {100, 300}}, {105, {100, 300}},
      // The move family: cells of n - 100, edges and corners of M.
      {101, {107, 41}}, {104, {107, 262}}, {109, {833, 485}}, {116, {470, 262}}, {170, {712, 485}},
      {21, {0, 25}}, {23, {940, 25}}, {27, {0, 500}}, {29, {940, 500}}, {25, {470, 262}},
      {22, {100, 25}}, {122, {470, 25}}, {28, {100, 500}}, {128, {470, 500}},
      {24, {0, 300}}, {124, {0, 262}}, {26, {940, 300}}, {126, {940, 262}},
      // Proportional numbers take the place of n - 200.
      {204, {107, 262}}, {269, {228, 485}},
  });
  // clang-format on
}

// A display left of the primary with margins on (10) and the Dock trimmed at its bottom, so the
// centring deltas are in play: d = (0, 0.5), Stage Manager correction 40.
TEST(MovePositionTest, LeftDisplayWithMarginsAndDeltas) {
  MovePositionInput in = input(0, Rect(-1800, 0, 600, 500), Rect(-1910, -145, 1900, 1035));
  in.visibleScreenRect = Rect(-1920, -155, 1920, 1055);
  in.marginDelta = Point{0, 0.5};
  in.stageManagerMarginDelta = 40;
  const auto padding = OperationGeometrySettings::fromSettingsValues(false, 6, 50, 50, 33.33, 33.33);
  // Cell 4 is (-1910, -145, 950, 1035): centred x -1735, y floor(-145 + 517.5 - 250 + 0.5) = 123.
  // Cell 2 and the centre forms take d and c: floor(-1910 + 950 - 300 + 40) = -1220; cell 2's y
  // is centred in its 517-point row without d: floor(-136.5) = -137.
  // clang-format off
  expectPositionTable(in, padding, {
      {4, {-1735, 123}}, {2, {-1220, -137}}, {25, {-1220, 123}}, {10, {-1220, 123}},
      {6, {-784, 123}},  {16, {-1260, 123}}, {113, {-1800, 123}}, {114, {-1220, 0}},
      {21, {-1910, -145}}, {29, {-610, 390}},
  });
  // clang-format on
  // The adjacent edge puts it flush with the place's outer edges.
  in.adjacentEdge = true;
  expectPositionTable(in, padding, {{4, {-1910, 123}}, {6, {-610, 123}}, {9, {-610, 390}}, {1, {-1910, -145}}});
}

TEST(MovePositionTest, EdgesCentreOnlyWhatAlreadyTouches) {
  const Rect area(0, 25, 1440, 875);
  expectPositionTable(input(0, Rect(100, 25, 500, 400), area), {}, {{22, {470, 25}}, {28, {100, 500}}});
  expectPositionTable(input(0, Rect(0, 300, 500, 400), area), {}, {{24, {0, 262}}, {26, {940, 300}}});
  expectPositionTable(input(0, Rect(40, 300, 500, 400), area), {}, {{24, {0, 300}}});
  // Wider than M: limited to 1440 - 1600, then raised to M's left edge; V keeps it there.
  expectPositionTable(input(0, Rect(10, 30, 1600, 400), area), {}, {{25, {0, 262}}});
}

TEST(MovePositionTest, GivenTargetAndSlimPlaces) {
  MovePositionInput in = input(0, Rect(100, 300, 500, 400), Rect(0, 25, 1440, 875));
  in.target = Rect(200, 100, 700, 600);
  // The request's rect is the place: centred in it.
  expectPositionTable(in, {}, {{4, {300, 200}}, {80, {200, 262}}, {81, {0, 262}}, {83, {940, 262}}, {82, {470, 262}}});
  in.target = Rect(1200, 100, 100, 100);
  expectPositionTable(in, {}, {{80, {940, 262}}});  // the given x is clamped to M
}

TEST(MovePositionTest, SplitAssistKeepsTheMiddleThirdOffPlacedWindows) {
  MovePositionInput in = input(16, Rect(100, 300, 600, 400), Rect(0, 25, 1440, 875));
  in.target = Rect(484, 25, 472, 875);
  SplitAssistState assist;
  assist.running = true;
  assist.assistEdge = 1;
  assist.padding = 6;
  assist.assistVisibleScreenMarginRect = in.visibleScreenMarginRect;
  // Centred x0 = 484 + 236 - 300 = 420.
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 484);
  assist.assistEdge = 2;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 356);
  assist.running = false;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 420);

  // Top middle third with the assist at the bottom edge: a top-left quarter already placed takes
  // the left; a left window reaching up to the top leaves no room above it, taking the right.
  in.number = 62;
  assist.running = true;
  assist.assistEdge = 4;
  const AssistPlacedWindow topLeft{4, 5, Rect(0, 25, 714, 432)};
  const AssistPlacedWindow leftColumn{1, 1, Rect(0, 25, 714, 875)};
  const AssistPlacedWindow lowLeft{1, 1, Rect(0, 500, 714, 400)};
  std::vector<AssistPlacedWindow> placed = {topLeft};
  assist.executedOpposite = placed;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 484);
  placed = {leftColumn};
  assist.executedOpposite = placed;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 356);
  placed = {topLeft, leftColumn};
  assist.executedOpposite = placed;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 420);
  placed = {lowLeft};  // 500 - 12 - 25 points above it: room enough
  assist.executedOpposite = placed;
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, assist)->x, 420);
}

TEST(MovePositionTest, AfterPositionForASizeTheApplicationChose) {
  MovePositionInput in = input(1, Rect(300, 300, 900, 700), Rect(0, 25, 1440, 875));
  const Rect cell(0, 25, 714, 432);
  // Refused to shrink, kept 800 x 500: the centred values -43 and -9 are raised to M's corner.
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, cell, Size{800, 500}, 0, {}), (Point{0, 25}));
  in.number = 41;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, cell, Size{800, 500}, 0, {}), (Point{0, 25}));
  in.number = 9;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(726, 469, 714, 431), Size{600, 300}, 0, {}),
            (Point{783, 535}));
  in.number = 4;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(0, 25, 714, 875), Size{600, 900}, 0, {}), (Point{57, 12}));

  // Adjacent-window edges keep the window's other edges; snap type 4 keeps the bottom edge.
  in.window = Rect(0, 100, 600, 500);
  in.number = 34;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(0, 100, 600, 400), Size{600, 450}, 4, {}), (Point{0, 150}));
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(0, 100, 600, 400), Size{600, 450}, 0, {}), (Point{0, 100}));
  in.number = 38;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(0, 100, 600, 400), Size{550, 450}, 5, {}), (Point{50, 450}));
  in.number = 39;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(0, 100, 600, 400), Size{550, 450}, 0, {}), (Point{50, 25}));
  // A number without a rule keeps the computed target's origin.
  in.number = 104;
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(7, 8, 600, 400), Size{550, 450}, 0, {}), (Point{7, 8}));
  // The request's own rect is the place when it carries one.
  in.number = 6;
  in.target = Rect(1000, 25, 440, 875);
  EXPECT_EQ(resizeRepositionWindowAfterPosition(in, Rect(726, 25, 714, 875), Size{500, 875}, 0, {}), (Point{940, 25}));
}

// Every number on both arrangements, margins on and off: a window that cannot be resized ends
// inside the visible frame, on whole points, and a number without a place leaves it alone.
TEST(MovePositionTest, EveryNumberKeepsTheWindowOnItsDisplay) {
  struct Arrangement {
    Rect visible, margin;
  };
  const std::vector<Arrangement> arrangements = {{Rect(0, 25, 1440, 875), Rect(0, 25, 1440, 874)},
                                                 {Rect(0, 25, 1440, 875), Rect(10, 35, 1420, 855)},
                                                 {Rect(-1920, -155, 1920, 1055), Rect(-1920, -155, 1920, 1055)},
                                                 {Rect(-1920, -155, 1920, 1055), Rect(-1910, -145, 1900, 1035)}};
  for (const Arrangement& a : arrangements) {
    const Rect w(a.visible.origin.x + 37, a.visible.origin.y + 51, 500, 400);
    for (std::uint64_t n = 0; n <= 300; ++n) {
      SCOPED_TRACE(testing::Message() << "number " << n << " margin " << a.margin);
      MovePositionInput in = input(n, w, a.margin);
      in.visibleScreenRect = a.visible;
      in.marginDelta = Point{0, 0.5};
      const std::optional<Point> p = resizeRepositionWindowPosition(in, {}, {});
      ASSERT_TRUE(p.has_value());
      EXPECT_GE(p->x, a.visible.origin.x);
      EXPECT_GE(p->y, a.visible.origin.y);
      EXPECT_LE(p->x + 500, a.visible.origin.x + a.visible.size.width);
      EXPECT_LE(p->y + 400, a.visible.origin.y + a.visible.size.height);
      EXPECT_EQ(p->x, std::floor(p->x));
      EXPECT_EQ(p->y, std::floor(p->y));
      const bool placeless = n == 0 || n == 5 || n == 11 || n == 12 || n == 20 || (n >= 30 && n <= 60) ||
                             (n >= 71 && n <= 79) || (n >= 84 && n <= 100) || n == 105 || n == 110 || n == 111 ||
                             n == 112 || n == 120 || n == 121 || n == 123 || n == 125 || n == 127 ||
                             (n >= 129 && n <= 160) || (n >= 171 && n <= 200) || n == 205 || (n >= 211 && n <= 214) ||
                             (n >= 220 && n <= 260) || (n >= 271 && n <= 279) || n >= 284;
      if (placeless) {
        EXPECT_EQ(*p, w.origin);
      }
    }
  }
}

TEST(MovePositionTest, DegenerateInputsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MovePositionInput in = input(4, Rect(100, 300, 500, 400), Rect(0, 25, 1440, 875));
  for (const Rect& broken : {Rect(), Rect(0, 25, 0, 875), Rect(nan, 25, 1440, 875)}) {
    MovePositionInput bad = in;
    bad.visibleScreenMarginRect = broken;
    EXPECT_EQ(resizeRepositionWindowPosition(bad, {}, {}), std::nullopt) << broken;
    EXPECT_EQ(resizeRepositionWindowAfterPosition(bad, Rect(0, 25, 714, 875), Size{500, 400}, 0, {}), std::nullopt);
    bad = in;
    bad.visibleScreenRect = broken;
    EXPECT_EQ(resizeRepositionWindowPosition(bad, {}, {}), std::nullopt) << broken;
  }
  in.window = Rect(nan, 300, 500, 400);
  EXPECT_EQ(resizeRepositionWindowPosition(in, {}, {}), std::nullopt);
}

}  // namespace
