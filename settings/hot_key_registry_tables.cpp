// hot_key_registry_tables.cpp: the registry's hot-key tables, read from the catalogue: the ordered
// identifier lists, the default records and the on/off switches' defaults.
#include "settings/defaults_table_builder.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"

namespace settings::registry_detail {

namespace {
using List = HotKeyCatalogueRow::List;
}  // namespace

std::vector<std::string> windowOperationHotKeyIdentifiers() {
  std::vector<std::string> list;
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue())
    if (row.list == List::WindowOperation) list.push_back(hotKeyIdentifier(row.name));
  return list;
}

std::vector<std::string> hotKeyIdentifiers(bool since13) {
  std::vector<std::string> list;
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue()) {
    // The Stage Manager hot keys exist only from macOS 13 on; before, they are never registered.
    if (row.list == List::NameOnly || (row.list == List::StageManager && !since13)) continue;
    list.push_back(hotKeyIdentifier(row.name));
  }
  return list;
}

void addDefaultHotKeys(platform::PlistDictionary& table, bool since13) {
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue())
    if (row.list != List::NameOnly)
      table.emplace(hotKeySettingsKey(row.name), defaultHotKeyRecord(row, since13).toPlist());
}

void addHotKeySwitchDefaults(DefaultsTableBuilder& t, bool since13) {
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue())
    if (row.list != List::NameOnly)
      t.boolean(hotKeySwitchKey(row.name).c_str(), defaultHotKeyRecord(row, since13).hasKey);
}

}  // namespace settings::registry_detail
