// Script and workflow runs handed over by the menu-bar favourites and the workflow input panel:
// a failure (including "not available" where scripts cannot run) reaches the user as one alert.
#include "app/script_run_texts.h"
#include "platform/sim/sim_scripts.h"
#include "tests/app/app_delegate_fixture.h"

namespace app_test {
namespace {

class ScriptRunsTest : public AppDelegateTest {
 protected:
  platform::sim::SimScripts& scripts() { return *static_cast<platform::sim::SimScripts*>(desk().backend().scripts); }
};

TEST_F(ScriptRunsTest, AFailedScriptOrWorkflowIsReportedOnceWithItsMessage) {
  auto& d = make();
  core::setLocalizationTable(
      {{"applescriptAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", "script %@"},
       {"workflowAlertMessageFormatString_modifierFlagDoublePress_OrvanAppDelegate", "workflow %@"},
       {"openFileString_modifierFlagDoublePress_OrvanAppDelegate", "Open File"},
       {"OK", "OK"}});
  platform::ScriptResult failed;
  failed.errorMessage = "not available on this system";
  scripts().scriptFile("/home/u/Tidy.scpt", failed);
  platform::WorkflowResult workflowFailed;
  workflowFailed.errorMessage = "Error {NSLocalizedFailureReason=The action stopped.} more";
  scripts().scriptWorkflow("/home/u/Resize.workflow", workflowFailed);
  platform::WorkflowResult fine;
  fine.ok = true;
  scripts().scriptWorkflow("/home/u/Fine.workflow", fine);
  ui().scriptAlert({platform::AlertResponse{platform::kAlertFirstButtonReturn, false}});

  d.menuBarControllerInExecuteAppleScript("/home/u/Tidy.scpt");
  EXPECT_TRUE(d.menuBarControllerInExecuteAutomatorWorkflow("/home/u/Resize.workflow", false));
  d.workflowInputControllerExecuteWorkflow("/home/u/Fine.workflow", {"/tmp/a.png"});
  rt.drain();
  const auto alerts = ui().alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].messageText, "script Tidy");
  EXPECT_EQ(alerts[0].informativeText, "not available on this system");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>({"OK", "Open File"}));
  EXPECT_EQ(alerts[1].messageText, "workflow Resize");
  EXPECT_EQ(alerts[1].informativeText, "The action stopped.");
  EXPECT_EQ(ui().beepCount(), 2);
  core::resetLocalizationTable();
}

TEST_F(ScriptRunsTest, AWorkflowWithInputOpensTheInputPanelUnlessItIsUp) {
  auto& d = make();
  EXPECT_TRUE(d.menuBarControllerInExecuteAutomatorWorkflow("/home/u/Resize.workflow", true));
  EXPECT_TRUE(scripts().ranWorkflows().empty());
}

}  // namespace
}  // namespace app_test
