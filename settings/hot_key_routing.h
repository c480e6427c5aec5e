// hot_key_routing.h: which controller serves a global hot-key identifier. The hot-key hub hands
// each registrar command for an identifier to the controller named here.
#pragma once

#include <string_view>

namespace settings {

enum class HotKeyServer {
  None,                   // not a hot key of this program
  WindowList,             // the window list, its alternatives, favourite and previous windows
  DesktopWindows,         // the desktop-windows overlay
  MouseOperation,         // send to back
  FocusWindow,            // focus a neighbouring window or display
  ApplicationShell,       // pointer move and hide, recently minimised windows
  WarpMouseCursor,        // the warp control
  MenuBar,                // the menu-bar pop-up
  QuickTimePlayer,        // seeking in QuickTime Player
  StageManager,           // the Stage Manager control
  WindowOperationAssist,  // the split assist
  WindowOperationTweak,   // the tweak overlay (tweak and grid)
  WindowOperation,        // the window operation engine, the operations menu included
};

// The server of an identifier such as "Zentile.hotkey.windowOperationTweak".
HotKeyServer hotKeyServerForIdentifier(std::string_view identifier);

}  // namespace settings
