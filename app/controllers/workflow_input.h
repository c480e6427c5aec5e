// workflow_input.h: the panel that collects a workflow's input, as the application shell sees it.
#pragma once

#include "app/controllers/feature_controller.h"

namespace app {

class WorkflowInputController : public FeatureController {
 public:
  virtual core::OwnWindow* workflowInputPanel() const = 0;
};

}  // namespace app
