#include "core/frames/window_rect_type.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using namespace MyMethod;

// A 1440 x 900 display below a 25-point menu bar, y down.
const Rect kDisplay(0, 25, 1440, 875);

TEST(WindowRectTypeTest, ClassifiesByTouchedEdges) {
  struct Case {
    Rect window;
    int code;
  } cases[] = {
      {kDisplay, 30},
      {Rect(0, 25, 1440, 400), 2},   // top half
      {Rect(0, 25, 720, 875), 4},    // left half
      {Rect(720, 25, 720, 875), 6},  // right half
      {Rect(0, 500, 1440, 400), 8},  // bottom half
      {Rect(0, 25, 720, 400), 1},
      {Rect(720, 25, 720, 400), 3},
      {Rect(0, 500, 720, 400), 7},
      {Rect(720, 500, 720, 400), 9},
      {Rect(400, 25, 500, 875), 31},
      {Rect(400, 25, 500, 400), 32},
      {Rect(0, 100, 1440, 400), 33},
      {Rect(0, 100, 500, 400), 34},
      {Rect(940, 100, 500, 400), 36},
      {Rect(400, 500, 500, 400), 38},
      {Rect(100, 100, 500, 400), 20},
      // One point narrower than the display no longer touches the right edge.
      {Rect(0, 25, 1439, 875), 4},
      {Rect(0, 25, 1439, 400), 1},
      // Differences below 1 touch; exactly 1 does not.
      {Rect(0.5, 25.999, 1440, 874.5), 30},
      {Rect(1, 25, 1439, 875), 6},
      {Rect(0, 24, 1440, 876), 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowRectType(c.window, kDisplay, false), c.code) << c.window;
    EXPECT_EQ(windowRectType(c.window, kDisplay, true), c.code < 10 ? c.code + 40 : c.code + 20) << c.window;
  }
}

enum Edges : unsigned { kNone = 0, kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// Which edges a code anchors, found by moving one edge of the second rectangle at a time.
unsigned probeAnchors(int code) {
  const Rect base(100, 100, 500, 400);
  unsigned anchors = 0;
  if (!windowRectTypeEqualRects(code, base, Rect(105, 100, 495, 400))) anchors |= kLeft;
  if (!windowRectTypeEqualRects(code, base, Rect(100, 100, 505, 400))) anchors |= kRight;
  if (!windowRectTypeEqualRects(code, base, Rect(100, 105, 500, 395))) anchors |= kTop;
  if (!windowRectTypeEqualRects(code, base, Rect(100, 100, 500, 405))) anchors |= kBottom;
  return anchors;
}

TEST(WindowRectTypeTest, EqualRectsCompareTheAnchoredEdges) {
  struct Case {
    int code;
    unsigned anchors;
  } cases[] = {
      {4, kLeft},
      {1004, kLeft},
      {281, kLeft},
      {6, kRight},
      {283, kRight},
      {1119, kRight},
      {2, kTop},
      {262, kTop},
      {8, kBottom},
      {65, kBottom},
      {1, kLeft | kTop},
      {267, kLeft | kTop},
      {3, kRight | kTop},
      {168, kRight | kTop},
      {7, kLeft | kBottom},
      {264, kLeft | kBottom},
      {9, kRight | kBottom},
      {270, kRight | kBottom},
      {31, kTop | kBottom},
      {282, kTop | kBottom},
      {14, kLeft | kRight},
      {57, kLeft | kRight},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probeAnchors(c.code), c.anchors) << c.code;
    EXPECT_TRUE(windowRectTypeEqualRects(c.code, Rect(100, 100, 500, 400), Rect(100, 100, 500, 400))) << c.code;
  }
}

TEST(WindowRectTypeTest, CodesThatAnchorNothingNeverMatch) {
  const Rect r(100, 100, 500, 400);
  for (int code : {0, -4, 5, 10, 11, 12, 20, 25, 30, 40, 50, 284, 999, 1005, 2004, 10000004}) {
    EXPECT_FALSE(windowRectTypeEqualRects(code, r, r)) << code;
  }
}

TEST(WindowRectTypeTest, EdgeDifferencesBelowOnePointCountAsEqualInEitherOrder) {
  const Rect a(100, 100, 500, 400);
  const Rect b(100.999, 99.001, 499.002, 400);  // left and top within 1, right within 1
  const Rect c(101, 100, 500, 400);             // left exactly 1 off
  EXPECT_TRUE(windowRectTypeEqualRects(1, a, b));
  EXPECT_TRUE(windowRectTypeEqualRects(1, b, a));
  EXPECT_TRUE(windowRectTypeEqualRects(6, a, b));
  EXPECT_FALSE(windowRectTypeEqualRects(4, a, c));
  EXPECT_FALSE(windowRectTypeEqualRects(4, c, a));
}

}  // namespace
