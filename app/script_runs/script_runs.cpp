// app/script_runs/: the scripts and workflows the features hand over, and the texts of a failed run's
// alert; this file is a part of OrvanAppDelegate.
//
// script_runs.cpp: scripts and workflows the menu-bar favourites and the workflow input panel hand
// over. They are loaded and run off the main thread; a failure is reported once, in an alert on
// the main queue (the report of modifier_double_press.cpp). A workflow run is watched by the same
// runner activation timer as one a double press starts. Where the system cannot run them (X11),
// the platform's "not available" answer is that failure.
#include "app/orvan_app_delegate.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/scripts.h"

namespace app {

void OrvanAppDelegate::menuBarControllerInExecuteAppleScript(const std::string& path) { startAppleScriptRun(path); }

void OrvanAppDelegate::startAppleScriptRun(const std::string& path) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [this, alive, path] {
    const platform::ScriptResult result = platform::scripts().runAppleScriptFile(path);
    if (result.ok) return;
    std::optional<std::string> message;
    if (!result.errorMessage.empty()) message = result.errorMessage;
    platform::runtime().async([this, alive, path, message] {
      if (!alive.expired()) subModifierFlagDoublePress(1, path, message);
    });
  });
}

bool OrvanAppDelegate::menuBarControllerInExecuteAutomatorWorkflow(const std::string& path, bool workflowInput) {
  if (!workflowInput) {
    startWorkflowRun(path, {});
    return true;
  }
  WorkflowInputController* input = controllers_.workflowInputController;
  if (!input) return false;
  if (core::OwnWindow* panel = input->workflowInputPanel(); panel && panel->isVisible()) return false;
  input->openWorkflowInputPanel(path);
  return true;
}

void OrvanAppDelegate::workflowInputControllerExecuteWorkflow(const std::string& path,
                                                              const std::vector<std::string>& inputs) {
  startWorkflowRun(path, inputs);
}

}  // namespace app
