// localization.h: the look-up of user-visible texts by localisation key in the running program's
// string table (its bundle's Contents/Resources/Localizable.json, a flat JSON object of key to
// text). Both programs call it from any thread; the table is read once, at the first look-up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The text of `key`, or the key itself when the table has none (as the platform's string look-up
// answers with an empty default).
std::string localizedString(std::string_view key);
// The text of `key`, or nothing when the table has none.
std::optional<std::string> localizedStringIfPresent(std::string_view key);

// Replaces the table with the texts of a Localizable.json file; false (and an empty table) when
// the file is missing or is not a JSON object. Non-text members are left out.
bool loadLocalizationTable(const std::string& path);
// Replaces the table with the given texts (tests, and a program that ships them otherwise).
void setLocalizationTable(std::map<std::string, std::string, std::less<>> table);
// Forgets the table, so that the next look-up reads the bundle's file again.
void resetLocalizationTable();

}  // namespace core
