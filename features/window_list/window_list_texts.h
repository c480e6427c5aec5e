// window_list_texts.h: the texts the window list looks up; the string-table test checks each
// against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace window_list::texts {

using core::TextKey;

// The title of the pseudo window that shows the desktop.
inline constexpr TextKey kShowDesktop{"showDesktopString_openWindowList_WindowListController"};

// Section titles and marks.
inline constexpr TextKey kDesktopFormat{"desktopFormatString", 1};
inline constexpr TextKey kAnd{"andString"};
inline constexpr TextKey kCurrentSpace{"currentSpaceString_awakeFromOrvan_WindowListController"};
inline constexpr TextKey kActiveApp{"activeAppString_rearrangeWindowListArrayController_WindowListController"};

// The recent-use section titles: "Now", then a number before one of the units.
inline constexpr TextKey kNow{"nowString"};
inline constexpr TextKey kMinute{"minuteString"};
inline constexpr TextKey kMinutes{"minutesString"};
inline constexpr TextKey kHour{"hourString"};
inline constexpr TextKey kHours{"hoursString"};
inline constexpr TextKey kDay{"dayString"};
inline constexpr TextKey kDays{"daysString"};
inline constexpr TextKey kWeek{"weekString"};

// The tooltips of the list's space and order buttons, without and with their right-click action.
inline constexpr TextKey kMoveLeftSpaceTooltip1{"moveLeftSpaceTooltipString1_stringForToolTip_WindowListController"};
inline constexpr TextKey kMoveLeftSpaceTooltip2{"moveLeftSpaceTooltipString2_stringForToolTip_WindowListController"};
inline constexpr TextKey kMoveRightSpaceTooltip1{"moveRightSpaceTooltipString1_stringForToolTip_WindowListController"};
inline constexpr TextKey kMoveRightSpaceTooltip2{"moveRightSpaceTooltipString2_stringForToolTip_WindowListController"};
inline constexpr TextKey kOrderUpTooltip1{"orderUpTooltipString1_stringForToolTip_WindowListController"};
inline constexpr TextKey kOrderUpTooltip2{"orderUpTooltipString2_stringForToolTip_WindowListController"};
inline constexpr TextKey kOrderDownTooltip1{"orderDownTooltipString1_stringForToolTip_WindowListController"};
inline constexpr TextKey kOrderDownTooltip2{"orderDownTooltipString2_stringForToolTip_WindowListController"};

// The detail area: the Show Desktop item's title, and the tool tips of the window buttons, each with
// the text appended while its right click is on (formats take the application's name, or "appString").
inline constexpr TextKey kDesktop{"desktopString"};
inline constexpr TextKey kAppString{"appString"};
inline constexpr TextKey kCloseWindow{"closeWindowString"};
inline constexpr TextKey kMinimizeWindow{"minimizeWindowString"};
inline constexpr TextKey kDeminimizeWindow{"deminimizeWindowString"};
inline constexpr TextKey kCloseRightFormat{
    "closeRightTooltipFormatString_updateTooltipWindowListButton_WindowListController", 1};
inline constexpr TextKey kMinimizeRightFormat1{
    "minimizeRightTooltipFormatString1_updateTooltipWindowListButton_WindowListController", 1};
inline constexpr TextKey kMinimizeRightFormat2{
    "minimizeRightTooltipFormatString2_updateTooltipWindowListButton_WindowListController", 1};
inline constexpr TextKey kExpandTooltip{"expandTooltipString_updateTooltipWindowListButton_WindowListController"};
inline constexpr TextKey kExpandRightTooltip{
    "expandRightTooltipString_updateTooltipWindowListButton_WindowListController"};
inline constexpr TextKey kExpandOffTooltip{"expandOffTooltipString_updateTooltipWindowListButton_WindowListController"};
inline constexpr TextKey kMoveSpacesTooltip{
    "moveSpacesTooltipString_updateTooltipWindowListButton_WindowListController"};
inline constexpr TextKey kMoveSpacesRightTooltip{
    "moveSpacesRightTooltipString_updateTooltipWindowListButton_WindowListController"};

// The filter bar's space and application controls: tool tips and overflow menu titles.
inline constexpr TextKey kAllSpaces{"allSpacesString_showWindowListPanel_WindowListController"};
inline constexpr TextKey kActiveSpace{"activeSpaceString_showWindowListPanel_WindowListController"};
inline constexpr TextKey kFullScreenSpaces{"fullscreenString"};
inline constexpr TextKey kAllApps{"allAppsString_showWindowListPanel_WindowListController"};
inline constexpr TextKey kActiveAppFormat{"activeAppFormatString_showWindowListPanel_WindowListController", 1};

// The order pop-up's items, by order tag.
inline constexpr TextKey kOrderRecentUse{"windowListOrderRecentUseString"};
inline constexpr TextKey kOrderSpace{"windowListOrderSpaceString"};
inline constexpr TextKey kOrderApplicationName{"windowListOrderApplicationNameString"};
inline constexpr TextKey kOrderTitle{"windowListOrderTitleString"};
inline constexpr TextKey kOrderApplicationActive{"windowListOrderApplicationActiveString"};
inline constexpr TextKey kOrderFixed{"windowListOrderFixedString"};

// The recent-use separators' labels, which the settings application's list preview shows too.
inline std::vector<TextKey> listSeparatorTextKeys() {
  return {kNow, kMinute, kMinutes, kHour, kHours, kDay, kDays, kWeek};
}

inline std::vector<TextKey> windowListTextKeys() {
  return {kShowDesktop,
          kDesktopFormat,
          kAnd,
          kCurrentSpace,
          kActiveApp,
          kNow,
          kMinute,
          kMinutes,
          kHour,
          kHours,
          kDay,
          kDays,
          kWeek,
          kMoveLeftSpaceTooltip1,
          kMoveLeftSpaceTooltip2,
          kMoveRightSpaceTooltip1,
          kMoveRightSpaceTooltip2,
          kOrderUpTooltip1,
          kOrderUpTooltip2,
          kOrderDownTooltip1,
          kOrderDownTooltip2,
          kAllSpaces,
          kActiveSpace,
          kFullScreenSpaces,
          kAllApps,
          kActiveAppFormat,
          kOrderRecentUse,
          kOrderSpace,
          kOrderApplicationName,
          kOrderTitle,
          kOrderApplicationActive,
          kOrderFixed,
          kDesktop,
          kAppString,
          kCloseWindow,
          kMinimizeWindow,
          kDeminimizeWindow,
          kCloseRightFormat,
          kMinimizeRightFormat1,
          kMinimizeRightFormat2,
          kExpandTooltip,
          kExpandRightTooltip,
          kExpandOffTooltip,
          kMoveSpacesTooltip,
          kMoveSpacesRightTooltip};
}

}  // namespace window_list::texts
