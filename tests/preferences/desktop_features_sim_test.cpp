// The settings window over the simulated desktop, as the pages follow what the desktop has: the
// Stage Manager section and controls, the Dock's section and room and the Mission Control delay only
// where the desktop has them (the simulated system has all; a system without them is X11's case), and
// every open-setting button offered exactly when the page it names is built, landing on that page.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "platform/sim/sim_areas.h"
#include "preferences/adjust_windows/adjust_windows_pane.h"
#include "preferences/modifier_key_twice/modifier_double_press_pane.h"
#include "preferences/settings_sections.h"
#include "preferences/settings_window.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PreferencesNavigationRequest;
using preferences::PSubViewController;
using preferences::PViewController;

class DesktopFeaturesTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900);
  }
  void TearDown() override {
    window.reset();
    PreferencesSimTest::TearDown();
  }
  preferences::ViewController& open() {
    window = std::make_unique<preferences::WindowController>();
    window->show();
    rt.drain();
    return *window->viewController();
  }
  PViewController* navigate(const std::string& mainName, const std::string& subName) {
    delegate->requestNavigation(PreferencesNavigationRequest{mainName, subName, false});
    rt.drain();
    PViewController* section = window->viewController()->currentSection();
    if (auto* container = qobject_cast<PSubViewController*>(section)) return container->currentPage();
    return section;
  }
  std::string place() {
    PViewController* section = window->viewController()->currentSection();
    std::string s = section->className();
    if (auto* c = qobject_cast<PSubViewController*>(section)) s += " " + c->currentPage()->className();
    return s;
  }
  std::unique_ptr<preferences::WindowController> window;
};

TEST_F(DesktopFeaturesTest, StageManagerAndMissionControlControlsShowOnlyWhereTheDesktopHasThem) {
  for (const bool has : {true, false}) {
    SCOPED_TRACE(has ? "the simulated system" : "a desktop without them, as X11");
    window.reset();
    platform::sim::simDock(desk()).setFeaturesAvailable(has, has);
    // Left Option does a Stage Manager command, as a settings file from another system may say.
    zentile->set("TagLeftOptionDoublePressPopUpButton", PlistValue::integer(1003));
    auto& c = open();

    bool section = false;
    for (int i = 0; i < c.mainTableView->count(); ++i)
      section = section || c.mainTableView->item(i)->text() == "Stage Manager";
    EXPECT_EQ(section, has);
    EXPECT_EQ(c.mainTableView->item(c.mainTableView->count() - 1)->text().toStdString(), "Advanced");

    auto* adjust =
        qobject_cast<preferences::PAutoResizeRepositionViewController*>(navigate("PAdjustWindowsViewController", ""));
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(!adjust->checkAutoResizeRepositionStageManagerMargin->isHidden(), has);
    EXPECT_EQ(!adjust->autoResizeRepositionStageManagerMarginOpenSettingButton->isHidden(), has);

    PViewController* snap = navigate("PWindowOperationViewController", "PWOSnapViewController");
    ASSERT_NE(snap, nullptr);
    auto* delay = snap->findChild<QCheckBox*>("checkWindowSnapDelayMissionControl");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(!delay->isHidden(), has);
    EXPECT_EQ(!snap->findChild<QWidget*>("missionControlDelayRow")->isHidden(), has);

    PViewController* search = navigate("PWindowListViewController", "PWLSearchFieldViewController");
    ASSERT_NE(search, nullptr);
    auto* fullScreen = search->findChild<QCheckBox*>("FlagWindowListSearchSpaceNumberIncludeFullscreen");
    ASSERT_NE(fullScreen, nullptr);
    EXPECT_EQ(!fullScreen->isHidden(), has);

    auto* twice = qobject_cast<preferences::PModifierFlagDoublePressViewController*>(
        navigate("PModifierFlagDoublePressViewController", ""));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->row(3).stageManagerItem != nullptr, has);
    EXPECT_EQ(twice->row(3).popUp->selectedTag(), has ? 1003 : 0);
    EXPECT_EQ(zentile->integerForKey("TagLeftOptionDoublePressPopUpButton"), 1003)
        << "a code this desktop cannot show stays stored";
  }
}

