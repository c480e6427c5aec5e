// button_popup_location.h: where a button's pop-up menu goes: its top-left corner just below the button,
// or above the button when the menu would come too low on the screen and there is room above. All
// rectangles are in global coordinates with y down (Qt's). The first function is pure; the second
// reads the button's screen, main thread only.
#pragma once

#include "platform/geometry.h"

class QMenu;
class QWidget;

namespace app_tools {

struct PopUpNearButton {
  double xOffset = 0;       // from the button's left edge
  double gapBelow = 0;      // between the button's bottom edge and the menu's top
  double overlapAbove = 0;  // how far the menu's bottom comes down over the button's top edge
  double heightCap = 0;     // the most of the menu's height the test for "too low" counts; 0 all
};

// `visible` is the screen's visible frame (empty: the menu goes below), `screen` its whole frame.
platform::Point popUpMenuTopLeft(const platform::Rect& button, platform::Size menu, const platform::Rect& visible,
                                 const platform::Rect& screen, double marginTop, double marginBottom,
                                 const PopUpNearButton& place);

// The same for a menu about to pop up from `button`, on the button's screen with the platform's
// menu margins.
platform::Point popUpMenuTopLeft(const QWidget& button, const QMenu& menu, const PopUpNearButton& place);

}  // namespace app_tools
