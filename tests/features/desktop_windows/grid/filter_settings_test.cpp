// The filter set an opening of the desktop-windows overlay uses: each hot key's own keep, delay and
// select-item settings, and the main filters for a second or third hot key without its own.
#include <gtest/gtest.h>

#include "features/desktop_windows/grid/filter_settings.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using desktop_windows::DesktopWindowsFilterSettings;
using platform::PlistValue;

class DesktopWindowsFilterSettingsTest : public PreferencesTest {};

TEST_F(DesktopWindowsFilterSettingsTest, EachHotKeyItsOwnBehaviourAndFiltersBehindItsSwitch) {
  registered();
  const DesktopWindowsFilterSettings defaults;
  EXPECT_EQ(desktop_windows::filterSettingsFor(prefs(), 0), defaults);

  store->set("FlagHotKeyCycleWindowsExcludeChildWindow", PlistValue::boolean(false));
  store->set("TagHotKeyCycleWindowsSelectItem", PlistValue::integer(2));
  store->set("FlagHotKeyCycleWindowsAlt1Keep", PlistValue::boolean(true));
  store->set("HotKeyCycleWindowsAlt1Delay", PlistValue::real(0.5));
  store->set("FlagHotKeyCycleWindowsAlt1Delay", PlistValue::boolean(true));
  store->set("TagHotKeyCycleWindowsAlt1SelectItem", PlistValue::integer(1));
  store->set("FlagHotKeyCycleWindowsAlt1OnlyActiveAppWindow", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsAlt2Exclusion", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsAlt2ExcludeMinimizedOrHiddenWindow", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsAlt2SelectItem", PlistValue::boolean(true));
  store->set("TagHotKeyCycleWindowsAlt2SelectItem", PlistValue::integer(4));
  prefs_.reset();

  // The second hot key's own filters wait for its exclusion switch; its select item for its own.
  const auto second = desktop_windows::filterSettingsFor(prefs(), 1);
  EXPECT_TRUE(second.keep);
  EXPECT_TRUE(second.delayOn);
  EXPECT_EQ(second.delay, 0.5);
  EXPECT_EQ(second.selectItem, 2);
  EXPECT_FALSE(second.onlyActiveAppWindow);
  EXPECT_FALSE(second.excludeChildWindow);

  // The third uses its own six filters and select item.
  const auto third = desktop_windows::filterSettingsFor(prefs(), 2);
  EXPECT_FALSE(third.keep);
  EXPECT_EQ(third.selectItem, 4);
  EXPECT_TRUE(third.excludeMinimizedOrHiddenWindow);
  EXPECT_TRUE(third.excludeChildWindow);

  // Every other opener uses the main set.
  EXPECT_EQ(desktop_windows::filterSettingsFor(prefs(), 7), desktop_windows::filterSettingsFor(prefs(), 0));
  EXPECT_FALSE(desktop_windows::filterSettingsFor(prefs(), 0).excludeChildWindow);
}

}  // namespace
