// no_tray_texts.h: the texts of the message that says Zentile's icon has no tray to show in, and how
// to reach its settings and Quit without it.
#pragma once

#include <vector>

#include "core/core_texts.h"
#include "core/localization.h"

namespace app::texts {

inline constexpr core::TextKey kNoTrayMessage{"noTrayAlertMessage_watchStatusItemPlace_OrvanAppDelegate"};
inline constexpr core::TextKey kNoTrayInformative{"noTrayAlertInformative_watchStatusItemPlace_OrvanAppDelegate"};

inline constexpr core::TextKey kUnseenTrayMessage{"unseenTrayAlertMessage_watchStatusItemPlace_OrvanAppDelegate"};
inline constexpr core::TextKey kUnseenTrayInformative{
    "unseenTrayAlertInformative_watchStatusItemPlace_OrvanAppDelegate"};

inline std::vector<core::TextKey> noTrayTextKeys() {
  return {kNoTrayMessage, kNoTrayInformative, kUnseenTrayMessage, kUnseenTrayInformative, core::texts::kOK};
}

}  // namespace app::texts
