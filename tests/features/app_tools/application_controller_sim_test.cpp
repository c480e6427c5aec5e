// The application tools in the real application delegate on the simulated desktop: hiding the
// others keeps the file viewer in front and hides every other application, showing all brings
// them back; a quit from the status menu offers exactly the applications that agreed to quit for
// relaunch, and relaunching starts them again; a restart waits for the process to end and then
// starts the application once more.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <set>

#include "core/localization.h"
#include "features/app_tools/app_tools_list_controls.h"
#include "features/app_tools/application_controller.h"
#include "features/window_list/controls/own_panel_controls.h"
#include "platform/sim/sim_workspace.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

class ApplicationToolsSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}});
    scene().app("Viewer", {{"Photo", platform::Rect{800, 200, 500, 400}}});
    // Installed, so that they can be started again once they have quit.
    workspace().addFile("/Applications/Editor.app", true);
    workspace().addFile("/Applications/Viewer.app", true);
  }
  void TearDown() override {
    delegate.reset();
    tools.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.applicationController = tools.get();
    return c;
  }
  void start() {
    makeModel();
    tools = std::make_unique<app_tools::ApplicationController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
  }
  void settle(double seconds) {
    rt.advance(seconds);
    rt.drain();
  }
  std::optional<platform::RunningApplication> app(const std::string& name) {
    for (const auto& a : workspace().runningApplications())
      if (a.localizedName == name && !a.terminated) return a;
    return std::nullopt;
  }
  std::unique_ptr<app_tools::ApplicationController> tools;
};

TEST_F(ApplicationToolsSimTest, HideOthersHidesEveryOtherApplicationAndShowAllBringsThemBack) {
  start();
  tools->hideAllApp();
  EXPECT_TRUE(tools->runningHideShowAllApp());
  tools->hideAllApp();  // a second request while one runs is ignored
  settle(0.5);
  ASSERT_TRUE(app("Editor") && app("Viewer"));
  EXPECT_TRUE(app("Editor")->hidden);
  EXPECT_TRUE(app("Viewer")->hidden);
  EXPECT_FALSE(tools->runningHideShowAllApp()) << "cleared 0.2 s after the run";

  tools->showAllAppAllSpaces();
  settle(0.5);
  EXPECT_FALSE(app("Editor")->hidden);
  EXPECT_FALSE(app("Viewer")->hidden);
  EXPECT_FALSE(tools->runningHideShowAllApp());
}

TEST_F(ApplicationToolsSimTest, HidingOnAllDesktopsMinimisesZentilesListedPanelsAndShowAllRestoresThem) {
  start();
  tools->rebootApp();
  tools->quitAllApp();
  auto* listed = tools->rebootAppPanel();
  auto* unlisted = tools->quitAllAppWindow();
  ASSERT_TRUE(listed->isVisible() && unlisted->isVisible());
  model->orvanWindowListArray().push_back(core::OwnWindowEntry{listed, listed->windowNumber(), 0, 1});
  tools->hideAllAppAllSpaces();
  settle(0.5);
  EXPECT_TRUE(listed->isMiniaturized());
  EXPECT_FALSE(unlisted->isMiniaturized()) << "only the windows the own-window list knows";
  EXPECT_TRUE(app("Editor")->hidden);

  tools->showAllAppAllSpaces();
  settle(0.5);
  EXPECT_FALSE(listed->isMiniaturized());
  EXPECT_TRUE(listed->isVisible());
  EXPECT_FALSE(app("Editor")->hidden);
}

