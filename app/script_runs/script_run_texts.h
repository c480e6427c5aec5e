// script_run_texts.h: the texts of the alert that reports a failed script or workflow run.
#pragma once

#include <vector>

#include "core/core_texts.h"
#include "core/localization.h"

namespace app::texts {

inline constexpr core::TextKey kAppleScriptAlertMessageFormat{
    "applescriptAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", 1};
inline constexpr core::TextKey kWorkflowAlertMessageFormat{
    "workflowAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", 1};
inline constexpr core::TextKey kOpenFile{"openFileString_modifierFlagDoublePress_OrvanAppDelegate"};
inline constexpr core::TextKey kOK = core::texts::kOK;

inline std::vector<core::TextKey> scriptRunTextKeys() {
  return {kAppleScriptAlertMessageFormat, kWorkflowAlertMessageFormat, kOpenFile, kOK};
}

}  // namespace app::texts
