// double_press_texts.h: the texts the double press's failure report looks up.
#pragma once

#include <vector>

#include "core/localization.h"

namespace app::texts {

inline constexpr core::TextKey kWorkflowAlertMessageFormat{
    "workflowAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", 1};
inline constexpr core::TextKey kAppleScriptAlertMessageFormat{
    "applescriptAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", 1};
inline constexpr core::TextKey kOpenFileButton{"openFileString_modifierFlagDoublePress_OrvanAppDelegate", 0};

inline std::vector<core::TextKey> doublePressTextKeys() {
  return {kWorkflowAlertMessageFormat, kAppleScriptAlertMessageFormat, kOpenFileButton};
}

}  // namespace app::texts
