// hot_key_catalogue.h: every global hot key of Zentile, one row each: its name (its identifier,
// record key and switch key follow from the name, settings/hot_key_names.h), its owner, the list it
// stands in and its default key. The registry's identifier lists, its default records and switches,
// the hot keys' display names, each owner's registrar (app/hot_keys/hot_key_registrar.h: addOwnRows) and the
// settings application's recorders are all read from here; a hot key's switch defaults to on
// exactly when its default record has a key. A new hot key is one row here, its display name in the
// string table and its row on a page of the settings application (and its `actionNumber` and
// `action` when its owner tells its keys apart by them).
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
  // Who registers it: a feature's name ("focusWindow", "windowList", ...) or "app" for the
  // delegate's own. The hub's wiring test holds every row to exactly one registrar of that owner.
  std::string_view owner;
  List list;
  HotKeyRecord defaultKey;
  // What the owner's action takes from the key, where one action serves several rows (the focus
  // keys' direction, 1-10); 0 for the rest. The action reads it here, never from the row's place.
  int actionNumber = 0;
  // Which of its owner's actions the row takes, where the owner has several (the focus keys act
  // within the display or among the displays); Own for the rest. The owner reads it here, never
  // from the row's name.
  enum class Action { Own, FocusWithinDisplay, FocusAmongDisplays };
  Action action = Action::Own;
};

// The rows in the order of the registry's list of every hot key, the name-only ones last.
const std::vector<HotKeyCatalogueRow>& hotKeyCatalogue();

// The row of a name, or null.
const HotKeyCatalogueRow* hotKeyCatalogueRow(std::string_view name);
// The rows `owner` owns, in the catalogue's order.
std::vector<const HotKeyCatalogueRow*> hotKeyCatalogueRowsOf(std::string_view owner);

// A row's default record on the running system: the Stage Manager keys have none before macOS 13.
HotKeyRecord defaultHotKeyRecord(const HotKeyCatalogueRow& row, bool since13);

}  // namespace settings
