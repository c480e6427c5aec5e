// localization.h: the look-up of user-visible texts by localisation key in the running program's
// string table (its bundle's Contents/Resources/Localizable.json, a flat JSON object of key to
// text). Both programs call it from any thread; the table is read once, at the first look-up.
//
// Every module that looks texts up lists its keys as `TextKey`s beside its code (core/core_texts.h,
// settings/settings_texts.h, ui/ui_texts.h) and uses those constants at its call sites; the
// string-table test gathers the lists and checks each key against the shipped table of the program
// that runs the module, so no text ships without its English.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A key a module looks up, with the number of arguments its text is a format for: each "%@" (or
// "%1$@", "%2$@", ...) is filled in the order the caller passes them; 0 for a plain text.
struct TextKey {
  std::string_view key;
  int arguments = 0;
};

// The text of `key`; the empty string when the table has none, which is also logged once per key
// as a warning (category "zentile.core.localization"), so a missing text is visible in a report.
std::string localizedString(std::string_view key);
inline std::string localizedString(const TextKey& key) { return localizedString(key.key); }
// The text of `key`, or nothing when the table has none (no warning: the caller decides).
std::optional<std::string> localizedStringIfPresent(std::string_view key);

// Replaces the table with the texts of a Localizable.json file; false (and an empty table) when
// the file is missing or is not a JSON object. Non-text members are left out.
bool loadLocalizationTable(const std::string& path);
// Replaces the table with the given texts (tests, and a program that ships them otherwise).
void setLocalizationTable(std::map<std::string, std::string, std::less<>> table);
// Forgets the table, so that the next look-up reads the bundle's file again.
void resetLocalizationTable();

}  // namespace core
