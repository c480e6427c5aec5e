// defaults_table_builder.h: the registry's internals. The table files (one per feature
// family, the hot keys, the key assignments, the identifier lists, the settings application's
// domain) add their entries through these functions; MyUserRegistrationDefaults puts them together.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/plist_value.h"
#include "settings/hot_key_record.h"
#include "settings/key_assign_record.h"
#include "settings/registry_facts.h"

namespace settings::registry_detail {

// Adds typed entries to a table. The kind is part of each default (a switch is a Boolean, a tag a
// 32-bit integer, a time a double), so every entry names its kind.
class DefaultsTableBuilder {
 public:
  explicit DefaultsTableBuilder(platform::PlistDictionary& table) : table_(table) {}

  void boolean(const char* key, bool value) { add(key, platform::PlistValue::boolean(value)); }
  void integer(const char* key, std::int32_t value) { add(key, platform::PlistValue::integer32(value)); }
  void real(const char* key, double value) { add(key, platform::PlistValue::real(value)); }
  void string(const char* key, std::string value) { add(key, platform::PlistValue::string(std::move(value))); }
  void emptyArray(const char* key) { add(key, platform::PlistValue::array()); }
  void emptyDictionary(const char* key) { add(key, platform::PlistValue::dictionary()); }
  void value(const char* key, platform::PlistValue value) { add(key, std::move(value)); }

 private:
  void add(const char* key, platform::PlistValue value) { table_.emplace(key, std::move(value)); }
  platform::PlistDictionary& table_;
};

// The general table, by family, in the order the table adds them.
void addWindowListDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);
void addDesktopWindowsDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);
void addWindowOperationDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);
void addWindowSnapDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);
void addHotCornerAndMouseDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);
void addGeneralDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts);

// The composite values of the general table.
platform::PlistValue windowListOrderItemList();
platform::PlistValue customizeAppList(const RegistryFacts& facts);
platform::PlistValue operationsMenuItemList();
platform::PlistValue titlebarManualHeightAppList(const RegistryFacts& facts);
platform::PlistValue autoHideDockAppList(const std::string& finderPath);
platform::PlistValue rebootAppSortDict();

// The other tables.
void addDefaultHotKeys(platform::PlistDictionary& table, bool since13);
// Every hot key's on/off switch: on exactly when its default record has a key.
void addHotKeySwitchDefaults(DefaultsTableBuilder& t, bool since13);
void addDefaultKeyAssignments(platform::PlistDictionary& table);
std::vector<std::string> windowOperationHotKeyIdentifiers();
std::vector<std::string> hotKeyIdentifiers(bool since13);
void addPreferencesDefaults(DefaultsTableBuilder& t);
std::vector<std::string> preferencesRecordKeyNames();

}  // namespace settings::registry_detail