TEST_F(ApplicationToolsSimTest, QuitAllOffersWhatAgreedToQuitAndRelaunchStartsItAgain) {
  start();
  const int viewer = app("Viewer")->pid;
  workspace().setTerminationRefused(viewer, true);
  tools->validateStatusMenuItems();
  EXPECT_FALSE(tools->menuItem(5)->isEnabled()) << "nothing to relaunch yet";

  tools->executeQuitAllApp(true);
  EXPECT_FALSE(app("Editor")) << "asked to quit, it quit";
  EXPECT_TRUE(app("Viewer")) << "it refused";
  EXPECT_TRUE(app("Finder")) << "the file viewer keeps running";
  ASSERT_EQ(tools->relaunchAppListArray().size(), 1u);
  EXPECT_EQ(tools->relaunchAppListArray()[0].name, "Editor");
  tools->validateStatusMenuItems();
  EXPECT_TRUE(tools->menuItem(5)->isEnabled());

  tools->relaunchAllApp();
  ASSERT_NE(tools->relaunchAllAppWindow(), nullptr);
  EXPECT_TRUE(tools->relaunchAllAppWindow()->isVisible());
  EXPECT_EQ(tools->relaunchAllAppWindow()->rowCount(), 1);
  tools->pushRelaunchAllAppOKButton();
  settle(0.1);
  EXPECT_TRUE(app("Editor"));
  EXPECT_TRUE(tools->relaunchAppListArray().empty());
  EXPECT_FALSE(tools->relaunchAllAppWindow()->isVisible());
}

TEST_F(ApplicationToolsSimTest, TheQuitPanelLeavesKeptApplicationsRunning) {
  start();
  tools->quitAllApp();
  ASSERT_NE(tools->quitAllAppWindow(), nullptr);
  const auto& rows = tools->quitAllAppRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_TRUE(rows.back().finder) << "the file viewer's row stands last";
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == "Viewer") tools->pushQuitAllAppQuitButton(static_cast<int>(i), 0);
  tools->pushQuitAllAppOKButton();
  EXPECT_FALSE(app("Editor"));
  EXPECT_TRUE(app("Viewer"));
  EXPECT_FALSE(tools->quitAllAppWindow()->isVisible());
  EXPECT_TRUE(tools->quitAllAppRows().empty()) << "rows go when the panel closes";
}

// The menu's quick quit while the quit panel is open leaves the panel no row to quit again.
TEST_F(ApplicationToolsSimTest, AQuickQuitLeavesTheOpenQuitPanelNoRows) {
  start();
  tools->quitAllApp();
  ASSERT_NE(tools->quitAllAppWindow(), nullptr);
  ASSERT_GT(tools->quitAllAppWindow()->rowCount(), 0);
  tools->executeQuitAllApp(true);
  EXPECT_FALSE(app("Editor"));
  EXPECT_TRUE(tools->quitAllAppRows().empty());
  EXPECT_EQ(tools->quitAllAppWindow()->rowCount(), 0);
}

// Two processes of one program are two rows of the quit panel and of the restart panel, and two
// names in the restart's question: each says which it is by its window's title.
TEST_F(ApplicationToolsSimTest, TheQuitAndRestartPanelsAndTheQuestionNameApartTwoProcessesOfOneProgram) {
  scene().app("Terminal", {{"build", platform::Rect{100, 500, 400, 300}}});
  scene().app("Terminal", {{"logs", platform::Rect{600, 500, 400, 300}}});
  workspace().addFile("/Applications/Terminal.app", true);
  start();
  const std::vector<std::string> apart{"Terminal \u2014 build", "Terminal \u2014 logs"};
  const auto expectApart = [&](const std::vector<std::string>& names) {
    for (const std::string& name : apart)
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << testing::PrintToString(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "Editor"), names.end()) << "a name of its own stays as it is";
  };
  tools->quitAllApp();
  std::vector<std::string> quitNames;
  for (const auto& row : tools->quitAllAppRows()) quitNames.push_back(row.name);
  expectApart(quitNames);
  tools->pushQuitAllAppCancelButton();

  tools->rebootApp();
  std::vector<std::string> restartNames;
  std::set<int> terminals;
  for (const auto& row : tools->rebootAppRows()) {
    if (row.name.rfind("Terminal", 0) == 0) terminals.insert(static_cast<int>(restartNames.size()));
    restartNames.push_back(row.name);
  }
  expectApart(restartNames);
  ASSERT_EQ(terminals.size(), 2u) << testing::PrintToString(restartNames);
  tools->rebootAppPanel()->selectRows(terminals);
  ASSERT_EQ(tools->rebootAppPanel()->selectedRows(), terminals);
  core::setLocalizationTable(
      {{"alertMessageFormatString2_pushRebootAppRebootButton_ApplicationController", "Restart %@ and one more?"}});
  ui().scriptAlert({{platform::kAlertFirstButtonReturn + 1, false}});  // Cancel
  tools->pushRebootAppRebootButton();
  const std::vector<platform::AlertRequest> alerts = ui().alerts();
  ASSERT_FALSE(alerts.empty());
  const platform::AlertRequest& question = alerts.back();
  const std::string asked = question.messageText + "\n" + question.informativeText;
  for (const std::string& name : apart) EXPECT_NE(asked.find(name), std::string::npos) << asked;
  core::resetLocalizationTable();
  tools->pushRebootAppCancelButton();
}

