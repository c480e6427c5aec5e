// settings_export.h: the settings file the Others page exports and hands to Zentile's import. The
// file is one JSON object {"Zentile": {...}, "ZentilePreferences": {...}}: every setting of
// Zentile's three default tables whose value differs from its registered default, the update
// check's own switch whenever one is stored, and the settings application's remembered slider
// values ("Record..."), written as stored, pretty-printed with every object's keys sorted. Written
// aside and renamed into place, so a failed write leaves an earlier file whole. Main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/plist_value.h"

namespace platform {
class SettingsStore;
class DistributedNotificationCenter;
}  // namespace platform

namespace preferences {

// The update check's switch in Zentile's domain, which the import reads under the same name.
inline constexpr const char* kUpdateAutomaticChecksKey = "CheckForUpdates";

// The file's top-level object from Zentile's store (`zentile`, with its registered defaults) and
// the settings application's own domain (`own`).
platform::PlistDictionary settingsExportObject(const platform::SettingsStore& zentile,
                                               const platform::SettingsStore& own);

// The file's text; nothing when a value has no JSON form (a non-finite number, a date or data), with
// the first such key in `failedKey`.
std::optional<std::string> settingsExportText(const platform::PlistDictionary& object,
                                              std::string* failedKey = nullptr);

// Writes `text` atomically to `path`; false with the reason in `error` when it could not.
bool writeSettingsExportFile(const std::string& path, const std::string& text, std::string* error = nullptr);

// "ZentilePreferences.importSettings" with {"path"}, object this program's pid, for Zentile.
void postImportSettingsRequest(platform::DistributedNotificationCenter& center, int ownPid, const std::string& path);

}  // namespace preferences
