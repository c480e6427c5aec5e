// gesture_mask.h: which mouse gestures the user switched on, as one mask the hit test consults,
// and the click rules the entry points decide by. Pure, any thread.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace mouse_operations {

// What a gesture was made with (the entry points produce them, the hit test dispatches them).
enum GestureCode : std::int32_t {
  kGestureScrollUp = 1,
  kGestureScrollUpHeld = 2,
  kGestureScrollDown = 3,
  kGestureScrollDownHeld = 4,
  kGestureScrollRightHeld = 5,
  kGestureDoubleClick = 6,
  kGestureDoubleClickRightHeld = 7,
  kGestureRightPressLeftHeld = 8,
  kGestureRightPressControlButtons = 9,
};

enum GestureBit : std::uint32_t {
  kBitTitleBarScrollUp = 1,
  kBitTitleBarScrollDown = 2,
  kBitTitleBarScrollUpHeld = 4,
  kBitTitleBarScrollDownHeld = 8,
  kBitTitleBarRightPressHeld = 16,
  kBitTitleBarDoubleClick = 32,
  kBitTabBarScroll = 64,
  kBitMenuBarScroll = 128,
  kBitMenuBarDoubleClick = 256,
  kBitMenuBarRightPressHeld = 512,
  kBitControlButtonScrollUp = 1024,
  kBitControlButtonScrollDown = 2048,
  kBitControlButtonRightClick = 4096,
  kBitControlButtonIncludeBlank = 8192,
  kBitControlButtonIncludeMargin = 16384,
};

// The on/off settings behind the mask, one per bit.
struct GestureSwitches {
  bool titleBarScrollUp = true, titleBarScrollDown = true, titleBarScrollUpHeld = true, titleBarScrollDownHeld = true,
       titleBarRightPressHeld = true, titleBarDoubleClick = false;
  bool tabBarScroll = true, menuBarScroll = true, menuBarDoubleClick = true, menuBarRightPressHeld = true;
  bool controlButtonScrollUp = true, controlButtonScrollDown = true, controlButtonRightClick = true;
  bool controlButtonIncludeBlank = true, controlButtonIncludeMargin = true;
};

// The mask for gesture `code`: the thirteen plain bits, and the blank and margin bits only for a
// control-button scroll that is itself on.
std::uint32_t gestureMask(const GestureSwitches& s, std::int32_t code);

// The mask bit a title-bar gesture needs (0: no title-bar gesture has that code).
std::uint32_t titleBarGestureBit(std::int32_t code);

// Whether a press at `pointer` and `timestamp` is the second click of a double click whose first
// click was at `firstPointer` and `firstTimestamp` (-1: none pending).
bool isSecondClick(double timestamp, double firstTimestamp, double doubleClickInterval, platform::Point pointer,
                   platform::Point firstPointer);

// The gesture a qualifying second click makes with these buttons held (bit 0 left, bit 1 right).
std::int32_t doubleClickGesture(std::uint32_t pressedButtons);

}  // namespace mouse_operations
