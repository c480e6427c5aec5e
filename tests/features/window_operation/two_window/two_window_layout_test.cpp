// The two-window layout on a 1440 x 900 display with the menu bar, margins off, padding 6:
// V = M = (0, 25, 1440, 875), H1 = (0, 25, 714, 875), H2 = (726, 25, 714, 875).
#include "features/window_operation/two_window/two_window_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using namespace WindowOperation;

const Rect kTwoWindowArea(0, 25, 1440, 875);

TwoWindowLayoutInput twoWindowInput(int code, bool swap, Rect first, bool firstResizable, std::optional<Rect> second,
                                    bool secondResizable) {
  TwoWindowLayoutInput in;
  in.code = code;
  in.swap = swap;
  in.firstRect = first;
  in.firstResizable = firstResizable;
  in.secondRect = second;
  in.secondResizable = secondResizable;
  in.visibleRect = kTwoWindowArea;
  in.margin.rect = kTwoWindowArea;
  return in;
}

// clang-format off
struct TwoWindowCase {
  const char* name; int code; bool swap; Rect first; bool firstResizable; std::optional<Rect> second; bool secondResizable;
  bool firstResize; std::uint64_t firstNumber; Point p1;
  bool secondResize; std::uint64_t secondNumber; Point p2; Rect area2;
};
const TwoWindowCase kTwoWindowCases[] = {
  {"code 1, both resizable", 1, false, Rect(100, 100, 800, 600), true, Rect(150, 150, 700, 500), true,
   true, 4, {}, true, 6, {}, Rect()},
  {"code 1 again: swapped", 1, true, Rect(0, 25, 714, 875), true, Rect(726, 25, 714, 875), true,
   true, 6, {}, true, 4, {}, Rect()},
  {"code 2, both resizable", 2, false, Rect(100, 100, 800, 600), true, Rect(150, 150, 700, 500), true,
   true, 2, {}, true, 8, {}, Rect()},
  {"code 11, two 500 x 400 windows drawn together", 11, false, Rect(300, 300, 500, 400), true, Rect(10, 10, 500, 400), true,
   false, 104, {143, 262}, false, 106, {797, 262}, Rect()},
  {"code 11 swapped", 11, true, Rect(300, 300, 500, 400), true, Rect(10, 10, 500, 400), true,
   false, 106, {797, 262}, false, 104, {143, 262}, Rect()},
  {"code 1, first 900 wide cannot resize: H2 gives way", 1, false, Rect(300, 0, 900, 400), false, Rect(10, 10, 500, 400), true,
   false, 104, {0, 262}, true, 6, {}, Rect(912, 25, 528, 875)},
  {"code 11, first 900 wide: the second moves into the narrowed half", 11, false, Rect(300, 0, 900, 400), true,
   Rect(10, 10, 500, 400), true,
   false, 104, {0, 262}, false, 106, {926, 262}, Rect()},
};
// clang-format on

TEST(TwoWindowLayoutTest, HalvesSwapsAndMovedWindows) {
  for (const TwoWindowCase& c : kTwoWindowCases) {
    SCOPED_TRACE(c.name);
    const auto l =
        twoWindowLayout(twoWindowInput(c.code, c.swap, c.first, c.firstResizable, c.second, c.secondResizable));
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->first.resize, c.firstResize);
    EXPECT_EQ(l->first.number, c.firstNumber);
    if (!c.firstResize) {
      EXPECT_EQ(l->first.origin, c.p1);
    }
    ASSERT_TRUE(l->second.has_value());
    EXPECT_EQ(l->second->resize, c.secondResize);
    EXPECT_EQ(l->second->number, c.secondNumber);
    if (c.secondResize) {
      EXPECT_EQ(l->second->area, c.area2);
    } else {
      EXPECT_EQ(l->second->origin, c.p2);
    }
  }
}

TEST(TwoWindowLayoutTest, LoneWindowCodesAndTheFirstWindowsSize) {
  auto l = twoWindowLayout(twoWindowInput(1, false, Rect(100, 100, 800, 600), true, std::nullopt, false));
  ASSERT_TRUE(l.has_value());
  EXPECT_FALSE(l->second.has_value());
  EXPECT_EQ(l->h1, Rect(0, 25, 714, 875));
  EXPECT_EQ(l->h2, Rect(726, 25, 714, 875));
  EXPECT_EQ(twoWindowLayout(twoWindowInput(3, false, Rect(100, 100, 800, 600), true, std::nullopt, false)),
            std::nullopt);

  // A first window that kept a minimum width of 800: the second half shrinks by 86.
  l = twoWindowLayout(twoWindowInput(1, false, Rect(100, 100, 800, 600), true, Rect(150, 150, 700, 500), true));
  EXPECT_EQ(twoWindowRefitArea(*l, 1, {800, 875}, kTwoWindowArea), Rect(812, 25, 628, 875));
  EXPECT_EQ(twoWindowRefitArea(*l, 1, {714.5, 875}, kTwoWindowArea), std::nullopt);
  // Never below a tenth of the visible width.
  EXPECT_EQ(twoWindowRefitArea(*l, 1, {1400, 875}, kTwoWindowArea), Rect(1296, 25, 144, 875));
  // Swapped, the second window's half is the first half and loses from its far edge.
  l = twoWindowLayout(twoWindowInput(1, true, Rect(726, 25, 714, 875), true, Rect(0, 25, 714, 875), true));
  EXPECT_EQ(twoWindowRefitArea(*l, 1, {800, 875}, kTwoWindowArea), Rect(0, 25, 628, 875));

  EXPECT_EQ(twoWindowExpectedNumber(1, true), 4u);
  EXPECT_EQ(twoWindowExpectedNumber(1, false), 104u);
  EXPECT_EQ(twoWindowExpectedNumber(12, true), 102u);
  EXPECT_EQ(twoWindowCodeForMenuTag(138), 11);
  EXPECT_EQ(twoWindowCodeForMenuTag(0), 0);
  EXPECT_EQ(twoWindowCodeForHotKey("Zentile.hotkey.windowOperationTopBottom"), 2);
  EXPECT_EQ(twoWindowCodeForHotKey("Zentile.hotkey.windowOperationLeftHalf"), 0);
}

}  // namespace
