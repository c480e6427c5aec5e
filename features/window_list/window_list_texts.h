// window_list_texts.h: the texts the window list looks up; the string-table test checks each
// against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace window_list::texts {

using core::TextKey;

// The title of the pseudo window that shows the desktop.
inline constexpr TextKey kShowDesktop{"showDesktopString_openWindowList_WindowListController"};

inline std::vector<TextKey> windowListTextKeys() { return {kShowDesktop}; }

}  // namespace window_list::texts
