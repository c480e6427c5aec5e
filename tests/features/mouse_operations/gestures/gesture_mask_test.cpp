// The gesture mask and the double-click rule: the blank and margin bits only with a control-button
// scroll that is on; a second click needs more than 0.05 s, at most the interval and 4 points.
#include "features/mouse_operations/gestures/gesture_mask.h"

#include <gtest/gtest.h>

namespace {

using namespace mouse_operations;
using platform::Point;

TEST(GestureMaskTest, TheBlankAndMarginBitsComeOnlyWithAControlButtonScrollThatIsOn) {
  GestureSwitches all;
  all.titleBarDoubleClick = true;
  GestureSwitches upOff = all;
  upOff.controlButtonScrollUp = false;
  constexpr std::uint32_t extra = kBitControlButtonIncludeBlank | kBitControlButtonIncludeMargin;
  struct Case {
    const char* what;
    GestureSwitches s;
    std::int32_t code;
    std::uint32_t expected;
  };
  const std::uint32_t plain = 0x1fff;  // the thirteen plain bits
  const Case cases[] = {
      {"scroll up", all, kGestureScrollUp, plain | extra},
      {"scroll down", all, kGestureScrollDown, plain | extra},
      {"held scroll up", all, kGestureScrollUpHeld, plain},
      {"double click", all, kGestureDoubleClick, plain},
      {"scroll up with its control-button scroll off", upOff, kGestureScrollUp, plain & ~kBitControlButtonScrollUp},
      {"registered defaults: the title-bar double click off", GestureSwitches{}, kGestureDoubleClick,
       plain & ~kBitTitleBarDoubleClick},
  };
  for (const Case& c : cases) EXPECT_EQ(gestureMask(c.s, c.code), c.expected) << c.what;
}

TEST(GestureMaskTest, TitleBarGesturesNeedTheirOwnBit) {
  const std::pair<std::int32_t, std::uint32_t> cases[] = {
      {1, 1}, {2, 4}, {3, 2}, {4, 8}, {5, 0}, {6, 32}, {7, 0}, {8, 16}, {9, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(titleBarGestureBit(c.first), c.second) << "gesture " << c.first;
}

TEST(GestureMaskTest, ASecondClickComesSoonEnoughAndCloseEnough) {
  struct Case {
    double gap;
    Point at;
    bool second;
  };
  const Case cases[] = {
      {0.3, Point{103, 97}, true},    {0.3, Point{105, 100}, false}, {0.3, Point{100, 95}, false},
      {0.04, Point{100, 100}, false}, {0.5, Point{100, 100}, true},  {0.51, Point{100, 100}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isSecondClick(10.0 + c.gap, 10.0, 0.5, c.at, Point{100, 100}), c.second)
        << "gap " << c.gap << " at " << c.at;
  // After a double click the first-click time is -1: a third press starts a new pair.
  EXPECT_FALSE(isSecondClick(10.2, -1.0, 0.5, Point{100, 100}, Point{100, 100}));
  EXPECT_EQ(doubleClickGesture(1), kGestureDoubleClick);
  EXPECT_EQ(doubleClickGesture(3), kGestureDoubleClickRightHeld);
}

}  // namespace
