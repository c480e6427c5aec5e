// The double-click-drag move: the drag's direction (a 10-point dead zone, 45-degree sectors), the
// tooltip it shows, and the origin the window goes to, kept inside the margin and visible frames.
#include "features/mouse_operations/move/title_bar_move.h"

#include <gtest/gtest.h>

namespace {

using namespace mouse_operations;
using platform::Point;
using platform::Rect;

// A 1000 x 800 visible frame from (0, 25), margin 10.
MoveFrames frames(Rect window) {
  return MoveFrames{window, Rect{0, 25, 1000, 800}, Rect{10, 35, 980, 780}, Point{0, 0}, 0};
}

TEST(TitleBarMoveTest, DirectionsAroundThePressPoint) {
  const Point d{500, 500};
  const std::pair<Point, DragDirection> cases[] = {
      {Point{509, 491}, DragDirection::None},    {Point{500, 480}, DragDirection::Up},
      {Point{520, 480}, DragDirection::UpRight}, {Point{480, 480}, DragDirection::UpLeft},
      {Point{480, 500}, DragDirection::Left},    {Point{480, 520}, DragDirection::DownLeft},
      {Point{500, 520}, DragDirection::Down},    {Point{520, 520}, DragDirection::DownRight},
      {Point{520, 500}, DragDirection::Right},   {Point{520, 505}, DragDirection::Right},
  };
  for (const auto& c : cases) EXPECT_EQ(dragDirection(d, c.first), c.second) << c.first;
}

TEST(TitleBarMoveTest, TheTooltipTellsWhetherTheOtherAxisIsKept) {
  const MoveFrames free = frames(Rect{100, 300, 400, 200});
  const MoveFrames top = frames(Rect{100, 35, 400, 200});
  const MoveFrames centredX = frames(Rect{300, 300, 400, 200});
  EXPECT_EQ(tooltipPosition(free, DragDirection::None), 5);
  EXPECT_EQ(tooltipPosition(free, DragDirection::Up), 10);
  EXPECT_EQ(tooltipPosition(top, DragDirection::Up), 2);
  EXPECT_EQ(tooltipPosition(centredX, DragDirection::Up), 2);
  EXPECT_EQ(tooltipPosition(free, DragDirection::Left), 11);
  EXPECT_EQ(tooltipPosition(free, DragDirection::Right), 12);
  EXPECT_EQ(tooltipPosition(free, DragDirection::Down), 13);
  EXPECT_EQ(tooltipPosition(free, DragDirection::DownRight), 9);
  EXPECT_EQ(tooltipPosition(free, DragDirection::UpLeft), 1);
}

TEST(TitleBarMoveTest, TargetsByDirection) {
  const Rect w{100, 300, 400, 200};
  struct Case {
    const char* what;
    MoveFrames f;
    Rect current;
    DragDirection d;
    Point origin;
    std::int32_t number;
  };
  const Case cases[] = {
      {"none: centred", frames(w), w, DragDirection::None, Point{300, 325}, 25},
      {"up: the top, x kept", frames(w), w, DragDirection::Up, Point{100, 35}, 22},
      {"up again at the top: centred along it", frames(Rect{100, 35, 400, 200}), Rect{100, 35, 400, 200},
       DragDirection::Up, Point{300, 35}, 22},
      {"down-right: the margin's corner", frames(w), w, DragDirection::DownRight, Point{590, 615}, 29},
      {"left: the left edge, y kept", frames(w), w, DragDirection::Left, Point{10, 300}, 24},
      {"wider than the visible frame: its left edge", frames(Rect{0, 300, 1200, 200}), Rect{0, 300, 1200, 200},
       DragDirection::Right, Point{0, 300}, 26},
      {"taller than the visible frame: its top", frames(Rect{100, 25, 400, 900}), Rect{100, 25, 400, 900},
       DragDirection::Down, Point{100, 25}, 28},
      {"the current size counts, the armed frame decides the edge", frames(w), Rect{100, 300, 200, 100},
       DragDirection::UpRight, Point{790, 35}, 23},
  };
  for (const Case& c : cases) {
    const MoveTarget t = moveTarget(c.f, c.current, c.d);
    EXPECT_EQ(t.origin, c.origin) << c.what;
    EXPECT_EQ(t.number, c.number) << c.what;
  }
}

}  // namespace
