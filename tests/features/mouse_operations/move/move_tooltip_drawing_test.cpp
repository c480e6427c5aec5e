// The move tooltip's drawing in its 41 x 41 pt panel (corner radius 6): the marker's place for each
// position and the guide lines that go with it.
#include <gtest/gtest.h>

#include "features/mouse_operations/move/move_tooltip_panel.h"

namespace mouse_operations {
namespace {

TEST(MoveTooltipDrawing, TheMarkerTakesItsCellAndTheLinesTheEdgesAndCentresTheTargetTouches) {
  struct Case {
    std::int32_t position;
    QPointF marker;  // top left; the marker is 19 x 19
    std::vector<QLineF> lines;
  };
  // The lines' square is (4, 4, 33, 33): edges at 4.5 and 36.5, centre lines at 20.5.
  const Case cases[] = {
      {1, {4, 4}, {QLineF(10, 4.5, 37, 4.5), QLineF(4.5, 10, 4.5, 37)}},  // the corner left open
      {2, {11, 4}, {QLineF(4, 4.5, 37, 4.5), QLineF(20.5, 4, 20.5, 37)}},
      {3, {18, 4}, {QLineF(4, 4.5, 31, 4.5), QLineF(36.5, 10, 36.5, 37)}},
      {4, {4, 11}, {QLineF(4.5, 4, 4.5, 37), QLineF(4, 20.5, 37, 20.5)}},
      {5, {11, 11}, {QLineF(4, 20.5, 37, 20.5), QLineF(20.5, 4, 20.5, 37)}},
      {6, {18, 11}, {QLineF(36.5, 4, 36.5, 37), QLineF(4, 20.5, 37, 20.5)}},
      {7, {4, 18}, {QLineF(10, 36.5, 37, 36.5), QLineF(4.5, 4, 4.5, 31)}},
      {8, {11, 18}, {QLineF(4, 36.5, 37, 36.5), QLineF(20.5, 4, 20.5, 37)}},
      {9, {18, 18}, {QLineF(4, 36.5, 31, 36.5), QLineF(36.5, 4, 36.5, 31)}},
      // 10-13: the marker of 2, 4, 6 and 8, the edge line alone.
      {10, {11, 4}, {QLineF(4, 4.5, 37, 4.5)}},
      {11, {4, 11}, {QLineF(4.5, 4, 4.5, 37)}},
      {12, {18, 11}, {QLineF(36.5, 4, 36.5, 37)}},
      {13, {11, 18}, {QLineF(4, 36.5, 37, 36.5)}},
  };
  for (const Case& c : cases) {
    const MoveTooltipDrawing d = moveTooltipDrawing(c.position, 41, 6);
    EXPECT_EQ(d.marker, QRectF(c.marker, QSizeF(19, 19))) << c.position;
    EXPECT_EQ(d.lines, c.lines) << c.position;
  }
  for (const std::int32_t none : {0, 14, -1}) {
    const MoveTooltipDrawing d = moveTooltipDrawing(none, 41, 6);
    EXPECT_TRUE(d.marker.isEmpty()) << none;
    EXPECT_TRUE(d.lines.empty()) << none;
  }
}

}  // namespace
}  // namespace mouse_operations
