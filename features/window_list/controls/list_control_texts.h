// list_control_texts.h: the texts the control row's set-up looks up; the string-table test checks
// each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace window_list::texts {

// Button 3 of an own panel whose sheet is a save panel, or whose sheet closes.
inline constexpr core::TextKey kControlCancel{"cancelString"};
inline constexpr core::TextKey kControlClose{"closeString"};
// A button's tool tip with its right-click text: tool tip, line feed, " (", "Right click: ", text, ")".
inline constexpr core::TextKey kControlLeftBracket{"leftBracketString"};
inline constexpr core::TextKey kControlRightBracket{"rightBracketString"};
inline constexpr core::TextKey kControlSecondaryClick{
    "secondaryClickString_windowListSetController_WindowListController"};

inline std::vector<core::TextKey> controlRowTextKeys() {
  return {kControlCancel, kControlClose, kControlLeftBracket, kControlRightBracket, kControlSecondaryClick};
}

}  // namespace window_list::texts
