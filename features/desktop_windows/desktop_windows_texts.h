// desktop_windows_texts.h: the texts the desktop-windows overlay looks up; the string-table test
// checks each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace desktop_windows::texts {

using core::TextKey;

// The word for a display in a column-layout section header.
inline constexpr TextKey kDisplay{"displayString"};
// The word for a display in a row-layout header and in the display-number badge.
inline constexpr TextKey kDisplayShort{"displayString_DWCollectionViewHorizontalHeaderView"};
// "1 window" and "3 windows": the count comes first.
inline constexpr TextKey kWindowCount{"windowCountString"};
inline constexpr TextKey kWindowsCount{"windowsCountString"};

// The thumbnail's context menu.
inline constexpr TextKey kSendToFront{"sendToFrontMenuItemTitle_DesktopWindowsController"};
inline constexpr TextKey kMinimizeWindow{"minimizeWindowString"};
inline constexpr TextKey kDeminimizeWindow{"deminimizeWindowString"};
inline constexpr TextKey kCloseWindow{"closeWindowMenuItemTitle_DesktopWindowsController"};
inline constexpr TextKey kMoveToDisplay{"moveDisplaysMenuItemTitle_DesktopWindowsController"};
inline constexpr TextKey kCloseDesktopWindows{"closeDesktopWindowsMenuItemTitle_DesktopWindowsController"};
// "Display %@", the number of a display in the move-to-display submenu.
inline constexpr TextKey kDisplayFormat{"displayFormatString", 1};
inline constexpr TextKey kCurrentDisplay{"currentDisplayString_menuWillOpen_DesktopWindowsController"};

inline std::vector<TextKey> desktopWindowsTextKeys() {
  return {kDisplay,          kDisplayShort, kWindowCount,   kWindowsCount,        kSendToFront,   kMinimizeWindow,
          kDeminimizeWindow, kCloseWindow,  kMoveToDisplay, kCloseDesktopWindows, kDisplayFormat, kCurrentDisplay};
}

}  // namespace desktop_windows::texts
