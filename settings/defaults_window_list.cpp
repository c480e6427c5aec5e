// defaults_window_list.cpp: registered defaults of the window list: list conditions,
// appearance, order sections, search, gestures, key-assignment switches, screenshots, saved list
// state.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"
#include "settings/window_list_key_assignments.h"

namespace settings::registry_detail {

void addWindowListDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  const std::string finderPath = registryFinderPath(facts);
  t.boolean("FlagWindowListAlt1SelectItem", false);
  t.boolean("FlagWindowListAlt2SelectItem", false);
  t.boolean("FlagWindowListAlt1ListConditions", false);
  t.boolean("FlagWindowListAlt2ListConditions", false);
  t.string("WindowListAlt1AppSelectedPath", finderPath);
  t.string("WindowListAlt2AppSelectedPath", finderPath);
  t.string("DefaultWindowListAppSelectedPath", finderPath);
  t.integer("WindowListOrder", 0);
  t.integer("WindowListSpaceSelectedTag", 0);
  t.integer("WindowListAppSelectedTag", 0);
  t.string("WindowListAppSelectedName", "");
  t.integer("WindowListMinimizedWindowIndex", -1);
  t.integer("WindowListHiddenWindowIndex", -1);
  t.boolean("FlagOnlyMainWindow", false);
  t.boolean("FlagOnlyNormalWindow", false);
  t.boolean("FlagExcludeChildWindow", true);
  t.boolean("FlagExcludeUtilityPanel", true);
  t.integer("TagWindowListAppearance", 1);
  t.real("WindowListListWidth", facts.systemIsAtLeast(11, 0, 0) ? 370.0 : 360.0);
  t.boolean("FlagWindowListOrderActiveSeparate1min", true);
  t.boolean("FlagWindowListOrderActiveSeparate3min", true);
  t.boolean("FlagWindowListOrderActiveSeparate10min", true);
  t.boolean("FlagWindowListOrderActiveSeparate30min", true);
  t.boolean("FlagWindowListOrderActiveSeparate1hour", true);
  t.boolean("FlagWindowListOrderActiveSeparate2hour", true);
  t.boolean("FlagWindowListOrderActiveSeparate6hour", true);
  t.boolean("FlagWindowListOrderActiveSeparate12hour", true);
  t.boolean("FlagWindowListOrderActiveSeparate1day", true);
  t.boolean("FlagWindowListOrderActiveSeparate2day", true);
  t.boolean("FlagWindowListOrderActiveSeparate1week", true);
  // The in-list keys' switches come from the list's key table.
  for (const WindowListKeyAssignRow& row : windowListKeyAssignRows())
    if (row.hasSwitch()) t.boolean(std::string(row.switchKey).c_str(), row.switchDefault);
  t.integer("TagWindowListScreenShotFormatPopUpButton", 1);
  t.string("WindowListScreenShotLocationPath", "~/Desktop");
  t.boolean("FlagWindowListScreenShotPlaySound", true);
  t.value("WindowListOrderItemList", windowListOrderItemList());
  t.emptyArray("NotWindowListAppTitleList");
  t.emptyArray("NotWindowListControllerAppList");
  t.emptyArray("WindowListArrayAddIndexList");
}

}  // namespace settings::registry_detail