TEST_F(ApplicationToolsSimTest, ARestartStartsTheApplicationAgainOnceItsProcessHasGone) {
  start();
  const int before = app("Viewer")->pid;
  ASSERT_TRUE(workspace().activate(before, false));
  rt.drain();
  tools->executeRebootAppQuickly(false);
  EXPECT_TRUE(tools->runningRebootApp());
  EXPECT_FALSE(app("Viewer"));
  settle(0.5);  // the tick that finds the process gone
  EXPECT_FALSE(app("Viewer"));
  settle(0.5);  // the next one starts it
  ASSERT_TRUE(app("Viewer"));
  EXPECT_NE(app("Viewer")->pid, before);
  settle(1.5);
  EXPECT_FALSE(tools->runningRebootApp());
}

TEST_F(ApplicationToolsSimTest, TheRestartPanelListsShowsFiguresAndKeepsItsSortForNextTime) {
  start();
  const int viewer = app("Viewer")->pid;
  workspace().setProcessUsage(viewer, {3.25, 2048});
  ASSERT_TRUE(workspace().activate(viewer, false));
  rt.drain();
  tools->rebootApp();
  ASSERT_NE(tools->rebootAppPanel(), nullptr);
  std::vector<std::string> names;
  for (const auto& r : tools->rebootAppRows()) names.push_back(r.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Editor"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Zentile"), names.end()) << "never itself";
  const auto selected = tools->rebootAppPanel()->selectedRows();
  ASSERT_EQ(selected.size(), 1u) << "the front application is chosen";
  const auto& chosen = tools->rebootAppRows()[std::size_t(*selected.begin())];
  EXPECT_EQ(chosen.name, "Viewer");
  EXPECT_EQ(chosen.cpu, 3.25);
  EXPECT_EQ(chosen.memory, 2048);
  EXPECT_TRUE(tools->rebootAppPanel()->okEnabled());

  // Sorted by name (ascending at the first click), kept after the panel closes.
  tools->rebootAppPanel()->onColumnClicked(0);
  ASSERT_EQ(tools->rebootAppPanel()->selectedRows().size(), 1u) << "the choice stays";
  tools->pushRebootAppCancelButton();
  EXPECT_FALSE(tools->rebootAppPanel()->isVisible());
  const platform::PlistValue sort = preferences->store().storedObject("RebootAppSortDict");
  EXPECT_EQ(sort["key"].toString(), "name");
  EXPECT_TRUE(sort["ascending"].toBool());
  EXPECT_FALSE(tools->runningRebootApp()) << "cancelling restarts nothing";
  EXPECT_TRUE(app("Viewer"));
}

