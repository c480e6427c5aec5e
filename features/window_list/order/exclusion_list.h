// exclusion_list.h: the window list's exclusion entries ("NotWindowListAppTitleList"): one window
// title of an application, or the whole application, left out of every later opening. Adding an
// entry that is already there writes nothing.
#pragma once

#include <string>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"

namespace window_list {

struct ExclusionEntry {
  std::string path;   // the application's bundle path
  std::string title;  // "-" for the whole application
  bool all = false;
  bool utility = false;
};

// The stored form: path with the home folder as "~", title, all, utility.
platform::PlistValue exclusionEntryValue(const ExclusionEntry& entry, const std::string& home);
// Whether a stored entry is the same as `entry` (paths compared with "~" expanded).
bool sameExclusionEntry(const platform::PlistValue& stored, const ExclusionEntry& entry, const std::string& home);
// Appends the entry to the stored list (a missing or malformed list becomes a new one) unless it is
// there already; true when something was written.
bool addExclusionEntry(platform::SettingsStore& store, const ExclusionEntry& entry, const std::string& home);

}  // namespace window_list
