// Which tab a scroll over a tab bar selects, and where the control buttons can be.
#include <gtest/gtest.h>

#include "features/mouse_operations/bars/tab_target.h"
#include "features/mouse_operations/control_buttons/control_buttons.h"

namespace mouse_operations {
namespace {

TEST(TabTarget, StepsWrapAtTheEndsUnlessTheRunReachedThem) {
  struct Case {
    int n, c;
    double d, k;
    bool atEnd, continuation;
    std::optional<int> target;
  };
  const Case cases[] = {
      {5, 2, 1, 0, false, false, 1},           // up: the earlier tab
      {5, 2, -1, 0, false, false, 3},          // down: the later tab
      {5, 0, 1, 0, false, false, 4},           // up on the first: wraps to the last
      {5, 0, 1, 0, true, false, 0},            // ... unless the run just reached it: stays
      {5, 0, 1, 0, true, true, std::nullopt},  // ... and a continuation does nothing
      {5, 4, -1, 0, false, false, 0},          // down on the last: wraps to the first
      {5, 4, -1, 0, true, false, 4},
      {8, 5, 12.5, 5, false, false, 2},          // 2.5 times the conversion: three tabs
      {8, 1, 12.5, 5, false, false, 0},          // clamped at the first
      {3, 3, 1, 0, false, false, std::nullopt},  // the current one outside the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(tabTarget(c.n, c.c, c.d, c.k, c.atEnd, c.continuation), c.target)
        << c.n << " " << c.c << " " << c.d << " " << c.k << " " << c.atEnd << c.continuation;
  EXPECT_TRUE(tabStepReachedEnd(5, 0, 1));
  EXPECT_TRUE(tabStepReachedEnd(5, 4, -1));
  EXPECT_FALSE(tabStepReachedEnd(5, 4, 1));
}

TEST(ControlButtonBox, TheTopCornersAtEitherEndOfTheWindow) {
  const platform::Rect w(100, 100, 600, 400);
  struct Case {
    platform::Point p;
    bool in;
  };
  const Case cases[] = {{{150, 130}, true}, {{199, 159}, true},  {{200, 130}, false}, {{150, 161}, false},
                        {{650, 130}, true}, {{599, 130}, false}, {{400, 120}, false}};
  for (const Case& c : cases) EXPECT_EQ(inControlButtonBox(w, c.p), c.in) << c.p.x << "," << c.p.y;
}

// A menu opened from a button goes to the window's top-left corner when the buttons are there,
// else to the top edge at the pointer (a header bar's close button at the right end).
TEST(ControlButtonBox, AButtonsMenuOpensByTheButtons) {
  const platform::Rect w(100, 100, 600, 400);
  struct Case {
    platform::Point pointer, anchor;
  };
  const Case cases[] = {{{112, 110}, {100, 100}}, {{390, 110}, {100, 100}}, {{688, 112}, {688, 100}}};
  for (const Case& c : cases) {
    const platform::Point a = controlButtonMenuAnchor(w, c.pointer);
    EXPECT_EQ(a.x, c.anchor.x) << c.pointer.x;
    EXPECT_EQ(a.y, c.anchor.y) << c.pointer.x;
  }
}

}  // namespace
}  // namespace mouse_operations
