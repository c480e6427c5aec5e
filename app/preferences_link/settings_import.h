// settings_import.h: reading a settings file exported by the settings application and applying
// it to the two settings domains. The file is outside input (the user picks it, anyone may have
// written it), so reading it never fails loudly: an unreadable, oversized or malformed file gives
// nothing, keys no table knows are left out, and a known key whose value is null, of another
// kind than its registered default or outside the range the settings application offers for it is
// dropped, so that the key returns to its default instead of carrying a value every reader would
// have to guard against.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"

namespace platform {
class SettingsStore;
}

namespace app {

// A file larger than this is not read; it keeps every imported value well below the size a
// settings domain file may have.
inline constexpr std::size_t kSettingsImportMaxFileBytes = 4u * 1024u * 1024u;
// An array or object with more members than this, at any depth, is of no setting's kind.
inline constexpr std::size_t kSettingsImportMaxMembers = 10000;
// The update check's own setting, kept in Zentile's domain beside the tables' keys: the key the
// check at start-up reads ("CheckForUpdates"). A file that holds it under the update framework's
// own key instead is read as the same setting.
inline constexpr const char* kUpdateAutomaticChecksKey = "CheckForUpdates";
inline constexpr const char* kUpdateFrameworkAutomaticChecksKey = "SUEnableAutomaticChecks";

// A program an imported value would run: a modifier key's double press, or a favourite of the
// menu-bar pop-up that runs a script or a workflow.
struct ImportedProgram {
  std::string key;   // the setting that names it
  std::string path;  // the program, the home folder expanded
};

struct SettingsImportFile {
  // The accepted values of the file's "Zentile" member (known keys only); nothing when the member
  // is absent or not an object.
  std::optional<platform::PlistDictionary> zentile;
  // The accepted values of its "ZentilePreferences" member (remembered values of the settings
  // application); nothing when absent or not an object.
  std::optional<platform::PlistDictionary> preferences;
  // Known keys whose value was null, of a kind other than the registered one or out of range, in file order of
  // the members; they are removed on import.
  std::vector<std::string> droppedKeys;
  // Every program the accepted values would run, in the order of their keys; the import keeps them
  // off unless the user lets them run (withoutPrograms).
  std::vector<ImportedProgram> programs;
  // True when the file names no setting of either program: neither member is there, or what they
  // hold are only keys no table knows (a file written in another form, its keys at the top level).
  // An empty member is a file of defaults and names them all.
  bool namesNoSettings = false;
};

// The accepted values with every entry that would run a program switched off: a double press
// that would run a file keeps its action and file as `current` (the stored values) holds them, or
// returns to its defaults where it holds none; a favourite's script or workflow loses its path (it
// shows, but runs nothing).
platform::PlistDictionary withoutPrograms(const platform::PlistDictionary& accepted,
                                          const platform::PlistDictionary& current = {});

// The file at `path`; nothing when it is not a regular file (a FIFO, a device, a folder), cannot be
// read, is larger than kSettingsImportMaxFileBytes, does not parse as JSON or its top level is not
// an object. May block on a slow disk: callers read it off the main thread.
std::optional<SettingsImportFile> readSettingsImportFile(const std::string& path);
// `home` expands "~" in the programs' paths (empty: the user's home folder).
std::optional<SettingsImportFile> parseSettingsImportData(const QByteArray& data, const std::string& home = {});

// Every key of Zentile's domain the import sets or removes: the general table's, the global hot
// keys' and the in-panel keys' tables, in that order, then the update check's setting.
const std::vector<std::string>& importedZentileKeys();

// Writes the accepted values of the "Zentile" member under their keys and removes every other
// imported key, so its registered default applies again; then synchronises. False when the domain
// could not write its file (the values are in use and kept in memory; the store keeps trying).
bool applyImportedZentileSettings(platform::SettingsStore& zentileDomain, const platform::PlistDictionary& accepted);
// The same for the settings application's remembered values in its own domain.
bool applyImportedPreferencesSettings(platform::SettingsStore& preferencesDomain,
                                      const platform::PlistDictionary& accepted);

}  // namespace app
