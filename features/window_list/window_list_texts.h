// window_list_texts.h: the texts the window list looks up; the string-table test checks each
// against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace window_list::texts {

using core::TextKey;

// The title of the pseudo window that shows the desktop.
inline constexpr TextKey kShowDesktop{"showDesktopString_openWindowList_WindowListController"};

// The recent-use sections: "now", then each age threshold's unit after its number ("3" + " min").
inline constexpr TextKey kNow{"nowString"};
inline constexpr TextKey kMinute{"minuteString"};
inline constexpr TextKey kMinutes{"minutesString"};
inline constexpr TextKey kHour{"hourString"};
inline constexpr TextKey kHours{"hoursString"};
inline constexpr TextKey kDay{"dayString"};
inline constexpr TextKey kDays{"daysString"};
inline constexpr TextKey kWeek{"weekString"};

inline std::vector<TextKey> windowListTextKeys() {
  return {kShowDesktop, kNow, kMinute, kMinutes, kHour, kHours, kDay, kDays, kWeek};
}

}  // namespace window_list::texts
