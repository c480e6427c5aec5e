// menu_bar_popup_location.h: where the menu-bar pop-up's top-left corner goes, in screen coordinates
// (origin bottom left, y up): at a request's place, by the display-position setting over the
// focused window or a display, or at the pointer, then kept on its display. Also the place of a
// sub-menu popped up on its own. Pure.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace menu_bar {

enum class PopupSenderKind { HotKeyOrNumber, Request, Plain };

struct PopupMargins {
  double offsetY = 5, left = 5, right = 7, top = 10, bottom = 0;
};

struct PopupPlacementInput {
  PopupSenderKind sender = PopupSenderKind::HotKeyOrNumber;
  platform::Size menuSize;
  // A request's place; its screen rectangles are empty when not given.
  platform::Point requestLocation;
  platform::Rect requestScreen, requestVisibleScreen;
  // "TagPopupMenuBarContextMenuDisplayPosition": 0 the pointer, 1 centred over the window, 2 at
  // its top-left corner, 3 centred over a display, 4 at a display's visible top-left corner.
  long displayPosition = 0;
  // Positions 1 and 2: the focused window's rectangle with its display's frame and visible frame.
  std::optional<platform::Rect> window;
  platform::Rect windowScreen, windowVisibleScreen;
  // Positions 3 and 4: the display named by the display setting (frame, visible frame).
  std::optional<std::pair<platform::Rect, platform::Rect>> display;
  platform::Point pointer;
  std::vector<std::pair<platform::Rect, platform::Rect>> screens;  // frame and visible frame, system order
  bool systemVersion11OrLater = true;
  PopupMargins margins;
};

platform::Point popupMenuLocation(const PopupPlacementInput& in);

// A sub-menu popped up on its own: 11 points left and 10 up of the pointer, kept on the screen
// holding the pointer (or within a point of it).
platform::Point subMenuPopupLocation(platform::Point pointer, platform::Size menuSize,
                                     const std::vector<std::pair<platform::Rect, platform::Rect>>& screens,
                                     const PopupMargins& margins);

}  // namespace menu_bar
