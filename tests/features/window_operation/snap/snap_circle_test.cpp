// The circle drawn while dragging, as a pure gesture: headings, a whole circle each way, and what
// breaks it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/window_operation/snap/snap_circle.h"

namespace {

using namespace WindowOperation;
using platform::Point;

// Points around a circle of radius 150 about (700, 450) (screen coordinates, y up), every 15
// degrees from `from` for `sweep` degrees (negative: clockwise).
std::vector<Point> snapCirclePath(double from, double sweep) {
  std::vector<Point> out;
  const int n = static_cast<int>(std::abs(sweep) / 15);
  for (int i = 0; i <= n; ++i) {
    const double a = (from + (sweep < 0 ? -15.0 : 15.0) * i) * M_PI / 180;
    out.push_back(Point{700 + 150 * std::cos(a), 450 + 150 * std::sin(a)});
  }
  return out;
}

struct SnapCircleRun {
  std::vector<SnapCircleStep> steps;
  int completions = 0, lastCompletion = 0, shown = 0, broken = 0;
};

SnapCircleRun snapCircleWalk(const std::vector<Point>& path) {
  SnapCircle circle;
  circle.start(path.front());
  SnapCircleRun run;
  for (std::size_t i = 1; i < path.size(); ++i) {
    SnapCircleStep s = circle.step(path[i], true);
    if (s.complete) {
      ++run.completions;
      run.lastCompletion = s.complete;
      circle.afterMove(true, path[i]);
    }
    if (s.show) ++run.shown;
    if (s.close == 1) ++run.broken;
    run.steps.push_back(s);
  }
  return run;
}

TEST(SnapCircle, HeadingsFallIntoSixSectorsAndTwoBands) {
  const struct {
    float angle;
    int code;
  } cases[] = {{0, 1},   {20, 1},  {21, 2},  {80, 2},   {81, -1},  {99, -1}, {100, 3}, {159, 3}, {160, 4},
               {200, 4}, {201, 5}, {260, 5}, {261, -2}, {279, -2}, {280, 6}, {340, 6}, {341, 1}};
  for (const auto& c : cases) EXPECT_EQ(snapCircleDirection(c.angle), c.code) << c.angle;
  EXPECT_EQ(snapCircleRotation(1, 2), 1);
  EXPECT_EQ(snapCircleRotation(6, 1), 1);
  EXPECT_EQ(snapCircleRotation(1, 6), -1);
  EXPECT_EQ(snapCircleRotation(3, 2), -1);
  EXPECT_EQ(snapCircleRotation(2, 4), 0);
  EXPECT_EQ(snapCircleRotation(0, 1), 0);
}

TEST(SnapCircle, AWholeCircleEachWayCompletesOnceWithItsRotation) {
  // Counterclockwise from the bottom (heading right): right, up, left, down, right again.
  const SnapCircleRun ccw = snapCircleWalk(snapCirclePath(-90, 400));
  EXPECT_EQ(ccw.completions, 1);
  EXPECT_EQ(ccw.lastCompletion, 1) << "counterclockwise: the previous display";
  EXPECT_GT(ccw.shown, 0) << "the hint panel shows before the circle closes";
  // Clockwise from the top (heading right).
  const SnapCircleRun cw = snapCircleWalk(snapCirclePath(90, -400));
  EXPECT_EQ(cw.completions, 1);
  EXPECT_EQ(cw.lastCompletion, -1) << "clockwise: the next display";
  // Half a circle completes nothing.
  EXPECT_EQ(snapCircleWalk(snapCirclePath(-90, 180)).completions, 0);
}

TEST(SnapCircle, StraightLinesAndSmallMovesAreNoCircle) {
  std::vector<Point> line;
  for (int i = 0; i <= 20; ++i) line.push_back(Point{100.0 + 30 * i, 300});
  const SnapCircleRun straight = snapCircleWalk(line);
  EXPECT_EQ(straight.completions, 0);
  EXPECT_GT(straight.broken, 0) << "360 pt in one heading breaks the circle";

  SnapCircle circle;
  circle.start(Point{100, 100});
  const SnapCircleStep tiny = circle.step(Point{105, 103}, true);
  EXPECT_FALSE(tiny.sampled);
  EXPECT_FALSE(tiny.tick);
  EXPECT_TRUE(circle.entries().empty());
}

}  // namespace
