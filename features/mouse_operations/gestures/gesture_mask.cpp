#include "features/mouse_operations/gestures/gesture_mask.h"

#include <cmath>

namespace mouse_operations {

namespace {
constexpr double kMinimumClickGap = 0.05;
constexpr double kClickSlop = 4.0;
}  // namespace

std::uint32_t gestureMask(const GestureSwitches& s, std::int32_t code) {
  std::uint32_t m = 0;
  auto bit = [&m](bool on, std::uint32_t b) {
    if (on) m |= b;
  };
  bit(s.titleBarScrollUp, kBitTitleBarScrollUp);
  bit(s.titleBarScrollDown, kBitTitleBarScrollDown);
  bit(s.titleBarScrollUpHeld, kBitTitleBarScrollUpHeld);
  bit(s.titleBarScrollDownHeld, kBitTitleBarScrollDownHeld);
  bit(s.titleBarRightPressHeld, kBitTitleBarRightPressHeld);
  bit(s.titleBarDoubleClick, kBitTitleBarDoubleClick);
  bit(s.tabBarScroll, kBitTabBarScroll);
  bit(s.menuBarScroll, kBitMenuBarScroll);
  bit(s.menuBarDoubleClick, kBitMenuBarDoubleClick);
  bit(s.menuBarRightPressHeld, kBitMenuBarRightPressHeld);
  bit(s.controlButtonScrollUp, kBitControlButtonScrollUp);
  bit(s.controlButtonScrollDown, kBitControlButtonScrollDown);
  bit(s.controlButtonRightClick, kBitControlButtonRightClick);
  if ((code == kGestureScrollUp && (m & kBitControlButtonScrollUp)) ||
      (code == kGestureScrollDown && (m & kBitControlButtonScrollDown))) {
    bit(s.controlButtonIncludeBlank, kBitControlButtonIncludeBlank);
    bit(s.controlButtonIncludeMargin, kBitControlButtonIncludeMargin);
  }
  return m;
}

std::uint32_t titleBarGestureBit(std::int32_t code) {
  switch (code) {
    case kGestureScrollUp: return kBitTitleBarScrollUp;
    case kGestureScrollUpHeld: return kBitTitleBarScrollUpHeld;
    case kGestureScrollDown: return kBitTitleBarScrollDown;
    case kGestureScrollDownHeld: return kBitTitleBarScrollDownHeld;
    case kGestureDoubleClick: return kBitTitleBarDoubleClick;
    case kGestureRightPressLeftHeld: return kBitTitleBarRightPressHeld;
    default: return 0;
  }
}

bool isSecondClick(double timestamp, double firstTimestamp, double doubleClickInterval, platform::Point pointer,
                   platform::Point firstPointer) {
  const double d = timestamp - firstTimestamp;
  return d > kMinimumClickGap && d <= doubleClickInterval && std::fabs(pointer.x - firstPointer.x) <= kClickSlop &&
         std::fabs(pointer.y - firstPointer.y) <= kClickSlop;
}

std::int32_t doubleClickGesture(std::uint32_t pressedButtons) {
  return pressedButtons <= 1 ? kGestureDoubleClick : kGestureDoubleClickRightHeld;
}

}  // namespace mouse_operations
