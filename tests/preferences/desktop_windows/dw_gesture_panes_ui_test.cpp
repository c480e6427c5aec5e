// The Desktop Windows section's small pages offscreen: the mouse-gesture table and the two rows that
// follow settings, the trackpad page over the grid's own switches, and the exclusion page's boxes.
#include <gtest/gtest.h>

#include "preferences/desktop_windows/dw_gesture_panes.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class DWGesturePanesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
};

TEST_F(DWGesturePanesTest, TheGestureTableFollowsTheRightClickAndPointerSettings) {
  preferences::PDWMouseGestureViewController page("Mouse");
  page.show();
  rt.drain();
  EXPECT_EQ(page.tableModel->rowCount(), 34);
  EXPECT_EQ(page.objectValueForTableColumn("GESTURE", 0), "↑");
  EXPECT_EQ(page.objectValueForTableColumn("GESTURE", 33), "↓↑↓●");
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 34), "");
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", -1), "");
  for (int row = 0; row < 34; ++row) EXPECT_FALSE(page.objectValueForTableColumn("ACTION", row).isEmpty()) << row;
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 12), "Bring Window to Front");
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 20), "Activate and move the pointer");

  const int before = page.reloadCount();
  set("TagHotKeyCycleWindowsMouseGestureRightMouseClick", PlistValue::integer(1));
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 12), "Window menu");
  set("TagHotKeyCycleWindowsMouseGestureRightMouseClick", PlistValue::integer(1));
  EXPECT_EQ(page.reloadCount(), before + 1) << "an equal value reloads nothing";
  set("TagHotKeyCycleWindowsMouseGestureRightMouseClick", PlistValue::integer(2));
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 12), "Bring Window to Front");
  set("FlagHotKeyCycleWindowsMoveMouseCursorSwitch", PlistValue::boolean(true));
  EXPECT_EQ(page.objectValueForTableColumn("ACTION", 20), "Activate") << "the switch keeps the pointer where it is";

  // Options and table show while gestures are on.
  EXPECT_TRUE(page.tableListView->isHidden());
  set("FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true));
  EXPECT_FALSE(page.tableListView->isHidden());
}

TEST_F(DWGesturePanesTest, TheTrackpadAndExclusionPagesBindTheGridsOwnKeys) {
  preferences::PDWTrackpadGestureViewController trackpad("Trackpad");
  trackpad.show();
  trackpad.viewWillAppear();
  rt.drain();
  ASSERT_EQ(trackpad.gestureSwitches.size(), 6u);
  for (QCheckBox* box : trackpad.gestureSwitches) EXPECT_FALSE(box->isEnabled());
  set("FlagHotKeyCycleWindowsTrackpadGesture", PlistValue::boolean(true));
  EXPECT_TRUE(trackpad.trackpadTimerRunning());
  trackpad.gestureSwitches[1]->click();
  rt.drain();
  EXPECT_FALSE(zentile->boolForKey("FlagHotKeyCycleWindowsTrackpadGestureRotate"));
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListLocalTrackpadGestureRotate"));

  preferences::PDWExclusionViewController exclusion("Exclusion");
  exclusion.show();
  rt.drain();
  // The fixture's desktop has Stage Manager's system version and no dock backend: the option shows.
  ASSERT_EQ(exclusion.filterCheckBoxes.size(), 6u);
  ASSERT_NE(exclusion.checkHotKeyCycleWindowsOnlyWindowOnCenterStage, nullptr);
  const bool before = zentile->boolForKey("FlagHotKeyCycleWindowsExcludeWindowOnOtherDisplay");
  EXPECT_EQ(exclusion.checkHotKeyCycleWindowsExcludeWindowOnOtherDisplay->isChecked(), before);
  exclusion.checkHotKeyCycleWindowsExcludeWindowOnOtherDisplay->click();
  rt.drain();
  EXPECT_EQ(zentile->boolForKey("FlagHotKeyCycleWindowsExcludeWindowOnOtherDisplay"), !before);
}

}  // namespace