TEST_F(ApplicationToolsSimTest, TheHoldCommandBoxStaysHiddenAndOffAndHoldsTheKeyOnlyWhileOnAndEnabled) {
  start();
  tools->rebootApp();
  QCheckBox* box = tools->checkRebootHoldCommandKey();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isHidden());
  EXPECT_FALSE(box->isEnabled());
  box->setChecked(true);
  EXPECT_FALSE(delegate->executeHoldCommandKey()) << "a disabled box holds nothing";

  box->setEnabled(true);
  box->setChecked(false);
  box->setChecked(true);
  EXPECT_TRUE(delegate->executeHoldCommandKey());
  // Closing the panel lets the key go, and the shell turns the box off.
  tools->pushRebootAppCancelButton();
  EXPECT_FALSE(delegate->executeHoldCommandKey());
  EXPECT_FALSE(box->isChecked());

  box->setChecked(true);
  tools->rebootApp();
  EXPECT_FALSE(box->isChecked()) << "each opening starts with it off";
  EXPECT_FALSE(delegate->executeHoldCommandKey());
}

TEST_F(ApplicationToolsSimTest, TheWindowListsControlsShowAndPressTheRestartPanelsButtonsAndCloseItsSheet) {
  start();
  app_tools::ApplicationToolsListControls controls(*tools);
  window_list::WindowListControlHooks hooks;
  hooks.applicationTools = &controls;
  EXPECT_EQ(controls.controlPanelWindow("rebootAppWindow"), nullptr) << "no panel before the first opening";
  ASSERT_TRUE(workspace().activate(app("Viewer")->pid, false));
  rt.drain();
  tools->rebootApp();
  auto* panel = tools->rebootAppPanel();
  auto buttons = window_list::ownPanelControlButtons(hooks, panel);
  ASSERT_TRUE(buttons[1] && buttons[2]);
  EXPECT_EQ(buttons[1]->title, panel->cancelButton()->text().toStdString());
  EXPECT_EQ(buttons[2]->title, panel->okButton()->text().toStdString());
  EXPECT_TRUE(buttons[2]->enabled) << "the front application is chosen";

  // With the hidden list's sheet on, only its Close, which ends the sheet.
  tools->openHiddenListOfRebootApp();
  buttons = window_list::ownPanelControlButtons(hooks, panel);
  EXPECT_FALSE(buttons[1]);
  ASSERT_TRUE(buttons[2]);
  controls.sendControlPanelAction("closeHiddenListOfRebootApp:", "");
  EXPECT_FALSE(tools->hiddenListOfRebootAppWindow()->isShown());
  EXPECT_TRUE(panel->isVisible());

  controls.sendControlPanelAction("pushRebootAppCancelButton:", "rebootAppCancelButton");
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(app("Viewer")) << "cancelled, nothing restarted";
}

TEST_F(ApplicationToolsSimTest, AnApplicationAddedToTheHiddenListLeavesTheRestartPanelWhenTheSheetEnds) {
  start();
  const int viewer = app("Viewer")->pid;
  ASSERT_TRUE(workspace().activate(viewer, false));
  rt.drain();
  tools->rebootApp();
  tools->openHiddenListOfRebootApp();
  ASSERT_TRUE(tools->hiddenListOfRebootAppWindow()->isShown());
  EXPECT_TRUE(tools->hiddenListOfRebootAppWindow()->extraButton()->isEnabled()) << "the front application is chosen";
  tools->addHiddenRebootAppSelectedApp();
  rt.drain();
  const platform::PlistArray hidden = preferences->store().arrayForKey("HiddenRebootAppList");
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0]["path"].toString(), "/Applications/Viewer.app");
  auto listed = [&] {
    for (const auto& r : tools->rebootAppRows())
      if (r.name == "Viewer") return true;
    return false;
  };
  EXPECT_TRUE(listed()) << "until the sheet ends";
  tools->closeHiddenListOfRebootApp();
  EXPECT_FALSE(tools->hiddenListOfRebootAppWindow()->isShown());
  EXPECT_FALSE(listed());
  tools->pushRebootAppCancelButton();
  // The next opening leaves it out from the start.
  tools->rebootApp();
  EXPECT_FALSE(listed());
}

}  // namespace
