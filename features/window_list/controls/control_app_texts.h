// control_app_texts.h: the tool-tip texts of the control row's application buttons; the
// string-table test checks each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace window_list::texts {

inline constexpr core::TextKey kControlPrevious{"previousString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlPlay{"playString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlPause{"pauseString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlNext{"nextString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlStop{"stopString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlStepBack{"stepBackString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlStepAhead{"stepAheadString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlRewind{"rewindString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlFastForward{"fastForwardString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlLoopOn{"loopOnString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlLoopOff{"loopOffString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlShowPreviousTab{
    "showPreviousTabString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlShowNextTab{"showNextTabString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlReloadPage{"reloadPageString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlBack{"backString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlForward{"forwardString_windowListSetController_WindowListController"};
inline constexpr core::TextKey kControlCloseTab{"closeTabString_windowListSetController_WindowListController"};

inline std::vector<core::TextKey> controlAppTextKeys() {
  return {kControlPrevious,    kControlPlay,       kControlPause,     kControlNext,
          kControlStop,        kControlStepBack,   kControlStepAhead, kControlRewind,
          kControlFastForward, kControlLoopOn,     kControlLoopOff,   kControlShowPreviousTab,
          kControlShowNextTab, kControlReloadPage, kControlBack,      kControlForward,
          kControlCloseTab};
}

}  // namespace window_list::texts
