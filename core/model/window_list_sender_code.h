// window_list_sender_code.h: what opened the window list or one of its switchers, as kept in
// Model::wlSenderName. It decides how the open list ends and which background panels its opening
// closes; the window list, its switchers, the hot corners and the shell all name the codes here.
#pragma once

#include <cstdint>

namespace core {

enum class WindowListSenderCode : std::int32_t {
  None = -1,                       // nothing open, or the opening was refused
  Controller = 0,                  // the controller or its delegate; stays open until a choice
  MenuItem = 1,                    // a menu item
  HotKeyReleaseSwitches = 2,       // a list hot key with modifiers, no keep mode
  HotCornerPreviousWindow = 3,     // switch to the previous window from a hot corner's mouse event
  HotCorner = 4,                   // a hot corner, "HotCorner"
  KeepMode = 5,                    // stays open after the modifiers are released
  DoublePress = 6,                 // a modifier double press
  HotCorner2 = 7,                  // a hot corner, "HotCorner2"
  PreviousWindowHotKey = 8,        // the previous-window hot key
  PreviousWindowHotKeyRepeat = 9,  // the same, repeated while held
  PreviousWindowPanel = 10,        // previous-window panel opened by the controller
  PreviousWindowPanelHotKey = 11,  // previous-window panel opened by its hot key
  PreviousWindowPanelKeep = 12,    // previous-window panel in keep mode
  PreviousWindowPanelDoublePress = 13,
};

// The code as stored in Model::wlSenderName; an unknown number keeps its value.
inline WindowListSenderCode windowListSenderCode(std::int32_t stored) {
  return static_cast<WindowListSenderCode>(stored);
}
inline std::int32_t toStored(WindowListSenderCode code) { return static_cast<std::int32_t>(code); }

}  // namespace core