TEST_F(DesktopFeaturesTest, TheDocksSectionAndItsRoomShowOnlyWhereTheDesktopHasADock) {
  for (const bool has : {true, false}) {
    SCOPED_TRACE(has ? "the simulated system" : "a desktop without a Dock, as X11");
    window.reset();
    platform::sim::simDock(desk()).setPresent(has);
    zentile->set("FlagDockOffset", PlistValue::boolean(true));
    auto& c = open();

    bool section = false;
    for (int i = 0; i < c.mainTableView->count(); ++i)
      section = section || c.mainTableView->item(i)->text() == "Hide and Show Dock";
    EXPECT_EQ(section, has);
    EXPECT_EQ(preferences::settingsPageBuilt("PHideShowDockViewController", ""), has);

    auto* adjust =
        qobject_cast<preferences::PAutoResizeRepositionViewController*>(navigate("PAdjustWindowsViewController", ""));
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(!adjust->checkAutoResizeRepositionDockOffset->isHidden(), has);
    EXPECT_TRUE(zentile->boolForKey("FlagDockOffset")) << "the stored choice stays for a desktop with a Dock";

    // The remembered section counts the rows as a desktop with a Dock does, so a settings file
    // means the same section on both: Adjust Windows is 11 in the file, row 10 without the Dock.
    int adjustRow = -1;
    for (int i = 0; i < c.mainTableView->count(); ++i)
      if (c.mainTableView->item(i)->text() == "Adjust Windows") adjustRow = i;
    EXPECT_EQ(adjustRow, has ? 11 : 10);
    c.mainTableView->setCurrentRow(adjustRow);
    rt.drain();
    EXPECT_EQ(own->integerForKey("SelectedIndex"), 11);
    c.mainTableView->setCurrentRow(0);
    own->set("SelectedIndex", PlistValue::integer(11));
    c.viewWillAppear();
    rt.drain();
    EXPECT_EQ(c.currentSection()->className(), "PAdjustWindowsViewController");
  }
}

TEST_F(DesktopFeaturesTest, AnOpenSettingButtonIsOfferedExactlyWhenItsPageIsBuiltAndLeadsThere) {
  zentile->set("FlagModifierFlagDoublePress", PlistValue::boolean(true));  // its rows act only then
  open();
  auto* twice = qobject_cast<preferences::PModifierFlagDoublePressViewController*>(
      navigate("PModifierFlagDoublePressViewController", ""));
  ASSERT_NE(twice, nullptr);
  // Codes whose pages are built and codes whose pages are still stand-ins, in several sections.
  for (const std::int64_t code : {1, 2, 5, 7, 8, 9, 52, 54, 61, 102, 1001, 1003}) {
    SCOPED_TRACE(code);
    navigate("PModifierFlagDoublePressViewController", "");
    zentile->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(code));
    twice->initializeModifierFlagDoublePress(1);
    preferences::POpenSettingButton* button = twice->row(1).openSettingButton;
    ASSERT_FALSE(button->isHidden());
    const std::string mainName = button->mainName, subName = button->subName;
    const bool offered = button->isEnabled();
    if (offered) {
      button->click();
      rt.drain();
      EXPECT_EQ(place(), mainName + " " + subName);
    }
    // The page itself: a stand-in exactly when the button is not offered.
    PViewController* page = navigate(mainName, subName);
    EXPECT_EQ(page->className(), subName);
    EXPECT_EQ(qobject_cast<preferences::StandInPane*>(page) == nullptr, offered);
  }

  // Adjust Windows' way to the Stage Manager margin leads to a page not built yet.
  auto* adjust =
      qobject_cast<preferences::PAutoResizeRepositionViewController*>(navigate("PAdjustWindowsViewController", ""));
  ASSERT_NE(adjust, nullptr);
  preferences::POpenSettingButton* margin = adjust->autoResizeRepositionStageManagerMarginOpenSettingButton;
  const bool offered = margin->isEnabled();
  PViewController* page = navigate(margin->mainName, margin->subName);
  EXPECT_EQ(page->className(), "PWOAdvancedViewController");
  EXPECT_EQ(qobject_cast<preferences::StandInPane*>(page) == nullptr, offered);
}

}  // namespace
