// workflow_input.h: the panel that collects a workflow's input, as the application shell sees it.
#pragma once

#include <string>

#include "app/controllers/feature_controller.h"

namespace app {

class WorkflowInputController : public FeatureController {
 public:
  virtual core::OwnWindow* workflowInputPanel() const = 0;
  // ---- asked by the menu-bar favourites through the shell: collect input files for the workflow.
  virtual void openWorkflowInputPanel(const std::string& /*workflowPath*/) {}
};

}  // namespace app
