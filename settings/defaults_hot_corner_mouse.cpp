// defaults_hot_corner_mouse.cpp: registered defaults of hot corners and mouse operations.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addHotCornerAndMouseDefaults(DefaultsTableBuilder& t, const RegistryFacts& facts) {
  t.integer("HotCornerLeftTopCorner", 0);
  t.integer("HotCornerLeftBottomCorner", 0);
  t.integer("HotCornerRightBottomCorner", 0);
  t.integer("HotCornerRightTopCorner", 0);
  t.boolean("FlagHotCornerMouseGesture", false);
  t.integer("TagHotCornerSpaceChangeAppearance", 1);
  t.boolean("FlagHotCornerWindowListPressMouseCursor", false);
  t.boolean("FlagHotCornerWindowListSelectNextPreviousWindow", false);
  t.real("HotCornerCycleWindowAppIconSize", 0.4);
  t.boolean("FlagMouseGestureOnWindowsTitlebar", true);
  t.emptyArray("NotHotCornerAppList");
  t.emptyArray("NotTabScrollAppList");
  t.value("WindowsTitlebarManualHeightAppList", titlebarManualHeightAppList(facts));
}

}  // namespace settings::registry_detail
