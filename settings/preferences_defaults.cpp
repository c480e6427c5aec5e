// preferences_defaults.cpp: the registered defaults of the settings application's own domain.
// One entry per line; the registry tests hold its totals and rules.
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

void addPreferencesDefaults(DefaultsTableBuilder& t) {
  t.integer("SelectedIndex", 0);
  t.integer("WindowListSelectedIndex", 0);
  t.integer("DesktopWindowsSelectedIndex", 0);
  t.integer("WindowOperationSelectedIndex", 0);
  t.integer("HotCornerSelectedIndex", 0);
  t.integer("MouseOperationSelectedIndex", 0);
  t.integer("SwitchWindowSelectedIndex", 0);
  t.integer("MouseCursorSelectedIndex", 0);
  t.integer("StageManagerSelectedIndex", 0);
  t.integer("AdvancedSelectedIndex", 0);
  t.boolean("PreferencesIsRecordingHotKey", false);
  t.boolean("PreferencesIsMeasuringModifierKey", false);
  t.boolean("FlagAccessibilityAPIAlertAsk", false);
  t.boolean("FlagScreenCaptureAlertAsk", false);
  t.integer("TagMouseOperationTitleBarMeasureHeightMagnifierScale", 4);
  t.boolean("FlagGoBack", false);
  t.string("GoBackMainName", "");
  t.string("GoBackSubName", "");
  t.boolean("WindowOperationWindowSnapBarAdvanced", false);
  t.boolean("WindowOperationStageManagerMarginDisplayListSortAscending", false);
}

}  // namespace settings::registry_detail
