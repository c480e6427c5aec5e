// app_tools_list_controls.h: what the window list's control row reaches of the application tools:
// their three panels and sheets by name, the panels' Cancel and OK buttons as they stand, and the
// actions those buttons (and the sheets' Close) send. Main thread only.
#pragma once

#include "features/window_list/controls/list_control_hooks.h"

namespace app_tools {

class ApplicationController;

class ApplicationToolsListControls : public window_list::OwnPanelControlHooks {
 public:
  explicit ApplicationToolsListControls(ApplicationController& tools) : tools_(tools) {}

  const core::OwnWindow* controlPanelWindow(std::string_view name) const override;
  std::optional<window_list::OwnPanelButtonState> controlPanelButton(std::string_view name) const override;
  void sendControlPanelAction(std::string_view action, std::string_view button) override;

 private:
  ApplicationController& tools_;
};

}  // namespace app_tools
