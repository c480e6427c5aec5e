// defaults_desktop_windows.cpp: registered defaults of the desktop-windows overlay (the cycle-
// windows keys): filters, appearance, preview, gestures.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addDesktopWindowsDefaults(DefaultsTableBuilder& t, const RegistryFacts& /*facts*/) {
  t.boolean("FlagHotKeyCycleWindowsOnlyActiveAppWindow", false);
  t.boolean("FlagHotKeyCycleWindowsAlt1OnlyNormalWindow", true);
  t.boolean("FlagHotKeyCycleWindowsAlt1ExcludeMinimizedOrHiddenWindow", false);
  t.integer("TagThumbnailListAppearance", 1);
  t.real("HotKeyCycleWindowsAppIconSize", 0.4);
}

}  // namespace settings::registry_detail
