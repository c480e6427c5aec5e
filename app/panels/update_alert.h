// update_alert.h: telling the user about a newer Zentile the release feed names. The check runs
// once at start-up when the user has switched it on ("CheckForUpdates", off unless set) and a feed
// address is known ("UpdateFeedURL"); the alert offers the release page, and its box tells Zentile
// not to mention that version again ("SkippedUpdateVersion"). Nothing is downloaded or run.
#pragma once

#include <string>
#include <vector>

#include "app/panels/update_check.h"
#include "core/localization.h"
#include "platform/ui_services.h"

namespace platform {
class SettingsStore;
}

namespace app {

inline constexpr const char* kCheckForUpdatesKey = "CheckForUpdates";
inline constexpr const char* kUpdateFeedURLKey = "UpdateFeedURL";
inline constexpr const char* kSkippedUpdateVersionKey = "SkippedUpdateVersion";
// When the last check ended (a date), which the settings application shows.
inline constexpr const char* kUpdateLastCheckTimeKey = "UpdateLastCheckTime";

namespace texts {
inline constexpr core::TextKey kUpdateAlertMessageFormat{"updateAlertMessageFormatString_OrvanAppDelegate", 1};
inline constexpr core::TextKey kUpdateAlertInformativeFormat{"updateAlertInformativeFormatString_OrvanAppDelegate", 1};
inline constexpr core::TextKey kUpdateAlertOpenPage{"updateAlertOpenPageString_OrvanAppDelegate"};
inline constexpr core::TextKey kUpdateAlertLater{"updateAlertLaterString_OrvanAppDelegate"};
inline constexpr core::TextKey kUpdateAlertSkipVersion{"updateAlertSkipVersionString_OrvanAppDelegate"};
inline constexpr core::TextKey kNoUpdateFeedMessage{"noUpdateFeedMessageString_OrvanAppDelegate"};
inline constexpr core::TextKey kNoUpdateFeedInformative{"noUpdateFeedInformativeString_OrvanAppDelegate"};

inline std::vector<core::TextKey> updateAlertTextKeys() {
  return {kUpdateAlertMessageFormat, kUpdateAlertInformativeFormat, kUpdateAlertOpenPage,    kUpdateAlertLater,
          kUpdateAlertSkipVersion,   kNoUpdateFeedMessage,          kNoUpdateFeedInformative};
}
}  // namespace texts

// The feed to read at start-up; empty when the check is off or no address is set.
std::string updateFeedToCheck(const platform::SettingsStore& store);

// Whether the user has asked not to hear of this version again.
bool updateVersionSkipped(const platform::SettingsStore& store, const ReleaseInfo& release);

// The alert for `release` while `currentVersion` runs.
platform::AlertRequest updateAlertRequest(const ReleaseInfo& release, const std::string& currentVersion);

// The answer to a check the user asked for while no feed address is set: there is nothing to read.
platform::AlertRequest noUpdateFeedAlertRequest();

}  // namespace app
