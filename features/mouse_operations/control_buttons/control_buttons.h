// control_buttons.h: where a window's control buttons (close, minimise, zoom) can be, and which
// one an element is. Pure but for the element's reads.
#pragma once

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace mouse_operations {

// The control-button box of a window's bounds: the 100 x 60 corner at its top left, and the same
// corner at its top right, where X11 clients that draw their own title bar keep their buttons.
bool inControlButtonBox(const platform::Rect& bounds, platform::Point pointer);
// Where a pop-up opened from a control button goes (top-left coordinates): the window's top-left
// corner when the buttons are there, else the window's top edge at the pointer, so that the menu
// opens by the buttons on the right (a header bar's, X11's usual side).
platform::Point controlButtonMenuAnchor(const platform::Rect& bounds, platform::Point pointer);

// 0 close, 1 minimise, 2 zoom (the full-screen button counts as zoom) for a button element by its
// subrole; -1 for anything else.
int controlButtonIndex(platform::Accessibility& ax, const platform::AXElement& element);

}  // namespace mouse_operations
