// The Mouse Trigger section's pages offscreen: the title-bar page's derived tooltip flag and its
// refusal while the system minimises or zooms on a title-bar double click; the height page's rows
// (a new application's height, clearing a field, what is stored); the control-button, tab-bar and
// menu-bar pages' derived states.
#include <gtest/gtest.h>

#include "preferences/mouse_trigger/mo_texts.h"
#include "preferences/mouse_trigger/mo_title_bar_height_pane.h"
#include "preferences/mouse_trigger/mo_title_bar_pane.h"
#include "preferences/mouse_trigger/mo_trigger_panes.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class MouseTriggerPanesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    global = platform::SettingsStore::open("NSGlobalDomain", o);
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
  std::shared_ptr<platform::SettingsStore> global;
};

TEST_F(MouseTriggerPanesTest, TheTooltipDelayAppliesOnlyWhileTheDoubleClickAndItsTooltipAreOn) {
  preferences::PMOTitleBarViewController page("Title Bar");
  rt.drain();
  EXPECT_FALSE(page.mouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag()) << "the double click is off";
  EXPECT_FALSE(page.mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper->isEnabled());
  const int before = page.tooltipEnableUpdates();
  set("FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(true));
  EXPECT_TRUE(page.mouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag());
  EXPECT_TRUE(page.mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper->isEnabled());
  EXPECT_EQ(page.tooltipEnableUpdates(), before + 1);
  page.setFlagMouseGestureOnWindowsTitlebarDoubleClick(true);
  EXPECT_EQ(page.tooltipEnableUpdates(), before + 1) << "an equal value recomputes nothing";
  set("FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip", PlistValue::boolean(false));
  EXPECT_FALSE(page.mouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag());
  EXPECT_EQ(page.tooltipEnableUpdates(), before + 2);
}

TEST_F(MouseTriggerPanesTest, SwitchingTheDoubleClickOnIsRefusedWhileTheSystemActsOnItself) {
  const struct {
    const char* systemAction;  // nullptr: not set
    const char* message;       // nullptr: no alert
  } cases[] = {
      {"Minimize", "The system minimizes a window when you double-click its title bar."},
      {"Maximize", "The system zooms a window when you double-click its title bar."},
      {"None", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    if (c.systemAction) global->set("AppleActionOnDoubleClick", PlistValue::string(c.systemAction));
    else global->remove("AppleActionOnDoubleClick");
    zentile->remove("FlagMouseGestureOnWindowsTitlebarDoubleClick");
    alerts.clear();
    preferences::PMOTitleBarViewController page("Title Bar");
    page.systemDefaults = global;
    rt.drain();
    page.checkDoubleClick->click();
    rt.drain();
    if (c.message) {
      ASSERT_EQ(alerts.size(), 1u) << c.systemAction;
      EXPECT_EQ(alerts[0].messageText, c.message);
      EXPECT_FALSE(zentile->boolForKey("FlagMouseGestureOnWindowsTitlebarDoubleClick")) << "switched back off";
      EXPECT_FALSE(page.checkDoubleClick->isChecked());
    } else {
      EXPECT_TRUE(alerts.empty());
      EXPECT_TRUE(zentile->boolForKey("FlagMouseGestureOnWindowsTitlebarDoubleClick"));
    }
    // Switching off never asks.
    global->set("AppleActionOnDoubleClick", PlistValue::string("Minimize"));
    alerts.clear();
    if (page.checkDoubleClick->isChecked()) page.checkDoubleClick->click();
    rt.drain();
    EXPECT_TRUE(alerts.empty());
  }
}

TEST_F(MouseTriggerPanesTest, HeightRowsStartAtTheTitleBarHeightAndAnEmptyFieldBringsBackTheLastHeight) {
  set("WindowsTitlebarManualHeightAppList",
      PlistValue::array({PlistValue::dictionary(
          {{"path", PlistValue::string("~/Apps/One.app")}, {"height", PlistValue::string("45")}})}));
  preferences::PMOTitleBarHeightViewController page("Height");
  rt.drain();
  ASSERT_EQ(page.listArray().size(), 1u);
  EXPECT_EQ(page.appListColumnText(page.listArray()[0].entry, "height"), "45") << "a numeric text reads as a number";
  page.changeWindowsTitlebarManualHeightAppListHeight(0, "52");
  page.changeWindowsTitlebarManualHeightAppListHeight(0, "");
  EXPECT_DOUBLE_EQ(page.listArray()[0].entry["height"].toDouble(), 52) << "the last accepted height";
  const PlistValue stored = zentile->object("WindowsTitlebarManualHeightAppList");
  ASSERT_EQ(stored.toArray().size(), 1u);
  const platform::PlistDictionary row = stored.toArray()[0].toDictionary();
  EXPECT_EQ(row.size(), 2u) << "only the path and the height are stored";
  EXPECT_EQ(row.at("path").toString(), "~/Apps/One.app");
  EXPECT_DOUBLE_EQ(row.at("height").toDouble(), 52);

  MyMethod::setWindowTitleBarHeight(28);
  platform::PlistDictionary fresh;
  page.additionalAppDict(fresh);
  EXPECT_DOUBLE_EQ(fresh["height"].toDouble(), 28) << "the system's title-bar height";
  EXPECT_DOUBLE_EQ(fresh["height2"].toDouble(), 28);
}

TEST_F(MouseTriggerPanesTest, TheAreaOptionsTheTabListAndTheWrapAroundFollowTheirSwitches) {
  preferences::PMOControlButtonViewController buttons("Control Buttons");
  preferences::PMOTabBarViewController tabs("Tab Bar");
  preferences::PMOMenuBarViewController menu("Menu Bar");
  rt.drain();
  EXPECT_TRUE(buttons.mouseOperationControlButtonScrollWheelEnableFlag());
  set("FlagMouseOperationControlButtonScrollWheelUp", PlistValue::boolean(false));
  EXPECT_TRUE(buttons.mouseOperationControlButtonScrollWheelEnableFlag()) << "scrolling down still on";
  set("FlagMouseOperationControlButtonScrollWheelDown", PlistValue::boolean(false));
  EXPECT_FALSE(buttons.mouseOperationControlButtonScrollWheelEnableFlag());
  EXPECT_FALSE(buttons.checkMouseOperationControlButtonScrollWheelIncludeBlank->isEnabled());
  // No picture shows coloured areas: the titles name the places, in plain words.
  EXPECT_EQ(buttons.includeBlankTitle->text().toStdString(),
            core::localizedString(preferences::texts::kMOControlIncludeBlank));
  EXPECT_EQ(buttons.includeBlankTitle->textFormat(), Qt::PlainText);
  EXPECT_FALSE(buttons.includeMarginTitle->text().contains("Purple"));
  QComboBox* green = buttons.actionPopUps[2][2];
  green->setCurrentIndex(green->findData(13));
  emit green->activated(green->currentIndex());
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("TagMouseOperationControlButtonGreenButtonRightMouseClick"), 13);

  EXPECT_TRUE(tabs.mouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag());
  set("FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(false));
  EXPECT_FALSE(tabs.mouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag());
  EXPECT_TRUE(tabs.tableListView->isHidden());
  set("FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(true));
  EXPECT_FALSE(tabs.tableListView->isHidden());

  EXPECT_TRUE(menu.checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle->isHidden()) << "the default is 1";
  set("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(2));
  EXPECT_FALSE(menu.checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle->isHidden());
  set("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(0));
  EXPECT_TRUE(menu.checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle->isHidden());
}

}  // namespace
