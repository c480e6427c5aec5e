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

// The gesture tooltip: its title, brackets round the action's name, and how the gesture ended.
inline constexpr TextKey kMouseGesture{"mouseGestureString"};
inline constexpr TextKey kUnassignedGesture{"unassignedGestureString"};
inline constexpr TextKey kLeftBracket{"leftBracketString"};
inline constexpr TextKey kRightBracket{"rightBracketString"};
inline constexpr TextKey kWillTimeOut{"willTimeOutString"};
inline constexpr TextKey kPerformed{"performedString"};
inline constexpr TextKey kNotPerformed{"notPerformedString"};
inline constexpr TextKey kTimedOut{"timedOutString"};
inline constexpr TextKey kGestureScroll{"scrollString"};
inline constexpr TextKey kBringWindowToFront{"bringWindowToFrontString"};
inline constexpr TextKey kGestureScrollRows{
    "tag1String_hotKeyCycleWindowsMouseGestureScrollTitleWithTag_DesktopWindowsController"};
inline constexpr TextKey kGestureScrollDisplays{
    "tag2String_hotKeyCycleWindowsMouseGestureScrollTitleWithTag_DesktopWindowsController"};
inline constexpr TextKey kLrGesture{"lrGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"};
// A left click while the right button is held: activate, moving the pointer or leaving it.
inline constexpr TextKey kClickGestureMove{
    "cGestureString1_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"};
inline constexpr TextKey kClickGestureStay{
    "cGestureString2_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"};

// The names of the other gestures' actions (the gesture tables hold their keys).
std::vector<TextKey> gestureNameKeys();

// The grid's display headers, which the settings application's appearance preview draws too.
inline std::vector<TextKey> desktopWindowsViewTextKeys() {
  return {kDisplay, kDisplayShort, kWindowCount, kWindowsCount};
}

inline std::vector<TextKey> desktopWindowsTextKeys() {
  std::vector<TextKey> keys = {kDisplay,       kDisplayShort,        kWindowCount,       kWindowsCount,
                               kSendToFront,   kMinimizeWindow,      kDeminimizeWindow,  kCloseWindow,
                               kMoveToDisplay, kCloseDesktopWindows, kDisplayFormat,     kCurrentDisplay,
                               kMouseGesture,  kUnassignedGesture,   kLeftBracket,       kRightBracket,
                               kWillTimeOut,   kPerformed,           kNotPerformed,      kTimedOut,
                               kGestureScroll, kBringWindowToFront,  kGestureScrollRows, kGestureScrollDisplays,
                               kLrGesture,     kClickGestureMove,    kClickGestureStay};
  for (const TextKey& k : gestureNameKeys()) keys.push_back(k);
  return keys;
}

}  // namespace desktop_windows::texts
