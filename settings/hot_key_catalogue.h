// hot_key_catalogue.h: every global hot key of Zentile, one row each: its name (its identifier,
// record key and switch key follow from the name, settings/hot_key_names.h), the list it stands in
// and its default key. The registry's identifier lists, its default records and switches and the
// hot keys' display names are all read from here; a hot key's switch defaults to on exactly when
// its default record has a key. A new hot key is one row here (plus its registrar entry, its
// display name in the string table and its row in the settings application).
#pragma once

#include <string_view>
#include <vector>

#include "settings/hot_key_record.h"

namespace settings {

struct HotKeyCatalogueRow {
  enum class List {
    Switching,        // the registry's first group: window switching, desktop windows, operations menu
    WindowOperation,  // the engine's own list, which the registry's list holds whole after the first group
    Others,           // the rest, registered on every system
    StageManager,     // only from macOS 13 on; before, no key and never registered
    NameOnly,         // routed and named, never registered
  };
  std::string_view name;
  List list;
  HotKeyRecord defaultKey;
};

// The rows in the order of the registry's list of every hot key, the name-only ones last.
const std::vector<HotKeyCatalogueRow>& hotKeyCatalogue();

// A row's default record on the running system: the Stage Manager keys have none before macOS 13.
HotKeyRecord defaultHotKeyRecord(const HotKeyCatalogueRow& row, bool since13);

}  // namespace settings
