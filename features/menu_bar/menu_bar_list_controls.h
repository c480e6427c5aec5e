// menu_bar_list_controls.h: what the window list reaches of the menu-bar tools: the pop-up of the
// selected window's application (at the icon it pressed, or at the pointer for its gesture), and
// the favourites editor with its item sheets by name, their OK and Cancel buttons as they stand and
// the actions those buttons send. Main thread only.
#pragma once

#include "features/window_list/controls/list_control_hooks.h"

namespace menu_bar {

class MenuBarController;

class MenuBarListControls : public window_list::OwnPanelControlHooks, public window_list::MenuBarPopupHooks {
 public:
  explicit MenuBarListControls(MenuBarController& controller) : controller_(controller) {}

  // window_list::MenuBarPopupHooks
  void showMenuBarPopupRequest(const app::MenuBarPopupRequest& request) override;
  void showMenuBarPopupAtPointer() override;

  // window_list::OwnPanelControlHooks
  const core::OwnWindow* controlPanelWindow(std::string_view name) const override;
  std::optional<window_list::OwnPanelButtonState> controlPanelButton(std::string_view name) const override;
  void sendControlPanelAction(std::string_view action, std::string_view button) override;

 private:
  MenuBarController& controller_;
};

}  // namespace menu_bar
