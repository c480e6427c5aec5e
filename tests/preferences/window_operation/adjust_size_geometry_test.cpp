// The split-ratio diagram's numbers: the sample windows of the operations on a 400 x 300 diagram,
// half-point lines at scale 2, a drag's hundredths of a percent per point, the clamp and the snap,
// which line a press grabs, and the cursor at the ends of a range.
#include <gtest/gtest.h>

#include "preferences/window_operation/adjust_size_geometry.h"

namespace {

using platform::Point;
using platform::Rect;
using namespace preferences;

TEST(AdjustSizeGeometry, SampleWindowsFollowTheLinesOfTheRatios) {
  const Rect r(1, 1, 400, 300);
  struct Case {
    AdjustSizeValues values;
    double scale, lineOffset;
    int tag;
    Rect expected;
  } cases[] = {
      {{}, 1, 0, 2, Rect(1, 1, 199, 300)},
      {{}, 1, 0, 3, Rect(202, 1, 199, 300)},
      {{}, 1, 0, 4, Rect(1, 152, 400, 149)},
      {{}, 1, 0, 5, Rect(1, 1, 400, 149)},
      {{}, 1, 0, 10, Rect(1, 1, 132, 300)},
      {{}, 1, 0, 11, Rect(1, 1, 266, 300)},
      {{}, 1, 0, 12, Rect(135, 1, 132, 300)},
      {{}, 1, 0, 13, Rect(135, 1, 266, 300)},
      {{}, 1, 0, 14, Rect(269, 1, 132, 300)},
      {{}, 1, 0, 17, Rect(135, 152, 132, 149)},
      {{}, 1, 0, 24, Rect(269, 1, 132, 149)},
      {{37, 61, 21, 27}, 1, 0.5, 3, Rect(151, 1, 250, 300)},
      {{37, 61, 21, 27}, 1, 0.5, 5, Rect(1, 1, 400, 115)},
      {{37, 61, 21, 27}, 2, 0.5, 3, Rect(150.5, 1, 250.5, 300)},
      {{37, 61, 21, 27}, 2, 0.5, 5, Rect(1, 1, 400, 115.5)},
      {{}, 1, 0, 1, Rect()},
  };
  for (const Case& c : cases) {
    const AdjustSizeLines lines = adjustSizeLines(r, c.values, c.scale, c.lineOffset);
    EXPECT_EQ(adjustSizeSampleRect(c.tag, r, lines, c.scale, c.lineOffset), c.expected)
        << "tag " << c.tag << " scale " << c.scale;
  }
}

TEST(AdjustSizeGeometry, ADragCountsThePointersTravelAndSnapsToTheUsualFractions) {
  const Rect r(1, 1, 400, 300);
  // A quarter of a percent per point on a 400-point-wide diagram.
  EXPECT_DOUBLE_EQ(adjustSizeDragValue(kDividerLeftRight, 50, Point{100, 10}, Point{101, 10}, r), 50.25);
  // The third-right line runs the other way, the top/bottom line grows downwards.
  EXPECT_DOUBLE_EQ(adjustSizeDragValue(kDividerThirdRight, 33.33, Point{300, 10}, Point{296, 10}, r), 34.33);
  EXPECT_DOUBLE_EQ(adjustSizeDragValue(kDividerTopBottom, 50, Point{10, 150}, Point{10, 120}, r), 60);
  struct Case {
    AdjustSizeDivider divider;
    double raw, stored;
  } cases[] = {
      {kDividerLeftRight, 95, 80},      {kDividerLeftRight, 10, 20},     {kDividerThirdLeft, 50, 45},
      {kDividerThirdLeft, 33.0, 33.33}, {kDividerThirdLeft, 33.9, 33.9}, {kDividerLeftRight, 59.6, 60},
      {kDividerLeftRight, 66.2, 66.67}, {kDividerLeftRight, 57.5, 57.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(adjustSizeRoundValue(adjustSizeClamp(c.divider, c.raw)), c.stored) << c.raw;
}

TEST(AdjustSizeGeometry, APressGrabsTheFirstBandItHitsAndTheCursorShowsWhereItCanGo) {
  const Rect r(1, 1, 400, 300);
  // Left/right and third-left both at 33.33: the bands coincide and the halves' line wins.
  const AdjustSizeLines same = adjustSizeLines(r, {33.33, 50, 33.33, 33.33}, 1);
  EXPECT_EQ(adjustSizeHit(Point{same.leftRight + 4, 100}, r, same), kDividerLeftRight);
  const AdjustSizeLines lines = adjustSizeLines(r, {}, 1);
  EXPECT_EQ(adjustSizeHit(Point{lines.thirdRight - 5, 40}, r, lines), kDividerThirdRight);
  EXPECT_EQ(adjustSizeHit(Point{30, lines.topBottom + 5}, r, lines), kDividerTopBottom);
  EXPECT_EQ(adjustSizeHit(Point{30, 40}, r, lines), kDividerNone);

  EXPECT_EQ(adjustSizeCursor(kDividerLeftRight, 80), AdjustSizeCursor::Left);
  EXPECT_EQ(adjustSizeCursor(kDividerLeftRight, 20), AdjustSizeCursor::Right);
  EXPECT_EQ(adjustSizeCursor(kDividerThirdRight, 10), AdjustSizeCursor::Left);
  EXPECT_EQ(adjustSizeCursor(kDividerTopBottom, 80), AdjustSizeCursor::Up);
  EXPECT_EQ(adjustSizeCursor(kDividerThirdLeft, 30), AdjustSizeCursor::LeftRight);
}

}  // namespace
