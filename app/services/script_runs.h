// script_runs.h: the script and workflow runs a feature starts through the shell (app/script_runs/script_runs.cpp):
// they run off the main thread, and a failure is reported in an alert on the main queue.
#pragma once

#include <string>
#include <vector>

namespace app {

class ScriptRuns {
 public:
  virtual void menuBarControllerInExecuteAppleScript(const std::string& path) = 0;
  // With input: opens the workflow input panel (false when it is already up); without: runs it.
  virtual bool menuBarControllerInExecuteAutomatorWorkflow(const std::string& path, bool workflowInput) = 0;
  virtual void workflowInputControllerExecuteWorkflow(const std::string& path,
                                                      const std::vector<std::string>& inputs) = 0;

 protected:
  ~ScriptRuns() = default;
};

}  // namespace app
