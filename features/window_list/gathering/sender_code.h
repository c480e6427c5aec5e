// sender_code.h: how an opening of the window list was asked for, as the opening, the gathering and
// the initial selection read it.
#pragma once

#include <cstdint>

namespace window_list {

// How an opening was asked for (WindowListSenderCode).
enum SenderCode : std::int32_t {
  kSenderRefused = -1,
  kSenderController = 0,
  kSenderMenu = 1,
  kSenderHotKey = 2,                   // a list hot key with modifiers that is not kept: the list shows after a delay
  kSenderHotCornerPreviousWindow = 3,  // a hot corner's click on its previous-window tooltip
  kSenderHotCorner = 4,
  kSenderHotKeyKeep = 5,  // a list hot key without modifiers, or kept: the list shows at once
  kSenderDoublePress = 6,
  kSenderHotCorner2 = 7,
  kSenderPreviousWindowHotKey = 8,
  kSenderPreviousWindowHotKeyRepeat = 9,
  // The previous-window switcher's panel, opened by the controller, by its hot key with modifiers
  // (the release switches), kept open, or by a double press.
  kSenderPreviousWindowPanel = 10,
  kSenderPreviousWindowPanelHotKey = 11,
  kSenderPreviousWindowPanelKeep = 12,
  kSenderPreviousWindowPanelDoublePress = 13,
};

}  // namespace window_list
