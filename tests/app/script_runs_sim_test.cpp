// Script and workflow runs handed over by the menu-bar favourites and the workflow input panel:
// a failure (including "not available" where scripts cannot run) reaches the user as one alert.
#include "app/script_runs/script_run_texts.h"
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
       {"OK", "Okay"}});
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
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>({"Okay", "Open File"}));
  EXPECT_EQ(alerts[1].messageText, "workflow Resize");
  EXPECT_EQ(alerts[1].informativeText, "The action stopped.");
  EXPECT_EQ(ui().beepCount(), 2);
  core::resetLocalizationTable();
}

// The workflow runner comes to the front once it shows a window, while the run it started lasts.
TEST_F(ScriptRunsTest, AMenuBarWorkflowRunBringsTheRunnerForwardUntilTheRunEnds) {
  auto& d = make();
  platform::WorkflowResult fine;
  fine.ok = true;
  scripts().scriptWorkflow("/home/u/Long.workflow", fine, 3.0);
  scripts().scriptWorkflow("/home/u/Short.workflow", fine, 0.2);
  auto runner = [this] {
    platform::sim::AppSpec spec;
    spec.name = "Automator Runner";
    spec.bundleIdentifier = "com.apple.AutomatorRunner";
    spec.windows = {{"Ask for Finder Items", platform::Rect{100, 100, 400, 300}}};
    return desk().addApp(spec);
  };

  EXPECT_TRUE(d.menuBarControllerInExecuteAutomatorWorkflow("/home/u/Long.workflow", false));
  rt.advance(0.6);
  rt.drain();
  const int first = runner();
  rt.advance(0.6);
  rt.drain();
  EXPECT_EQ(desk().frontmostPid(), first);
  rt.advance(3);
  rt.drain();
  desk().terminateApp(first);

  // A run that has ended watches no more: a runner that shows up later stays where it is.
  d.workflowInputControllerExecuteWorkflow("/home/u/Short.workflow", {"/tmp/a.png"});
  rt.advance(0.5);
  rt.drain();
  const int front = desk().frontmostPid();
  const int second = runner();
  rt.advance(5);
  rt.drain();
  EXPECT_NE(desk().frontmostPid(), second);
  EXPECT_EQ(desk().frontmostPid(), front);
  EXPECT_TRUE(ui().alerts().empty());
}

TEST_F(ScriptRunsTest, AWorkflowWithInputOpensTheInputPanelUnlessItIsUp) {
  auto& d = make();
  EXPECT_TRUE(d.menuBarControllerInExecuteAutomatorWorkflow("/home/u/Resize.workflow", true));
  EXPECT_EQ(shellCalls(), std::vector<std::string>{"workflowInput openWorkflowInputPanel /home/u/Resize.workflow"});
  StubPanel panel;
  panel.visible = true;
  rec->workflowInput.panel = &panel;
  EXPECT_FALSE(d.menuBarControllerInExecuteAutomatorWorkflow("/home/u/Other.workflow", true));
  EXPECT_EQ(shellCalls().size(), 1u);
  EXPECT_TRUE(scripts().ranWorkflows().empty());
}

}  // namespace
}  // namespace app_test
